// A debugging front end that test scripts drive (see support/debug_frontend.h).
//
//   local frontend = require "debug_frontend"
//   local port = frontend.listen { breakpoints = { ... }, blackboxes = { ... } }
//   frontend.on("executePaused", { { method = "behavior.queryScope", params = { ... } }, ... })
//   frontend.wait_for("stackScope", 1)  -- until one such message has arrived
//   frontend.received()                 -- every command that arrived, as { op = ..., args = ... }

#include "debugger/bridge.h"
#include "debugger/frame_codec.h"
#include "support/debug_frontend.h"
#include "support/script_fixture.h"

namespace gf::testing {
namespace {

using debugger::Datum;
using script::State;
using script::Table;
using script::Value;

// Integers are tested before numbers because they are numbers too and would otherwise become
// doubles. Nil, functions and other values without a counterpart become null. A table must not
// contain itself, since the recursion would not end.
Datum to_datum(Value value) {
  if (value.is_boolean()) return static_cast<bool>(value);
  if (value.is_integer()) return value.as<script::Integer>();
  if (value.is_number()) return value.as<double>();
  if (value.is_string()) return std::string(value.as<std::string_view>());
  if (!value.is_table()) return nullptr;
  const Table table = value.as<Table>();
  // An empty table counts as a list, which suits options such as `breakpoints = {}`. So `{}` gives
  // [], `{10, 20}` gives [10, 20] and `{x = 1}` gives {"x": 1}.
  if (table.empty() || !table.raw(1).is_nil()) {
    Datum list = Datum::array();
    for (const Value element : table.elements()) list.push_back(to_datum(element));
    return list;
  }
  Datum map = Datum::object();
  // Only string keys are expected in a map.
  for (auto [key, field] : table.pairs()) {
    map[std::string(key.as<std::string_view>())] = to_datum(field);
  }
  return map;
}

// The way back from `to_datum`. Null becomes nil, so an object's field that is null is simply
// absent from the script's table. Empty lists and empty objects both come out as an empty table.
Value to_value(State state, const Datum& datum) {
  switch (datum.type()) {
    case Datum::value_t::boolean:
      return state.value(datum.get<bool>());
    case Datum::value_t::number_integer:
    case Datum::value_t::number_unsigned:
      return state.value(datum.get<script::Integer>());
    case Datum::value_t::number_float:
      return state.value(datum.get<double>());
    case Datum::value_t::string:
      return state.value(datum.get<std::string>());
    case Datum::value_t::array: {
      const Table list = state.table();
      for (const Datum& element : datum) {
        const script::Scope scope(state);
        list.append(to_value(state, element));
      }
      return list;
    }
    case Datum::value_t::object: {
      const Table map = state.table();
      for (const auto& [key, field] : datum.items()) {
        const script::Scope scope(state);
        map.raw_set(key, to_value(state, field));
      }
      return map;
    }
    default:
      return state.value(script::nil);
  }
}

Table open_frontend(State owner, TestHost& /*test*/) {
  // The functions below share this front end and each holds a reference, so it lives until the
  // last of them is gone. Every opening of the module makes a separate one.
  auto frontend = std::make_shared<DebugFrontEnd>();
  const script::Library library(owner.table(), "debug_frontend");
  library.define("listen", [frontend](std::optional<Table> options) {
    // Both lists are present even when a script gives neither. `hurried` counts as false when it
    // is missing.
    Datum info = {{"blackboxes", Datum::array()}, {"breakpoints", Datum::array()}};
    bool hurried = false;
    if (options) {
      if (const Value list = options->raw("breakpoints")) info["breakpoints"] = to_datum(list);
      if (const Value list = options->raw("blackboxes")) info["blackboxes"] = to_datum(list);
      hurried = static_cast<bool>(options->raw("hurried"));
    }
    return frontend->listen(std::move(info), hurried);
  });
  library.define("on", [frontend](std::string method, Table replies) {
    frontend->on(method, to_datum(replies));
  });
  // Without `params` the message has no such field at all, rather than one that is null.
  library.define("send", [frontend](std::string method, Value params) {
    Datum message = {{"method", method}};
    if (!params.is_nil()) message["params"] = to_datum(params);
    frontend->send_message(std::move(message));
  });
  // Sends the bytes as the script gives them. Together with `frame`, which returns a frame as a
  // string, it lets a script join frames or cut one into pieces.
  library.define("send_raw", [frontend](std::string bytes) { frontend->send_raw(bytes); });
  library.define("frame", [](std::string op, Value args) {
    return DebugFrontEnd::frame_of(op, args.is_nil() ? Datum() : to_datum(args));
  });
  library.define("flood", [frontend](std::string header, script::Integer total) {
    frontend->flood(header, static_cast<std::size_t>(total));
  });
  library.define("flooded",
                 [frontend] { return static_cast<script::Integer>(frontend->flooded()); });
  // Waits ten seconds at most unless told otherwise, as `wait_for` does below.
  library.define("wait_for_close", [frontend](std::optional<int> patience_ms) {
    return frontend->wait_for_close(patience_ms.value_or(10'000));
  });
  library.define("received",
                 [frontend](State state) { return to_value(state, frontend->received()); });
  // A missing `count` means one message.
  library.define("wait_for", [frontend](std::string method, std::optional<int> count,
                                        std::optional<int> patience_ms) {
    return frontend->wait_for(method, static_cast<std::size_t>(count.value_or(1)),
                              patience_ms.value_or(10'000));
  });
  // A native function, as the host's own print is.
  library.define("native_print", [](State state) { return state.function("print", [] {}); });
  library.define("is_connected", [frontend] { return frontend->is_connected(); });
  // The event kinds that the debugger of this host asks for now.
  library.define("debugger_mask", [](State state) {
    // There may be no debugger attached, which gives an empty string instead of an error.
    const debugger::Debugger* attached = debugger::Bridge::of(state).debugger();
    return attached != nullptr ? attached->mask() : std::string();
  });
  return library.table();
}

// Constructed at namespace scope, before any test runs, and passes on the name scripts `require`
// together with the function that opens the module.
const ScriptFixture kFrontEnd("debug_frontend", open_frontend);

}  // namespace
}  // namespace gf::testing

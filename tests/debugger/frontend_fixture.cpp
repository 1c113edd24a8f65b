// A debugging front end that test scripts drive, on a thread of its own, since the host stands
// still while the debugger waits for it (in the handshake and in pauses).
//
//   local frontend = require "debug_frontend"
//   local port = frontend.listen { breakpoints = { ... }, blackboxes = { ... } }
//   frontend.on("executePaused", { { method = "behavior.queryScope", params = { ... } }, ... })
//   ... a message of that method arrives: the front end answers with the next list given for it;
//   a pause with none left is resumed; an item { close = true } hangs up, { raw = bytes } sends
//   bytes as they are ...
//   frontend.messages "stackScope"  -- the params of each such message that arrived
#include <poll.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "debugger/frame_codec.h"
#include "support/script_fixture.h"
#include "support/tcp_listener.h"

namespace gf::testing {
namespace {

using debugger::Datum;
using script::State;
using script::Table;
using script::Value;

Datum to_datum(Value value) {
  if (value.is_boolean()) return static_cast<bool>(value);
  if (value.is_integer()) return value.as<script::Integer>();
  if (value.is_number()) return value.as<double>();
  if (value.is_string()) return std::string(value.as<std::string_view>());
  if (!value.is_table()) return nullptr;
  const Table table = value.as<Table>();
  if (table.empty() || !table.raw(1).is_nil()) {
    Datum list = Datum::array();
    for (const Value element : table.elements()) list.push_back(to_datum(element));
    return list;
  }
  Datum map = Datum::object();
  for (auto [key, field] : table.pairs()) {
    map[std::string(key.as<std::string_view>())] = to_datum(field);
  }
  return map;
}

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

class FrontEnd {
 public:
  ~FrontEnd() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
  }

  std::uint16_t listen(Datum prepare_info, bool hurried) {
    prepare_info_ = std::move(prepare_info);
    hurried_ = hurried;
    thread_ = std::thread([this] { serve(); });
    return listener_.port();
  }

  // The next message of the method is answered with these.
  void on(const std::string& method, Datum replies) {
    const std::scoped_lock lock(mutex_);
    replies_[method].push_back(std::move(replies));
  }

  void send_message(Datum message) {
    const std::scoped_lock lock(mutex_);
    write("message", std::move(message));
  }

  void send_raw(const std::string& bytes) {
    const std::scoped_lock lock(mutex_);
    if (peer_) peer_->write(bytes);
  }

  Datum received() {
    const std::scoped_lock lock(mutex_);
    return received_;
  }

  // Until `count` messages of the method have arrived, or the patience has run out.
  bool wait_for(const std::string& method, std::size_t count, int patience_ms) {
    for (int tries = 0; tries <= patience_ms / 10; ++tries) {
      {
        const std::scoped_lock lock(mutex_);
        std::size_t seen = 0;
        for (const Datum& command : received_) {
          const Datum& args = command["args"];
          if (args.is_object() && args.contains("method") && args["method"] == method) ++seen;
        }
        if (seen >= count) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  bool is_connected() {
    const std::scoped_lock lock(mutex_);
    return peer_.has_value();
  }

 private:
  void serve() {
    while (!stopping_) {
      if (!peer_) {
        pollfd request{.fd = listener_.descriptor(), .events = POLLIN};
        if (::poll(&request, 1, 10) > 0) {
          const std::scoped_lock lock(mutex_);
          peer_ = listener_.accept();
        }
        continue;
      }
      pollfd request{.fd = peer_->descriptor(), .events = POLLIN};
      if (::poll(&request, 1, 10) <= 0) continue;
      const std::scoped_lock lock(mutex_);
      const std::string bytes = peer_->read_available();
      if (bytes.empty()) {
        peer_.reset();
        continue;
      }
      chunk_ += bytes;
      for (std::string& payload : debugger::parse_frames(chunk_)) {
        if (auto value = debugger::decode(payload)) answer(std::move(*value));
      }
    }
  }

  void answer(Datum frame) {
    const std::string op = frame[0].get<std::string>();
    const Datum args = frame.size() > 1 ? frame[1] : Datum();
    received_.push_back({{"op", op}, {"args", args}});
    if (op == "handshake") {
      if (hurried_) {
        // Both answers in one write, so that the debugger reads them at once.
        peer_->write(frame_of("handshaked", nullptr) + frame_of("message", prepare_message()));
      } else {
        write("handshaked", nullptr);
      }
      return;
    }
    if (op != "message" || !args.contains("method")) return;
    const std::string method = args["method"].get<std::string>();
    if (method == "sessionPrepare" && !hurried_) write("message", prepare_message());
    std::deque<Datum>& waiting = replies_[method];
    Datum replies = Datum::array();
    if (!waiting.empty()) {
      replies = std::move(waiting.front());
      waiting.pop_front();
    } else if (method == "executePaused") {
      replies.push_back({{"method", "behavior.executeResume"}});
    }
    if (replies.empty()) return;
    std::string bytes;
    for (const Datum& reply : replies) {
      if (reply.contains("close")) {
        if (!bytes.empty()) peer_->write(bytes);
        peer_.reset();
        return;
      }
      bytes += reply.contains("raw") ? reply["raw"].get<std::string>() : frame_of("message", reply);
    }
    peer_->write(bytes);
  }

  Datum prepare_message() const {
    return {{"method", "session.prepareInfo"}, {"params", prepare_info_}};
  }

  static std::string frame_of(const std::string& op, const Datum& args) {
    Datum frame = Datum::array({op});
    if (!args.is_null()) frame.push_back(args);
    return debugger::dump_frame(debugger::encode(frame));
  }

  void write(const std::string& op, const Datum& args) {
    if (peer_) peer_->write(frame_of(op, args));
  }

  TcpListener listener_;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::optional<TcpPeer> peer_;
  std::string chunk_;
  Datum prepare_info_;
  bool hurried_ = false;
  std::map<std::string, std::deque<Datum>> replies_;
  Datum received_ = Datum::array();
};

Table open_frontend(State owner, TestHost& /*test*/) {
  auto frontend = std::make_shared<FrontEnd>();
  const script::Library library(owner.table(), "debug_frontend");
  library.define("listen", [frontend](std::optional<Table> options) {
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
  library.define("send", [frontend](std::string method, Value params) {
    Datum message = {{"method", method}};
    if (!params.is_nil()) message["params"] = to_datum(params);
    frontend->send_message(std::move(message));
  });
  library.define("send_raw", [frontend](std::string bytes) { frontend->send_raw(bytes); });
  library.define("frame", [](std::string op, Value args) {
    Datum frame = Datum::array({op});
    if (!args.is_nil()) frame.push_back(to_datum(args));
    return debugger::dump_frame(debugger::encode(frame));
  });
  library.define("received",
                 [frontend](State state) { return to_value(state, frontend->received()); });
  library.define("wait_for", [frontend](std::string method, std::optional<int> count,
                                        std::optional<int> patience_ms) {
    return frontend->wait_for(method, static_cast<std::size_t>(count.value_or(1)),
                              patience_ms.value_or(10'000));
  });
  // A native function, as the host's own print is.
  library.define("native_print", [](State state) { return state.function("print", [] {}); });
  library.define("is_connected", [frontend] { return frontend->is_connected(); });
  return library.table();
}

const ScriptFixture kFrontEnd("debug_frontend", open_frontend);

}  // namespace
}  // namespace gf::testing

/*
 * Describes where the host stands at one event or probe and copies its variables into the debug
 * VM. The constructor works out the step once, from the event source and the innermost frames.
 * Levels here start at 1 for the innermost frame, while the script layer counts from 0, hence each
 * "level - 1". Variables are read only on request, and the resulting tables are kept for the life
 * of the Environ.
 */
#include "debugger/environ.h"

#include <fmt/format.h>

namespace gf::debugger {
namespace {

constexpr std::string_view kTemporary = "(*temporary)";
constexpr std::string_view kVararg = "(*vararg)";

bool is_native(const script::CallRecord& frame) {
  return frame.what == "C";
}

Step make_step(script::State host, const EventSource& source) {
  Step step;
  const std::optional<script::CallRecord> frame = script::call_record(host, 0);
  if (frame && is_native(*frame) && !frame->name.empty()) {
    // A named native function happens where it was called.
    if (const auto caller = stack_record(host, 2)) {
      step.file = caller->file;
      step.line = caller->line;
    }
    step.func = frame->name;
    step.native_scope = true;
  } else if (const auto record = stack_record(host, 1)) {
    step.file = record->file;
    step.line = record->line;
    step.func = record->func;
  } else if (frame) {
    step.file = frame->source;
  }
  // True for unnamed native functions too, unlike native_scope.
  step.in_native = frame && is_native(*frame);
  const std::string& event = source.event;
  if (event == "line" || event == "call" || event == "tail call" || event == "return") {
    step.event = event;
  } else {
    // Any event text but the four above is taken for the name of a probe.
    step.event = "probe";
    step.name = event;
  }
  if (source.place) {
    step.place = *source.place;
  } else if (frame) {
    step.place = {host.thread(), frame->height};
  }
  return step;
}

}  // namespace

std::optional<StackRecord> stack_record(script::State host, int level) {
  const std::optional<script::CallRecord> frame = script::call_record(host, level - 1);
  if (!frame) return std::nullopt;
  StackRecord record{frame->source, frame->current_line, std::nullopt};
  if (!frame->name.empty()) {
    record.func = frame->name;
  } else if (frame->what == "main") {
    record.func = "(main)";
  } else if (!is_native(*frame)) {
    record.func = "(noname)";
  } else {
    // An unnamed native function has no record. Since stacks() stops at the first level without
    // one, its list ends at such a frame as well as at the bottom of the stack.
    return std::nullopt;
  }
  return record;
}

Environ::Environ(script::State host, EventSource source)
    : host_(host), source_(std::move(source)), step_(make_step(host, source_)) {}

Datum Environ::stacks() const {
  Datum list = Datum::array();
  for (int level = 1;; ++level) {
    const std::optional<StackRecord> record = stack(level);
    if (!record) break;
    list.push_back(record->to_datum());
  }
  return list;
}

Items Environ::local_items(int level) const {
  // The returned function keeps `this` and reads the frame only when it runs, so it must not
  // outlive the Environ.
  return [this, level](const script::NamedValueVisitor& visit) {
    // A probe's own arguments stand in for the locals of the innermost frame.
    if (level == 1 && source_.arguments) {
      for (const script::Value argument : *source_.arguments) visit(kTemporary, argument);
      return;
    }
    const std::optional<script::CallRecord> frame = script::call_record(host_, level - 1);
    if (!frame) return;
    const std::string& event = source_.event;
    const bool is_call = event == "call" || event == "tail call";
    const bool is_probe = !event.empty() && !is_call && event != "return" && event != "line";
    // The temporaries of a script function that is being called are only its spare registers;
    // its parameters are locals already.
    const bool is_entered = is_call && level == 1 && !is_native(*frame);
    script::for_each_local(host_, level - 1, [&](std::string_view name, script::Value value) {
      if (name != kTemporary) return visit(name, value);
      if (is_entered) return;
      // Temporaries are shown as they are for a probe or an empty event, as "(*vararg)" for a
      // call, where they are the arguments of a native function, and not at all for a return or a
      // line.
      if (event.empty() || is_probe) {
        visit(name, value);
      } else if (is_call) {
        visit(kVararg, value);
      }
    });
  };
}

Items Environ::upvalue_items(int level) const {
  return [this, level](const script::NamedValueVisitor& visit) {
    script::for_each_upvalue(host_, level - 1, visit);
  };
}

script::Table Environ::cache(script::State debug) {
  if (!cache_) cache_ = script::Ref(debug.table());
  return cache_.get(debug).as<script::Table>();
}

void Environ::require_mask(std::string mask) {
  // Has no effect until a handler round has set both the dictionary and the name.
  if (mask_dict_ == nullptr || !handler_name_) return;
  (*mask_dict_)[*handler_name_] = std::move(mask);
}

script::Table Environ::cached(script::State debug, const std::string& key,
                              const std::function<script::Table()>& make) {
  const script::Table store = cache(debug);
  // Filled once per key, such as "locals dict 2", so repeated queries during a pause get the same
  // table and see changes made to it.
  if (store.raw(key).is_nil()) store.raw_set(key, make());
  return store.raw(key).as<script::Table>();
}

script::Table Environ::locals_dict(script::State debug, int level) {
  return cached(debug, fmt::format("locals dict {}", level),
                [&] { return expand_to_dict(debug, local_items(level)); });
}

script::Table Environ::locals_array(script::State debug, int level) {
  return cached(debug, fmt::format("locals array {}", level),
                [&] { return expand_to_array(debug, local_items(level)); });
}

script::Table Environ::upvalues_dict(script::State debug, int level) {
  return cached(debug, fmt::format("upvalues {}", level),
                [&] { return expand_to_dict(debug, upvalue_items(level)); });
}

}  // namespace gf::debugger

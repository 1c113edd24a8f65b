/*
 * Writes frames, steps and stacks as one-line texts in aligned columns. The formatters work on
 * Datum records, so native code can call them directly. For scripts, the `quon.rdaux` library
 * first copies the wanted fields of a table into such a record, then returns the text or hands it
 * to the script's print.
 */
#include "debugger/debug_texts.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <initializer_list>

#include "script/modules.h"
#include "script/script.h"

namespace gf::debugger {
namespace {

using script::State;
using script::Table;
using script::Value;
using script::Values;

// As the script language's own tostring would write it.
std::string text_of(const Datum& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number_integer()) return fmt::format("{}", value.get<std::int64_t>());
  if (value.is_number_unsigned()) return fmt::format("{}", value.get<std::uint64_t>());
  // Fourteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
  if (value.is_number_float()) return fmt::sprintf("%.14g", value.get<double>());
  // Null ends up here, and so do lists and maps, whose contents are not shown.
  return "nil";
}

// A field of a record, as text; "nil" when the record lacks it.
std::string shown(const Datum& record, const char* key) {
  return text_of(field(record, key));
}

// The plain fields of a record that the debug VM holds.
Datum record_of(Table table, std::initializer_list<const char*> keys) {
  // Fields are read raw, so no metatable hook runs. A missing field, or one holding a table or
  // function, is left out of the record and later shown as "nil".
  Datum record = Datum::object();
  for (const char* key : keys) {
    const Value value = table.raw(key);
    if (value.is_boolean()) record[key] = static_cast<bool>(value);
    if (value.is_integer()) record[key] = value.as<script::Integer>();
    // is_number() holds for integers too, so they are excluded here; otherwise the integer stored
    // above would be overwritten by a double.
    if (value.is_number() && !value.is_integer()) record[key] = value.as<double>();
    if (value.is_string()) record[key] = std::string(value.as<std::string_view>());
  }
  return record;
}

// These keys have to cover the fields that format_frame shows, since one left out here would print
// as "nil". The same goes for step_of and stack_of with their formatters.
Datum frame_of(Table frame) {
  return record_of(frame, {"what", "namewhat", "name", "source", "currentline"});
}
Datum step_of(Table step) {
  return record_of(step, {"event", "file", "line", "scope", "func", "name"});
}
Datum stack_of(Table stack) {
  return record_of(stack, {"event", "file", "line", "func"});
}

Datum datum_of(Value value) {
  if (value.is_string()) return std::string(value.as<std::string_view>());
  // Asked before is_number(), so that a whole number keeps its integer form.
  if (value.is_integer()) return value.as<script::Integer>();
  if (value.is_number()) return value.as<double>();
  if (value.is_boolean()) return static_cast<bool>(value);
  return nullptr;
}

void print(State debug, const std::string& text, Values rest) {
  // The global is looked up at each call, so a script that replaces `print` receives these lines
  // as well. The remaining arguments follow the text as they came.
  debug.globals()["print"](text, rest);
}

Table open_rdaux(State debug) {
  const script::Library library(debug.table(), "quon.rdaux");
  library.define("format_frame", [](Table frame, Value event) {
    return format_frame(frame_of(frame), datum_of(event));
  });
  library.define("format_step", [](Table step) { return format_step(step_of(step)); });
  library.define("format_stack", [](Table stack) { return format_stack(stack_of(stack)); });
  library.define("print_frame", [](State state, Table frame, Value event, Values rest) {
    print(state, format_frame(frame_of(frame), datum_of(event)), rest);
  });
  library.define("print_step", [](State state, Table step, Values rest) {
    print(state, format_step(step_of(step)), rest);
  });
  library.define("print_stack", [](State state, Table stack, Values rest) {
    print(state, format_stack(stack_of(stack)), rest);
  });
  return library.table();
}

}  // namespace

std::string format_frame(const Datum& frame, const Datum& event) {
  // Each value is turned into text first, so %s fits numbers and missing fields alike. The widths
  // are minimums: "call" is padded to 10 columns, while a source longer than 25 is written in full
  // and pushes the rest to the right. The event comes separately because a frame record has no
  // such field.
  return fmt::sprintf("<frame %-10s  %25s:%-2s  %3s:%s:%-15s>", text_of(event),
                      shown(frame, "source"), shown(frame, "currentline"), shown(frame, "what"),
                      shown(frame, "namewhat"), shown(frame, "name"));
}

std::string format_step(const Datum& step) {
  return fmt::sprintf("<step %-10s  %25s:%-2s  %3s:%-15s  %s>", shown(step, "event"),
                      shown(step, "file"), shown(step, "line"), shown(step, "scope"),
                      shown(step, "func"), shown(step, "name"));
}

std::string format_stack(const Datum& stack) {
  return fmt::sprintf("<stack %-10s  %25s:%-2s  %15s>", shown(stack, "event"), shown(stack, "file"),
                      shown(stack, "line"), shown(stack, "func"));
}

void add_rdaux_module(State debug) {
  // Scripts require the module by this path, which differs from the dotted name given to its
  // library.
  script::add_module(debug, "quon/debugvm/rdaux", open_rdaux);
}

}  // namespace gf::debugger

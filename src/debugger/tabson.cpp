/*
 * Describes a value as nodes: plain values stand inline, while tables, functions and the like
 * become ids into one map of records. The methods node and reference call each other through table
 * items and metatables, and the map ends the recursion when a value comes up again. Since result
 * moves the map out, a Dumper serves for one structure, and dump makes a new one each time.
 */
#include "debugger/tabson.h"

#include <cmath>

#include "debugger/expansion.h"
#include "script/inspection.h"
#include "script/reflection.h"

namespace gf::debugger {
namespace {

using script::Type;
using script::Value;

class Dumper {
 public:
  Datum node(Value value) {
    switch (value.type()) {
      case Type::Nil:
        // Nil is the literal without an "arg", which tells it from false.
        return {{"tag", "literal"}};
      case Type::Boolean:
        return {{"tag", "literal"}, {"arg", static_cast<bool>(value)}};
      case Type::Number:
        return number(value);
      case Type::String:
        return {{"tag", "literal"}, {"arg", std::string(value.as<std::string_view>())}};
      default:
        return reference(value);
    }
  }

  Datum result(Datum root) {
    return {{"root", std::move(root)},
            {"refs", std::move(refs_)},
            {"count", count_},
            {"option", Datum::object()}};
  }

 private:
  static Datum number(Value value) {
    // Tested before the conversion to double, which would round an integer such as
    // 9007199254740993 to 9007199254740992.
    if (value.is_integer()) return {{"tag", "literal"}, {"arg", value.as<script::Integer>()}};
    const double real = value.as<double>();
    if (std::isnan(real)) return {{"tag", "special"}, {"arg", "nan"}};
    if (std::isinf(real)) return {{"tag", "special"}, {"arg", real > 0 ? "inf" : "-inf"}};
    return {{"tag", "literal"}, {"arg", real}};
  }

  Datum reference(Value value) {
    const std::string id = script::address_text(value);
    const Datum found = {{"tag", "reference"}, {"arg", id}};
    if (refs_.contains(id)) return found;
    const script::Nesting nesting(value.state(), "a described value");
    // Entered before the contents are visited, so that a cycle ends. For a table t with t.self =
    // t, the inner visit finds this entry and returns a reference; the full record replaces it at
    // the end, and the count is 1.
    refs_[id] = {{"type", value.type_name()}};
    ++count_;
    // Filled apart from the map, to which the nested calls add entries in the meantime.
    Datum record = {{"type", value.type_name()}};
    switch (value.type()) {
      case Type::Function: {
        const script::FunctionFacts facts = script::facts_of(value.as<script::Function>());
        record["native"] = facts.native;
        if (!facts.native) {
          record["file"] = facts.source;
          record["line_begin"] = facts.line_defined;
          record["line_end"] = facts.last_line_defined;
        }
        break;
      }
      case Type::Coroutine:
        record["status"] = std::string(value.as<script::Coroutine>().status());
        break;
      case Type::Table: {
        Datum items = Datum::array();
        for (auto [key, field] : value.as<script::Table>().pairs()) {
          // Keys are nodes too, since a table or a function can be a key.
          Datum key_node = node(key);
          Datum value_node = node(field);
          items.push_back({{"key", std::move(key_node)}, {"value", std::move(value_node)}});
        }
        record["items"] = std::move(items);
        // A table goes on to the next case for its metatable.
        [[fallthrough]];
      }
      case Type::Userdata: {
        const script::Scope scope(value.state());
        if (const Value meta = value.metatable()) record["metatable"] = node(meta);
        break;
      }
      default:
        break;
    }
    refs_[id] = std::move(record);
    return found;
  }

  Datum refs_ = Datum::object();
  int count_ = 0;
};

}  // namespace

Datum dump(Value value) {
  Dumper dumper;
  Datum root = dumper.node(value);
  return dumper.result(std::move(root));
}

Datum dump_text(const std::string& text) {
  return {{"root", {{"tag", "literal"}, {"arg", text}}},
          {"refs", Datum::object()},
          {"count", 0},
          {"option", Datum::object()},
          {"vmtype", "sandbox"}};
}

// The mark depends on the outermost value alone: a plain table that holds a host snapshot is still
// marked "sandbox".
Datum dump_marked(Value value) {
  Datum structure = dump(value);
  structure["vmtype"] = is_host_snapshot(value) ? "host" : "sandbox";
  return structure;
}

}  // namespace gf::debugger

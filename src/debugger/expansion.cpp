#include "debugger/expansion.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "script/reflection.h"

namespace gf::debugger {
namespace {

using script::Table;
using script::Type;
using script::Value;

constexpr std::array<std::string_view, 3> kGroupNames = {"(*temporary)", "(*vararg)", "(*retarg)"};

// The identity of a host value: its address, the same for every reading of it.
std::string identity_of(Value host) {
  return fmt::format("{}", host.identity());
}

Table metadata(script::State debug, std::string_view type, std::string_view text) {
  const Table meta = debug.table(0, 4);
  meta.raw_set("__HOST_OBJ__", true);
  meta.raw_set("__HOST_TYPE__", type);
  meta.raw_set("__HOST_TOSTRING__", text);
  return meta;
}

void describe_function(Table meta, script::Function function) {
  const script::FunctionFacts facts = script::facts_of(function);
  meta.raw_set("__HOST_INFO_NATIVE__", facts.native);
  if (!facts.native) {
    meta.raw_set("__HOST_INFO_FILE__", facts.source);
    meta.raw_set("__HOST_INFO_LINE_BEGIN__", facts.line_defined);
    meta.raw_set("__HOST_INFO_LINE_END__", facts.last_line_defined);
    return;
  }
  meta.raw_set("__HOST_INFO_POINTER_ADDRESS__", fmt::format("{}", facts.address));
  Dl_info symbol{};
  if (facts.address != nullptr && dladdr(facts.address, &symbol) != 0) {
    meta.raw_set("__HOST_INFO_SYMBOL_BASE__", fmt::format("{}", symbol.dli_fbase));
    if (symbol.dli_fname != nullptr) meta.raw_set("__HOST_INFO_SYMBOL_FILE__", symbol.dli_fname);
  }
}

}  // namespace

Expansion::Expansion(script::State debug) : debug_(debug), cache_(debug.table()) {}

std::optional<Value> Expansion::expand(Value host, int depth) {
  switch (host.type()) {
    case Type::Nil:
      return debug_.value(script::nil);
    case Type::Boolean:
      return debug_.value(static_cast<bool>(host));
    case Type::Number:
      return host.is_integer() ? debug_.value(host.as<script::Integer>())
                               : debug_.value(host.as<double>());
    case Type::String:
      return debug_.value(host.as<std::string_view>());
    case Type::Table:
    case Type::Function:
    case Type::Userdata:
    case Type::Coroutine:
      return snapshot(host, depth);
    default:
      return std::nullopt;
  }
}

Value Expansion::snapshot(Value host, int depth) {
  const std::string identity = identity_of(host);
  if (const Value known = cache_.raw(identity)) return known;

  const Table copy = debug_.table();
  const Table meta = metadata(debug_, host.type_name(), identity);
  copy.set_metatable(meta);
  if (depth >= kExpansionDepth || count_ >= kExpansionCount) {
    meta.raw_set("__HOST_LIMITED__", depth >= kExpansionDepth ? "depth" : "count");
    return copy;
  }
  cache_.raw_set(identity, copy);
  ++count_;

  const script::Scope host_scope(host.state());
  switch (host.type()) {
    case Type::Function:
      describe_function(meta, host.as<script::Function>());
      break;
    case Type::Coroutine:
      meta.raw_set("__HOST_INFO_STATUS__", host.as<script::Coroutine>().status());
      break;
    case Type::Table:
    case Type::Userdata: {
      if (const Value host_meta = host.metatable()) {
        const script::Scope scope(debug_);
        if (const auto expanded = expand(host_meta, depth + 1)) {
          meta.raw_set("__HOST_METATABLE__", *expanded);
        }
      }
      if (!host.is_table()) break;
      for (auto [key, value] : host.as<Table>().pairs()) {
        const script::Scope scope(debug_);
        const auto copied_key = expand(key, depth + 1);
        if (!copied_key) continue;
        if (const auto copied_value = expand(value, depth + 1)) {
          copy.raw_set(*copied_key, *copied_value);
        }
      }
      break;
    }
    default:
      break;
  }
  return copy;
}

Table expand_to_array(script::State debug, const Items& items) {
  const Table list = debug.table();
  Expansion expansion(debug);
  items([&](std::string_view /*name*/, Value value) {
    const script::Scope scope(debug);
    if (const auto copied = expansion.expand(value)) list.append(*copied);
  });
  return list;
}

Table expand_to_dict(script::State debug, const Items& items) {
  const Table dict = debug.table();
  Expansion expansion(debug);
  std::array<script::Integer, kGroupNames.size()> positions{};
  items([&](std::string_view name, Value value) {
    const script::Scope scope(debug);
    const auto group = std::ranges::find(kGroupNames, name);
    const std::optional<Value> copied = expansion.expand(value);
    if (group == kGroupNames.end()) {
      if (copied) dict.raw_set(name, *copied);
      return;
    }
    const auto index = static_cast<std::size_t>(group - kGroupNames.begin());
    if (dict.raw(name).is_nil()) {
      const Table made = debug.table();
      made.set_metatable(metadata(debug, "table", name));
      dict.raw_set(name, made);
    }
    const script::Integer position = ++positions[index];
    if (copied && !copied->is_nil()) dict.raw(name).as<Table>().raw_set(position, *copied);
  });
  return dict;
}

bool is_host_snapshot(Value value) {
  const Value meta = value.metatable();
  return value.is_table() && meta.is_table() && meta.as<Table>().raw("__HOST_OBJ__").is_true();
}

}  // namespace gf::debugger

// A component class is the metatable of its instances. A property P with a method set_P is stored
// as P__, so that it never becomes a plain field and every write of it comes through here.
#include "ui/component_class.h"

#include "core/framework.h"
#include "engine/nodes/components.h"

namespace gf::ui {
namespace {

using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kClassHooks{"hooks of component classes"};

std::string storage_key(std::string_view property) {
  return std::string(property).append("__");
}

Value read_property(State state, Table instance, Value key) {
  if (const auto name = key.try_as<std::string_view>()) {
    if (*name == "obj") return engine::component_map(state).raw(instance);
    const Value stored = instance.raw(storage_key(*name));
    if (!stored.is_nil()) return stored;
  }
  const Value its_class = instance.metatable();
  return its_class ? its_class[key] : its_class;
}

script::Results write_property(State state, Table instance, Value key, Value value) {
  if (const auto name = key.try_as<std::string_view>()) {
    const Value setter = instance[std::string("set_").append(*name)];
    if (setter.is_function()) {
      const Value storage = state.value(storage_key(*name));
      const Value old = instance.raw(storage);
      instance.raw_set(storage, value);
      return state.tail_call(setter, instance, old);
    }
  }
  instance.raw_set(key, value);
  return state.results();
}

Table make_class(State state) {
  const Table made = state.table();
  for (auto [name, hook] : state.stored(kClassHooks).as<Table>().pairs()) made.raw_set(name, hook);
  return made;
}

}  // namespace

void open_component_classes(State state) {
  const script::Library hooks = core::internals(state, "com");
  hooks.define("__index", read_property);
  hooks.define("__newindex", write_property);
  state.store(kClassHooks, hooks.table());
  core::exports(state).define("com", make_class);
}

}  // namespace gf::ui

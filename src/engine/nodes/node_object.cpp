/*
 * Builds the script objects of nodes and routes what scripts read and write on them. The first
 * object made in a state also builds the shared metatable and the table of members, where a number
 * stands for a field and a function for an operation. A read or write first looks there and then
 * in the node's own table. NodeObject checks a value once on construction, and its tree operations
 * change the nodes first and the links between the objects after that.
 */
#include "engine/nodes/node_object.h"

#include "engine/display/recorded_texts.h"
#include "engine/engine.h"
#include "engine/nodes/components.h"
#include "engine/nodes/node_members.h"
#include "script/plain_userdata.h"

namespace gf::engine {
namespace {

using script::State;
using script::Table;
using script::Value;

// The values are weak, so this table does not keep an object alive. An object shares in its node,
// so the address cannot pass to another node while the object lives.
constexpr script::RegistryKey kObjects{"node objects by address"};
constexpr script::RegistryKey kMetatable{"metatable of nodes"};
constexpr script::RegistryKey kMembers{"fields and operations of nodes"};
// Storing the stage's object here keeps it from being collected, which the weak table of objects
// would not do.
constexpr script::RegistryKey kStageObject{"stage"};
constexpr script::RegistryKey kShareMetatable{"metatable of shares in nodes"};

// This accepts any userdata whose user value is a table. node_in then makes sure that the table
// really holds a node.
Table own_table(Value object) {
  const auto own = object.is_userdata() ? object.user_value().try_as<Table>() : std::nullopt;
  if (!own) script::fail("node expected, got {}", object.type_name());
  return *own;
}

NodePtr node_in(Table own) {
  const NodePtr* node = own.raw(OwnSlot::Share).object<NodePtr>();
  if (node == nullptr) script::fail("node expected, got userdata");
  return *node;
}

script::Integer address_of(const Node* node) {
  return reinterpret_cast<std::intptr_t>(node);
}

// For a field, its place in node_fields(); for an operation, its function; else nil.
Value member_named(Value key) {
  return key.state().stored(kMembers).as<Table>().raw(key);
}

// Fields come first, so a value in the own table cannot hide them. Operations come last, so a
// script may put its own value in place of one, and writing nil brings the operation back.
Value read_member(Value self, Value key) {
  const NodeObject object(self);
  // Other keys answer nil, which keeps the integer slots and the child links out of a script's
  // reach.
  if (!key.is_string()) return self.state().value(script::nil);
  const Value member = member_named(key);
  if (member.is_number()) return node_fields()[member.as<std::size_t>()].read(object);

  const Table own = object.own();
  const Value stored = own.raw(key);
  if (!stored.is_nil() || member.is_nil()) return stored;
  // The operation is bound to this node on first use and kept in its own table. The next read of
  // addChild, for example, finds the stored function and binds nothing.
  const Value operation = member.as<script::Function>().bound_to(self);
  own.raw_set(key, operation);
  return operation;
}

// Component names go through store_component, because a plain write would leave the list of
// components and com_map out of date. Other free names are simply stored.
void write_member(Value self, Value key, Value value) {
  const NodeObject object(self);
  if (!key.is_string()) script::fail("a node's fields have names, not a {}", key.type_name());
  const Value member = member_named(key);
  if (member.is_number()) {
    const NodeField& field = node_fields()[member.as<std::size_t>()];
    if (field.write == nullptr) script::fail("a node's '{}' can only be read", field.name);
    field.write(object, {field.name, value});
  } else if (is_component_name(key.as<std::string_view>())) {
    store_component(object, key, value);
  } else {
    object.own().raw_set(key, value);
  }
}

std::string describe(Value self) {
  const NodePtr node = NodeObject(self).shared();
  return fmt::format("{} '{}': {}", kind_name(node->kind()), node->name, self.identity());
}

// The metatable is stored last. Finding it therefore means that the members, the share metatable
// and the table of objects are there as well.
Table node_metatable(State state) {
  if (const auto made = state.stored(kMetatable).try_as<Table>()) return *made;

  const script::Library members(state.table(), "node");
  define_node_operations(members);
  define_animation_operations(members);
  int place = 0;
  // The numbers follow the order of node_fields, so the first field gets 0, and read_member and
  // write_member can use them as indexes.
  for (const NodeField& field : node_fields()) members.table().raw_set(field.name, place++);
  state.store(kMembers, members.table());
  state.store(kShareMetatable, state.table());
  state.store(kObjects, state.weak_table("v"));

  const script::Library metatable(state.table(), "node");
  metatable.define("__index", read_member);
  metatable.define("__newindex", write_member);
  metatable.define("__tostring", describe);
  metatable.table().raw_set("__name", "node");
  // With this entry, getmetatable answers false, and scripts can neither reach nor replace the
  // real metatable.
  metatable.table().raw_set("__metatable", false);
  state.store(kMetatable, metatable.table());
  return metatable.table();
}

// The list puts the share at place 1, which is OwnSlot::Share, and nil at place 2 for the parent.
// It is meant for a node that has no object yet, since a second object would take over the entry
// for the address.
Value make_object_for(State state, const NodePtr& node) {
  const Table metatable = node_metatable(state);
  const Value share = state.make_object<NodePtr>(state.stored(kShareMetatable).as<Table>(), node);
  const Value object = script::make_plain_userdata(metatable, state.list(share, script::nil));
  state.stored(kObjects).as<Table>().raw_set(address_of(node.get()), object);
  return object;
}

}  // namespace

// The members are initialised in the order of their declaration, so the own table is checked
// before the node is taken from it.
NodeObject::NodeObject(Value value) : value_(value), own_(own_table(value)), node_(node_in(own_)) {}

NodeObject NodeObject::make(State state, NodeKind kind) {
  return NodeObject(make_object_for(state, make_node(kind)));
}

// The root node already exists in the engine, so its object shares in that node and no new one is
// made.
NodeObject NodeObject::stage(State state) {
  if (!state.stored(kStageObject)) {
    Node& root = Engine::of(state).stage().root();
    state.store(kStageObject, make_object_for(state, root.shared_from_this()));
  }
  return NodeObject(state.stored(kStageObject));
}

void NodeObject::add_child(const NodeObject& child, std::optional<std::size_t> index) const {
  index ? node_->insert_child(child.node_, *index) : node_->add_child(child.node_);
  // A node that is on a stage and has no parent is the stage's root, so its direct children count
  // as screens.
  if (node_->stage() != nullptr && node_->parent() == nullptr) {
    state().instance<RecordedTexts>().screen_added(child.node());
  }
  // The former parent's link has to go before the new one is written. If the parent is the same,
  // the link is removed and then set again.
  child.unlink_from_parent();
  child.own().raw_set(OwnSlot::Parent, value_);
  own().raw_set(child.value_, true);
}

void NodeObject::remove_from_parent() const {
  node_->remove_from_parent();
  unlink_from_parent();
}

// Only links to children have userdata as keys, since scripts can write string keys alone. Setting
// an existing key to nil is allowed during a walk over the table, while adding one would not be.
void NodeObject::remove_children() const {
  node_->remove_children();
  const Table links = own();
  for (auto [key, linked] : links.pairs()) {
    if (!key.is_userdata()) continue;
    own_table(key).raw_set(OwnSlot::Parent, script::nil);
    links.raw_set(key, script::nil);
  }
}

// This touches the links of the objects and not the nodes, so callers change the node tree
// themselves. Without a parent it does nothing.
void NodeObject::unlink_from_parent() const {
  const Value parent = own().raw(OwnSlot::Parent);
  if (parent.is_nil()) return;
  own_table(parent).raw_set(value_, script::nil);
  own().raw_set(OwnSlot::Parent, script::nil);
}

// The table of objects does not exist until the first object is made, and until then the answer is
// nil.
Value object_of(State state, const Node* node) {
  const auto objects = state.stored(kObjects).try_as<Table>();
  return objects ? objects->raw(address_of(node)) : state.value(script::nil);
}

// The kind's number is the index, so the names must stay in the order of NodeKind.
const char* kind_name(NodeKind kind) {
  constexpr const char* kNames[] = {"Entity",         "Quad",  "TextQuad", "SpineQuad",
                                    "ParticleSystem", "Shape", "Trail"};
  return kNames[static_cast<int>(kind)];
}

}  // namespace gf::engine

/*
 * Provides the operations that scripts call on a node: changing and searching its children,
 * measuring its text, giving it a mesh and sending a message to its components. The functions take
 * the node as their first argument, and read_member later binds them to one node. Changes to the
 * tree go through NodeObject, which keeps the script links right, while searches find a node first
 * and then answer its object.
 */
#include "engine/engine.h"
#include "engine/media/media.h"
#include "engine/nodes/components.h"
#include "engine/nodes/node_members.h"
#include "engine/text/text_layout.h"

namespace gf::engine {
namespace {

using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kTextBlockMetatable{"metatable of measured texts"};

// The limit is exclusive and is chosen by the caller. A negative index is refused before the cast,
// which would turn it into a huge number.
std::size_t checked_index(Integer index, std::size_t limit, const Node& parent) {
  if (index < 0 || static_cast<std::size_t>(index) >= limit) {
    script::fail("child index {} is out of range: '{}' has {} children", index, parent.name,
                 parent.children().size());
  }
  return static_cast<std::size_t>(index);
}

void add_child(Value self, Value child) {
  NodeObject(self).add_child(NodeObject(child), std::nullopt);
}

// One place more than there are children is allowed, so that a child can be added at the end. With
// three children the index may be 0 to 3, while child_at takes 0 to 2.
void add_child_at(Value self, Value child, Integer index) {
  const NodeObject parent(self);
  const std::size_t places = parent.node().children().size() + 1;
  parent.add_child(NodeObject(child), checked_index(index, places, parent.node()));
}

// Nil and a child of some other parent are ignored, but a value that is no node raises. The parent
// is compared by the node's address.
void remove_child(Value self, Value child) {
  if (child.is_nil()) return;
  const NodeObject removed(child);
  if (removed.node().parent() == &NodeObject(self).node()) removed.remove_from_parent();
}

Value child_at(State state, Value self, Integer index) {
  const NodeObject parent(self);
  const std::vector<NodePtr>& children = parent.node().children();
  return object_of(state, children[checked_index(index, children.size(), parent.node())].get());
}

// A name that is not found gives nil, because object_of answers nil for null.
Value child_named(State state, Value self, std::string_view name) {
  return object_of(state, NodeObject(self).node().child_named(name));
}

// A node keeps its last measurement, since a self-sizing text asks every frame.
TextBlock& measured_text(const NodeObject& object) {
  // The block is made on first use and belongs to the node's own table. The returned reference is
  // good only while that table holds it.
  const State state = object.state();
  if (auto* kept = object.own().raw(OwnSlot::MeasuredText).object<TextBlock>()) return *kept;
  const Value made = state.make_object<TextBlock>(state.stored_table(kTextBlockMetatable));
  object.own().raw_set(OwnSlot::MeasuredText, made);
  return *made.object<TextBlock>();
}

// A missing width is passed as 0. The block receives the text, font, width and line space on each
// call, so it can tell whether its last result still holds. Complaints that arise while measuring
// are printed before the size is returned.
double query_text_size(State state, Value self, Value width) {
  const NodeObject object(self);
  const TextContent& content = object.node().text;
  const double wrap_width = width.is_nil() ? 0 : Given{"querytextsize", width}.number();
  Engine& engine = Engine::of(state);
  const double size = measured_text(object).measure(
      engine.media().fonts, content.text, {{content.font}, wrap_width, content.line_space});
  engine.print_complaints(state);
  return size;
}

// The index counts pairs from 0 and the list counts numbers from 1: index 0 reads places 1 and 2,
// and index 2 reads places 5 and 6.
Point pair_at(Table numbers, Integer index) {
  const script::Scope scope(numbers.state());
  return {Given{"SetVertexBuf", numbers.raw(2 * index + 1)}.number(),
          Given{"SetVertexBuf", numbers.raw(2 * index + 2)}.number()};
}

// The mesh is completed before it replaces the old one, so a bad number raises and leaves the
// node's mesh as it was. Without a colour the new mesh has the default one, not that of the mesh
// before it.
void set_vertices(Value self, int count, Table positions, Table texture,
                  std::optional<std::uint32_t> color) {
  Mesh mesh;
  for (int i = 0; i < count; ++i) {
    mesh.vertices.push_back({pair_at(positions, i), pair_at(texture, i)});
  }
  mesh.color = color.value_or(mesh.color);
  NodeObject(self).node().mesh = std::move(mesh);
}

}  // namespace

// The names are what scripts call, and an operation must not share its name with a field, because
// the field's number would overwrite it in the table of members.
void define_node_operations(const script::Library& node) {
  node.define("addChild", add_child);
  node.define("addChildAt", add_child_at);
  node.define("removeChild", remove_child);
  node.define("removeAllChildren", [](Value self) { NodeObject(self).remove_children(); });
  node.define("removeFromParent", [](Value self) { NodeObject(self).remove_from_parent(); });
  node.define("getChildByName", child_named);
  node.define("getChildAt", child_at);
  node.define("real_width", [](Value self) { return NodeObject(self).node().width(); });
  node.define("real_height", [](Value self) { return NodeObject(self).node().height(); });
  node.define("querytextsize", query_text_size);
  node.define("SetVertexBuf", set_vertices);
  // The method receives the component instance and no further arguments. An error in one component
  // ends the call, and the components after it are not reached.
  node.define("sendMsg", [](State state, Value self, std::string method) {
    call_components(NodeObject(self), method.c_str(), state.values());
  });
}

}  // namespace gf::engine

/*
 * Defines the fields that scripts read and write on a node, as one constant table of names with a
 * read and a write function. Templates build the simple entries from member pointers, and separate
 * writers serve the fields whose change has further effects, such as restarting an image's time or
 * calling component hooks. Numbers and text go through the conversions of Given, so an unsuitable
 * value raises an error that names the field before the node is changed.
 */
#include <algorithm>

#include "engine/engine.h"
#include "engine/nodes/components.h"
#include "engine/nodes/node_members.h"

namespace gf::engine {
namespace {

using script::Value;
using Self = const NodeObject&;

// The plain data of a node: node.*Part.*Member.
template <auto Part, auto Member>
Value read_plain(Self self) {
  // A member that wraps its number in bits, as ResourceId does, is handed to scripts as that bare
  // number. The test is made at compile time, so other types need no such member.
  const auto& held = self.node().*Part.*Member;
  if constexpr (requires { held.bits; }) {
    return self.state().value(held.bits);
  } else {
    return self.state().value(held);
  }
}

// The value's truth is taken without a type check, so nil turns the field off and raises no error.
void assign(bool& held, Given given) {
  held = static_cast<bool>(given.value);
}
void assign(int& held, Given given) {
  held = given.whole();
}
void assign(double& held, Given given) {
  held = given.number();
}
void assign(std::uint32_t& held, Given given) {
  held = given.bits();
}
// Nil keeps the id that is already held. The numeric overloads refuse nil instead.
void assign(ResourceId& held, Given given) {
  if (!given.value.is_nil()) held = {given.bits()};
}

// The member's type selects the assign overload, and with it the check and the rounding. A member
// of a new type needs an overload of its own.
template <auto Part, auto Member>
constexpr NodeField plain(const char* name) {
  return {name, read_plain<Part, Member>,
          [](Self self, Given given) { assign(self.node().*Part.*Member, given); }};
}

// The setter is passed to the node as a pointer, so that the change goes through change_span and
// not straight into the span.
template <Axis kAxis, auto Get, auto Set>
constexpr NodeField along(const char* name) {
  return {name, [](Self self) { return self.state().value((self.node().span(kAxis).*Get)()); },
          [](Self self, Given given) { self.node().change_span(kAxis, Set, given.number()); }};
}

// A layout component may have yet to place the node. That is done before its position is read.
template <Axis kAxis, auto Get, auto Set>
constexpr NodeField placed(const char* name) {
  // The parent is laid out, not the node, because placing children is the parent's work. This can
  // run boundUpdated hooks, so reading a position may call script code. Writing needs no layout
  // first and uses the same function as along.
  return {name,
          [](Self self) {
            Node* parent = self.node().parent();
            if (parent && parent->has_unplaced_children()) lay_out(self.state(), *parent);
            return self.state().value((self.node().span(kAxis).*Get)());
          },
          along<kAxis, Get, Set>(name).write};
}

template <Axis kAxis>
constexpr NodeField scale(const char* name) {
  return {name, [](Self self) { return self.state().value(self.node().scale(kAxis)); },
          [](Self self, Given given) { self.node().set_scale(kAxis, given.number()); }};
}

// Using std::invoke lets one template serve both getters such as Node::rotation and data members
// such as Node::name.
template <auto Get>
Value read(Self self) {
  return self.state().value(std::invoke(Get, self.node()));
}

// Convert is the method of Given that suits the setter's parameter: rotation takes number and
// keeps fractions, while mask takes whole and is rounded.
template <auto Set, auto Convert>
void write(Self self, Given given) {
  (self.node().*Set)((given.*Convert)());
}

// Writing the frame list that is already shown does not start it again.
void write_image(Self self, Given given) {
  // The former id is copied before the assignment so that the two can be compared. Since nil
  // leaves the id as it was, writing nil does not restart the time either.
  Look& look = self.node().look;
  const ResourceId before = look.image;
  assign(look.image, given);
  if (look.image != before) look.image_since = Engine::of(self.state()).clock().game_time();
}

// Rounding comes before clamping, so -3.6 becomes -4 and then 0. A finite number outside the alpha
// range is thus limited, but one that does not fit an int still raises.
void write_alpha(Self self, Given given) {
  self.node().look.alpha = std::clamp(given.whole(), 0, kOpaque);
}

// Components are told only of a real change, so writing true twice calls enable once. The node is
// changed first, and a hook that reads mouseEnabled sees the new value. An error in a hook reaches
// the script that wrote the field, with the change already made.
void write_takes_pointer(Self self, Given given) {
  const bool takes = static_cast<bool>(given.value);
  if (takes == self.node().takes_pointer()) return;
  self.node().set_takes_pointer(takes);
  call_components(self, takes ? "enable" : "disable", self.state().values(self.value()));
}

// Text that is written directly no longer comes from an id, so the stored id is dropped.
void write_text(Self self, Given given) {
  self.node().set_text(given.text());
  self.own().raw_set("textid", script::nil);
}

// The text is set on the node directly, because write_text would clear the id. Nil forgets the id
// and keeps the shown text. A translation that is not text shows as an empty string.
void write_text_id(Self self, Given given) {
  if (!given.value.is_nil()) {
    const Value shown = self.state().require("engine")["T"](given.value);
    self.node().set_text(shown.value_or<std::string>(""));
  }
  self.own().raw_set("textid", given.value);
}

// Scripts find an entry by its place, which node_metatable numbers from 0 when it is first made.
// An entry without a third part has a null write and can only be read. The component hooks and the
// layout are reached through some of these functions, so a field access is not always a plain
// memory access.
constexpr NodeField kFields[] = {
    {"type", [](Self self) { return self.state().value(kind_name(self.node().kind())); }},
    {"name", read<&Node::name>, [](Self self, Given given) { self.node().name = given.text(); }},
    {"parent", [](Self self) { return self.own().raw(OwnSlot::Parent); }},
    {"childCount", [](Self self) { return self.state().value(self.node().children().size()); }},
    {"d", [](Self self) -> Value { return self.own().subtable("d"); },
     [](Self self, Given given) {
       self.own().raw_set("d", given.value.value_or(self.state().table()));
     }},

    placed<Axis::X, &Span::position, &Span::set_position>("x"),
    placed<Axis::Y, &Span::position, &Span::set_position>("y"),
    placed<Axis::X, &Span::low, &Span::set_low>("left"),
    placed<Axis::X, &Span::high, &Span::set_high>("right"),
    placed<Axis::Y, &Span::low, &Span::set_low>("bottom"),
    placed<Axis::Y, &Span::high, &Span::set_high>("top"),
    along<Axis::X, &Span::size, &Span::set_size>("width"),
    along<Axis::Y, &Span::size, &Span::set_size>("height"),
    along<Axis::X, &Span::pivot, &Span::set_pivot>("pivotX"),
    along<Axis::Y, &Span::pivot, &Span::set_pivot>("pivotY"),
    along<Axis::X, &Span::low_anchor, &Span::set_low_anchor>("anchorL"),
    along<Axis::X, &Span::high_anchor, &Span::set_high_anchor>("anchorR"),
    {"anchor", read<&Node::anchor>, write<&Node::set_anchor, &Given::bits>},
    scale<Axis::X>("scaleX"),
    scale<Axis::Y>("scaleY"),
    {"rotation", read<&Node::rotation>, write<&Node::set_rotation, &Given::number>},

    {"visible", read<&Node::visible>,
     [](Self self, Given given) { self.node().set_visible(static_cast<bool>(given.value)); }},
    {"mouseEnabled", read<&Node::takes_pointer>, write_takes_pointer},
    {"mask", read<&Node::mask>, write<&Node::set_mask, &Given::whole>},
    {"alpha", read_plain<&Node::look, &Look::alpha>, write_alpha},
    plain<&Node::look, &Look::color>("color"),
    {"img", read_plain<&Node::look, &Look::image>, write_image},
    plain<&Node::look, &Look::image_x>("imgX"),
    plain<&Node::look, &Look::image_y>("imgY"),

    {"text", read_plain<&Node::text, &TextContent::text>, write_text},
    {"textid", [](Self self) { return self.own().raw("textid"); }, write_text_id},
    plain<&Node::text, &TextContent::font>("font"),
    plain<&Node::text, &TextContent::align>("align"),
    plain<&Node::text, &TextContent::align_offset>("alignOffset"),
    plain<&Node::text, &TextContent::line_space>("lineSpace"),
    plain<&Node::text, &TextContent::wrap>("wrap"),
    plain<&Node::text, &TextContent::read_only>("readOnly"),

    plain<&Node::effect, &Effect::animation_data>("animData"),
    plain<&Node::effect, &Effect::start_width>("startWidth"),
    plain<&Node::effect, &Effect::start_height>("startHeight"),
    plain<&Node::effect, &Effect::start_alpha>("startAlpha"),
    plain<&Node::effect, &Effect::particle_count>("totalP"),
    plain<&Node::effect, &Effect::speed>("speed"),
    plain<&Node::effect, &Effect::life_time>("lifeTime"),
    plain<&Node::effect, &Effect::fade_time>("fadeTime"),
};

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep
// references to its entries.
std::span<const NodeField> node_fields() {
  return kFields;
}

}  // namespace gf::engine

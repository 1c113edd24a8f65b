// Single nodes made from resource ids, and small helpers for nodes.
#include "core/framework.h"
#include "engine/resource_id.h"
#include "ui/manager/manager.h"
#include "ui/nodes.h"

namespace gf::ui {
namespace {

using core::framework;
using engine::ResourceId;
using script::State;
using script::Table;
using script::Value;

using Number = std::optional<double>;

// The values run on from 2 to 6 and are compared with the top folder of a resource id, so an entry
// put in the middle would shift those after it.
enum TopFolder : std::uint32_t { kFonts = 2, kFrameLists, kParticles, kSkeletons, kImages };

constexpr int kEffectSize = 100;
constexpr int kShapeSize = 140;

// Null means that the folder has no kind of node; add_node then returns no value and makes
// nothing.
const char* node_kind_for(ResourceId id) {
  switch (id.top_folder()) {
    case kImages:
    case kFrameLists:
      return "Quad";
    case kSkeletons:
      return "SpineQuad";
    case kParticles:
      return "ParticleSystem";
    case kFonts:
      return "TextQuad";
    default:
      return nullptr;
  }
}

// Skeletons and particle systems get a fixed size without asking for an image size. For the
// others, a size that is not returned counts as 0.
std::pair<double, double> natural_size(Table gf, ResourceId id) {
  if (id.top_folder() == kSkeletons || id.top_folder() == kParticles) {
    return {kEffectSize, kEffectSize};
  }
  const script::Values size = gf["imageSize"].call_for_all(id.bits);
  return {size[0].value_or(0.0), size[1].value_or(0.0)};
}

// A skeleton's animations are file 0x11 of kind 3 beside it.
std::uint32_t animation_data_of(ResourceId skeleton) {
  // The mask clears the top four bits and the low byte and keeps the folders between them, then
  // the kind and the file number are put in: 0x25030402 becomes 0x35030411.
  return (skeleton.bits & 0x0fffff00) | 0x30000011;
}

void set_up_emitter(Value node) {
  for (const char* field : {"startWidth", "startHeight", "totalP", "speed"}) node.set(field, 100);
  node.set("startAlpha", 255);
}

script::Results add_node(State state, std::uint32_t resource, Value parent,
                         std::optional<script::Integer> index, Number x, Number y, Number width,
                         Number height, Number rotation, Number scale) {
  const ResourceId id{resource};
  const char* kind = node_kind_for(id);
  if (kind == nullptr) return state.results();

  const Table gf = framework(state);
  const Value node = gf[kind]();
  node.set("img", resource);
  if (id.top_folder() == kSkeletons) node.set("animData", animation_data_of(id));
  if (id.top_folder() == kParticles) set_up_emitter(node);

  const auto [natural_width, natural_height] = natural_size(gf, id);
  node.set("x", x.value_or(0));
  node.set("y", y.value_or(0));
  // An empty optional compares as less than any number, so a size that is missing, zero or
  // negative falls back to the natural one.
  node.set("width", width > 0.0 ? *width : natural_width);
  node.set("height", height > 0.0 ? *height : natural_height);
  node.set("rotation", rotation.value_or(0));
  node.set("scaleX", scale.value_or(1));
  node.set("scaleY", scale.value_or(1));

  // A node without a parent goes on the stage. Without an index it is added by addChild, which
  // takes no position.
  const Value holder = parent ? parent : gf["Stage"]();
  index ? holder["addChildAt"](node, *index) : holder["addChild"](node);
  gf["AddManageNode"](node);
  return state.results(node);
}

// The node is returned without a parent, unlike one from add_node, so the caller has to attach it.
// Its width is fixed at 1 and only the height is chosen.
Value make_trail(State state, Value image, double height, double life_time, double fade_time) {
  const Value node = framework(state)["Trail"]();
  node.set("name", "trail");
  node.set("img", image);
  node.set("lifeTime", life_time);
  node.set("fadeTime", fade_time);
  node.set("width", 1);
  node.set("height", height);
  return node;
}

// `corners` holds four {x, y} pairs, counted from 1 and taken in order around the shape. It is cut
// along the line from corner 1 to corner 3 into two triangles, so those two corners are written
// twice. The caller attaches the node.
Value make_shape(State state, double x, double y, Table corners, Value texture) {
  constexpr int kTriangles[] = {1, 2, 3, 1, 3, 4};
  const Table positions = state.table();
  for (const int corner : kTriangles) {
    positions.append(corners[corner][1].as<double>());
    positions.append(corners[corner][2].as<double>());
  }

  const Value node = framework(state)["Shape"]();
  node.set("name", "test");
  node.set("x", x);
  node.set("y", y);
  node.set("anchor", 0);
  node.set("width", kShapeSize);
  node.set("height", kShapeSize);
  node.set("img", texture);
  // The count is of vertices, 6, not of the 12 numbers in `positions`. The texture coordinates
  // follow the order of `kTriangles`, with (0, 0), (1, 0), (1, 1) and (0, 1) for corners 1 to 4; a
  // change to one needs the same change in the other.
  node["SetVertexBuf"](std::size(kTriangles), positions,
                       state.list(0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1), 0xffffffff);
  return node;
}

// "0x", eight digits of the skeleton, eight of the animation, and the animation's name.
std::pair<std::uint64_t, std::string_view> split_animation_name(State state,
                                                                std::string_view text) {
  constexpr std::size_t kPrefix = 2;
  constexpr std::size_t kDigits = 8;
  // Clamping the start matters because substr throws when it begins past the end; a text that is
  // too short gives empty pieces instead.
  const auto from = [&](std::size_t start) { return text.substr(std::min(start, text.size())); };
  const auto id_at = [&](std::size_t start) {
    return framework(state)["ToHexUINT"](from(start).substr(0, kDigits)).as<std::uint64_t>();
  };
  // The skeleton fills the high 32 bits and the animation the low ones, which is why the ids are
  // read as 64 bits before the shift. "0x1122334455667788walk" gives 0x1122334455667788 and
  // "walk". The name is a view into `text` and lasts no longer than it.
  return {id_at(kPrefix) << 32 | id_at(kPrefix + kDigits), from(kPrefix + 2 * kDigits)};
}

}  // namespace

void define_node_factory(State state) {
  const script::Library gf = core::exports(state);
  gf.define("AddNode", add_node);
  gf.define("RemoveNode", [](Value node) {
    if (node) node["removeFromParent"]();
  });
  gf.define("creataTrail", make_trail);
  gf.define("createShape", make_shape);
  gf.define("GetObjRealWidth",
            [](Value node) { return real_width(node) * number(node, "scaleX"); });
  gf.define("GetObjRealHeight",
            [](Value node) { return real_height(node) * number(node, "scaleY"); });
  // The sizer components set their nodes' sizes through this function.
  gf.define("SetObjAttr", [](Value node, std::string field, Value value) {
    write_if_changed(node, field.c_str(), value);
  });
  gf.define("TranslateSpineanim", split_animation_name);
}

}  // namespace gf::ui

// Making nodes, and the stage that they go on.
#include "engine/bindings.h"
#include "engine/display/recorded_texts.h"
#include "engine/display/skeleton_player.h"
#include "engine/engine.h"
#include "engine/nodes/components.h"
#include "engine/nodes/frame_steps.h"

namespace gf::engine {
namespace {

using script::State;
using script::Value;

// The limit for either side, itself still allowed.
constexpr int kLargestDesignSize = 16384;

Stage& stage_of(State state) {
  return Engine::of(state).stage();
}

void set_design_size(State state, int width, int height) {
  // The smaller side is held against the lower limit and the larger against the upper: 0 x 600
  // fails the first test, 20000 x 600 the second, and 16384 x 1 passes both. A failure leaves the
  // stage at its old size.
  if (std::min(width, height) < 1 || std::max(width, height) > kLargestDesignSize) {
    script::fail("{} x {} is no design size", width, height);
  }
  stage_of(state).set_size(width, height);
}

// The search starts at the root of the stage. A path given without a separator is split at "|".
Value find(State state, std::string_view path, std::optional<std::string_view> separator) {
  return object_of(state, find_node(stage_of(state).root(), path, separator.value_or("|")));
}

// Writes into the caller's table: a key that is there already gets the new text, and other rows
// stay.
void fill_with_recorded_texts(State state, script::Table texts) {
  for (const auto& [key, text] : state.instance<RecordedTexts>().collect(stage_of(state).root())) {
    texts.set(key, text);
  }
}

void put_text_back(State state, std::string key, std::string text) {
  state.instance<RecordedTexts>().put_back(stage_of(state).root(), key, text);
}

}  // namespace

void update_components(State state) {
  const auto nodes = stage_of(state).nodes_with_components();
  for (const auto& listed : *nodes) {
    // A hook that ran earlier in this loop may have freed a listed node or taken it off the stage.
    // The first makes lock() give null, the second makes stage() null. The strong pointer then
    // keeps the node alive while its own hooks run.
    const NodePtr node = listed.lock();
    if (node && node->stage() != nullptr)
      run_component_hooks(state, *node, "update", state.values());
  }
}

void lay_out_stage(State state) {
  lay_out(state, stage_of(state).root());
}

// The functions hold no stage of their own. Those that need it ask the state at each call.
void define_stage_functions(const script::Library& engine) {
  using enum NodeKind;
  // Defines one maker for each kind, under the name of the kind. The lambda copies `kind`, since
  // it is called long after the loop variable is gone.
  for (const NodeKind kind : {Entity, Quad, TextQuad, SpineQuad, ParticleSystem, Shape, Trail}) {
    engine.define(kind_name(kind),
                  [kind](State state) { return NodeObject::make(state, kind).value(); });
  }
  engine.define("Stage", [](State state) { return NodeObject::stage(state).value(); });
  engine.define("FindNode", find);
  engine.define("SetResourceSize", set_design_size);
  engine.define("SetSizeMode", [](State state, int mode) { stage_of(state).size_mode = mode; });
  engine.define("SetDefaultAnim", [](State state, std::string name) {
    state.instance<SkeletonPlayer>().default_animation = std::move(name);
  });

  engine.define("SetTextRecording",
                [](State state, bool on) { stage_of(state).records_texts = on; });
  engine.define("GetTextRecorded", fill_with_recorded_texts);
  engine.define("SetText", put_text_back);

  component_map(engine.table().state());
}

}  // namespace gf::engine

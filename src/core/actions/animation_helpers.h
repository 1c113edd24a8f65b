// The part of the module `gfaction` that drives the engine's own animation.
#pragma once

#include "script/script.h"

namespace gf::core {

// Tweens and shakes, which build keyframe lists and hand them to a node.
void define_keyframe_helpers(const script::Library& gf);

// Playing skeletal animations, and callbacks for their events and ends.
void define_spine_helpers(const script::Library& gf);

inline void define_animation_helpers(const script::Library& gf) {
  define_keyframe_helpers(gf);
  define_spine_helpers(gf);
}

}  // namespace gf::core

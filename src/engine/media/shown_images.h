#pragma once

#include <cstdint>

#include "engine/display/stage.h"
#include "engine/media/images.h"

namespace gf::engine {

// Without a window nothing draws the stage, and so nothing would look for its images; yet a game's
// own tests run so. This looks up what drawing would show at that game time, without reading
// pixels, so that a missing or unreadable image is complained of there too.
void look_up_shown_images(const Stage& stage, Images& images, std::int64_t game_time);

}  // namespace gf::engine

#pragma once

#include "engine/display/pointer.h"
#include "engine/draw/viewport.h"
#include "engine/text/text_input.h"

namespace gf::engine {

// Hands what the player has done since the last call to the pointer and the keyboard. The viewport
// is in the window's points. False when the player has closed the window.
bool take_input_events(const Viewport& viewport, Pointer& pointer, TextInput& keyboard);

// Makes the pointer's position one of the next events, for a Pointer that has not seen it move.
void repeat_pointer_position();

}  // namespace gf::engine

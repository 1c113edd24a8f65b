// The logic context, in which the game's programs run, and the game's event definitions.
#pragma once

#include <array>
#include <string_view>

#include "core/scheduler/context.h"

namespace gf::core {

// Triggered by every logic tick, in this order.
inline constexpr std::array<std::string_view, 2> kPerFrameEvents = {"等待下一帧", "任务等待下一帧"};

bool is_per_frame_event(script::Value name);

// The one installed last. Ask again after anything that may have loaded a save.
Context logic_context(script::State state);
void install_logic_context(Context context);

// The row of `o_event` with that name, or nil.
script::Value event_definition(script::Value name);

}  // namespace gf::core

#include "engine/device/sdl_subsystem.h"

#include <SDL.h>

#include <stdexcept>

namespace gf::engine {

SdlSubsystem::SdlSubsystem(std::uint32_t flag) : flag_(flag) {
  // SDL would turn an interrupt into an event, which a script in an endless loop never lets us see.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(flag) != 0) throw std::runtime_error(SDL_GetError());
}

SdlSubsystem::~SdlSubsystem() {
  SDL_QuitSubSystem(flag_);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace gf::engine

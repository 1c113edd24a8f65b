/*
 * Drains SDL's event queue and offers each event first to the pointer and then to the keyboard;
 * each side picks out the types it knows and ignores the rest. Mouse positions pass through the
 * viewport on the way, while text and editing keys go on as they are. A quit event ends the
 * draining at once, so events queued behind it stay unread.
 */
#include "engine/device/input_events.h"

#include <SDL.h>

#include <utility>

namespace gf::engine {
namespace {

constexpr std::pair<SDL_Keycode, EditKey> kEditKeys[] = {
    {SDLK_BACKSPACE, EditKey::Backspace}, {SDLK_DELETE, EditKey::Delete},
    {SDLK_LEFT, EditKey::Left},           {SDLK_RIGHT, EditKey::Right},
    {SDLK_HOME, EditKey::Home},           {SDLK_END, EditKey::End},
};

void hand_to_pointer(const SDL_Event& event, const Viewport& viewport, Pointer& pointer) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      pointer.move_to(viewport.to_stage(
          {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)}));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) pointer.press();
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT) pointer.release();
      break;
    case SDL_MOUSEWHEEL:
      // One call for each step: y = 2 gives two calls of wheel_up, and y = -3 skips this loop and
      // gives three calls of wheel_down.
      for (int step = 0; step < event.wheel.y; ++step) pointer.wheel_up();
      for (int step = 0; step > event.wheel.y; --step) pointer.wheel_down();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) pointer.leave();
      break;
  }
}

void hand_to_keyboard(const SDL_Event& event, TextInput& keyboard) {
  switch (event.type) {
    case SDL_TEXTINPUT:
      keyboard.type(event.text.text);
      break;
    case SDL_TEXTEDITING:
      keyboard.compose(event.edit.text);
      break;
    case SDL_TEXTEDITING_EXT:
      keyboard.compose(event.editExt.text);
      // SDL leaves this string to the receiver to free, unlike the fixed array in the plain event.
      SDL_free(event.editExt.text);
      break;
    case SDL_KEYDOWN:
      for (const auto& [code, key] : kEditKeys) {
        if (event.key.keysym.sym == code) keyboard.press(key);
      }
      break;
  }
}

}  // namespace

bool take_input_events(const Viewport& viewport, Pointer& pointer, TextInput& keyboard) {
  for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    if (event.type == SDL_QUIT) return false;
    hand_to_pointer(event, viewport, pointer);
    hand_to_keyboard(event, keyboard);
  }
  return true;
}

void repeat_pointer_position() {
  // Outside the window there is no position to repeat, and a motion event would bring back a
  // pointer that has left.
  if (SDL_GetMouseFocus() == nullptr) return;
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  SDL_GetMouseState(&event.motion.x, &event.motion.y);
  SDL_PushEvent(&event);
}

}  // namespace gf::engine

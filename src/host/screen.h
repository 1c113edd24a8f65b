#pragma once

#include <filesystem>
#include <optional>

#include "engine/device/frame_pacer.h"
#include "engine/device/window.h"
#include "engine/draw/renderer.h"
#include "host/session.h"

namespace gf::host {

// Where a project is seen. The window lasts across restarts; what was loaded for a project does
// not.
class Screen {
 public:
  // Throws std::runtime_error when there is no display or no graphics driver.
  explicit Screen(engine::Window::Kind kind);

  // False when the player has closed the window.
  bool take_input(Session& session);

  // Draws the stage, and waits until the next frame is due.
  void show_frame(Session& session);

  void write_screenshot(Session& session, const std::filesystem::path& file);

  void set_title(const std::string& title) { window_.set_title(title); }

  // Must be called before the session that was drawn ends.
  void forget_session();

 private:
  engine::Renderer& renderer(Session& session);

  engine::Window window_;
  engine::FramePacer pacer_;
  std::optional<engine::Renderer> renderer_;
};

}  // namespace gf::host

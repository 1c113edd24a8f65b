#pragma once

#include <optional>

#include "host/command_line.h"
#include "host/host.h"
#include "host/screen.h"

namespace gf::host {

// Runs a host with the window and the screenshot that the options ask for. A headless run without a
// screenshot has no screen, and so no graphics context.
class FrameLoop {
 public:
  FrameLoop(Host& host, const Options& options);

  // From the start-up scripts until the frames are used up or the player closes the window.
  void run();

 private:
  bool in_window() const { return !options_.headless; }
  void look_up_images();
  void write_screenshot();
  void show_title();
  void restart_if_requested();

  Host& host_;
  const Options& options_;
  std::optional<Screen> screen_;
};

}  // namespace gf::host

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/process.h"

struct _XDisplay;

namespace gf::testing {

// An X server of our own, with no window manager, and a player in front of it.
class VirtualDisplay {
 public:
  VirtualDisplay();
  ~VirtualDisplay();

  // For a Process that is to open its window here. It has no sound device.
  std::vector<std::string> environment() const;

  // Runs xdotool with these arguments, which are separated by spaces.
  void act(const std::string& actions) const;

  // These throw when no window is shown.
  void place_window(int width, int height) const;  // in the top-left corner, with the keyboard
  void ask_window_to_close() const;

  std::string window_title() const;            // as a window manager shows it
  std::uint32_t color_at(int x, int y) const;  // 0xRRGGBB

  struct Area {
    int x, y, width, height;
  };
  // What the screen shows there, row by row, as color_at() would give it.
  std::vector<std::uint32_t> picture(Area area) const;

 private:
  unsigned long window() const;

  Process server_;
  std::string name_;
  _XDisplay* connection_ = nullptr;
};

}  // namespace gf::testing

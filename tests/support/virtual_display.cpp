/*
 * Runs an Xvfb server as a child process and watches and steers its windows over an Xlib
 * connection, while simulated input goes through xdotool processes. The constructor must learn the
 * display's name from the server before it can connect. No window handle is kept: each operation
 * on a window looks it up again through window().
 */
#include "support/virtual_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <sstream>
#include <stdexcept>

namespace gf::testing {

VirtualDisplay::VirtualDisplay()
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}) {
  // Given -displayfd, the server chooses a free display and writes its number and a newline once
  // it is ready, so "99\n" becomes ":99".
  if (server_.wait_for_output("\n")) {
    name_ = ":" + std::to_string(std::stoi(server_.output()));
    connection_ = XOpenDisplay(name_.c_str());
  }
  // The pointer is still null whether the server stayed silent or the connection failed. Throwing
  // here skips the destructor, which therefore has a connection to close.
  if (connection_ == nullptr) throw std::runtime_error("Xvfb did not start: " + server_.kill().err);
}

// Asked, rather than killed, the server takes its socket away.
VirtualDisplay::~VirtualDisplay() {
  // Close first: Xlib ends the whole process when it finds its server gone.
  XCloseDisplay(connection_);
  ::kill(server_.id(), SIGTERM);
  server_.wait();
}

std::vector<std::string> VirtualDisplay::environment() const {
  return {"DISPLAY=" + name_, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=none", "LC_ALL=C.UTF-8"};
}

void VirtualDisplay::act(const std::string& actions) const {
  std::vector<std::string> command{"xdotool"};
  std::istringstream words(actions);
  // Splits at whitespace with no quoting, so a single argument cannot hold a space.
  for (std::string word; words >> word;) command.push_back(word);
  const Finished result = Process(command, environment()).wait();
  if (result.status != 0) throw std::runtime_error("xdotool failed: " + result.err);
}

void VirtualDisplay::place_window(int width, int height) const {
  const Window shown = window();
  XMoveResizeWindow(connection_, shown, 0, 0, width, height);
  // Without a window manager nobody else hands out the keyboard focus. The X server accepts only a
  // viewable window here, which is what window() picks.
  XSetInputFocus(connection_, shown, RevertToPointerRoot, CurrentTime);
  // Waits until the server has handled the requests, so an xdotool run that follows, on its own
  // connection, meets the new state.
  XSync(connection_, False);
}

// As a window manager does when its close button is pressed.
void VirtualDisplay::ask_window_to_close() const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window();
  event.xclient.message_type = XInternAtom(connection_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(connection_, "WM_DELETE_WINDOW", False));
  XSendEvent(connection_, event.xclient.window, False, NoEventMask, &event);
  XSync(connection_, False);
}

// Window managers prefer the UTF-8 name that newer clients set.
std::string VirtualDisplay::window_title() const {
  XTextProperty name{};
  if (XGetTextProperty(connection_, window(), &name,
                       XInternAtom(connection_, "_NET_WM_NAME", False)) == 0) {
    return "";
  }
  std::string title(reinterpret_cast<const char*>(name.value), name.nitems);
  XFree(name.value);
  return title;
}

std::uint32_t VirtualDisplay::color_at(int x, int y) const {
  return picture({x, y, 1, 1}).front();
}

std::vector<std::uint32_t> VirtualDisplay::picture(Area area) const {
  // Reading the root window gives what is visible on the screen, overlaps included. The area must
  // lie within the screen, or the server answers with an error.
  XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), area.x, area.y, area.width,
                            area.height, AllPlanes, ZPixmap);
  std::vector<std::uint32_t> colors;
  colors.reserve(static_cast<std::size_t>(area.width) * area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      colors.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xffffff));
    }
  }
  XDestroyImage(image);
  return colors;
}

Window VirtualDisplay::window() const {
  Window root = 0, parent = 0, found = 0;
  Window* children = nullptr;
  unsigned count = 0;
  XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count);
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(connection_, children[i], &attributes);
    // XQueryTree() lists children from bottom to top, so the last viewable one is the topmost.
    if (attributes.map_state == IsViewable) found = children[i];
  }
  XFree(children);
  if (found == 0) throw std::runtime_error("no window is shown");
  return found;
}

}  // namespace gf::testing

// Frames over the stream, and the commands that they carry.
//
// Commands are dispatched in the order in which they arrived, also when a command polls the link
// itself: what one read brings is queued before any of it is dispatched, and a nested poll goes
// on with that queue, so a second frame of the same read is not stranded behind the first.
#pragma once

#include <deque>
#include <string>

#include "debugger/frame_codec.h"
#include "debugger/io_stream.h"
#include "debugger/listeners.h"

namespace gf::debugger {

class Modem {
 public:
  explicit Modem(IOStream stream) : stream_(std::move(stream)) {}

  // The events are "connect" and "disconnect", which carry an empty command, and "command". One
  // listener for each event; a later `on` replaces the earlier.
  using Listener = Listeners<Command>::Listener;
  void on(const std::string& event, Listener listener) {
    listeners_.on(event, std::move(listener));
  }
  void emit(const std::string& event, const Command& command = {}) const {
    listeners_.emit(event, command);
  }

  bool is_connected() const { return connected_; }

  void connect();
  void disconnect();
  // Sent without arguments when args is null; then polls once.
  void send(const std::string& op, const Datum& args);
  void send(const std::string& op);
  bool recv(double timeout = 0);

  // Bytes as they came from the stream. A frame longer than the link takes drops the link.
  void feed(std::string_view data);

 private:
  bool write(const std::string& data);
  void dispatch_pending();

  IOStream stream_;
  bool connected_ = false;
  std::string chunk_;
  std::deque<Command> pending_;
  Listeners<Command> listeners_;
};

}  // namespace gf::debugger

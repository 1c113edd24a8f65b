// A debugging front end on a thread of its own, since the host stands still while the debugger
// waits for it (in the handshake and in pauses). It answers the handshake and the preparation,
// answers messages with what it was given for them, and keeps everything that arrived.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "debugger/datum.h"
#include "support/tcp_listener.h"

namespace gf::testing {

class DebugFrontEnd {
 public:
  using Datum = debugger::Datum;

  DebugFrontEnd() = default;
  DebugFrontEnd(const DebugFrontEnd&) = delete;
  DebugFrontEnd& operator=(const DebugFrontEnd&) = delete;
  ~DebugFrontEnd();

  // `prepare_info` is the params of "session.prepareInfo". A hurried front end sends it with
  // "handshaked", without waiting for "sessionPrepare".
  std::uint16_t listen(Datum prepare_info, bool hurried = false);

  // The next message of the method is answered with these message records. A pause with none
  // left is resumed; a record { close = true } hangs up, and { raw = bytes } sends the bytes.
  void on(const std::string& method, Datum replies);
  void send_message(Datum message);
  void send_raw(const std::string& bytes);
  // Sends `header`, then zero bytes up to `total` bytes in all, as fast as the debugger takes them,
  // until the debugger hangs up. They are made as they go, so the front end holds none of them.
  void flood(const std::string& header, std::size_t total);
  std::size_t flooded();
  // While it does not read, the debugger's writes pile up, and its hanging up is not seen.
  void set_reading(bool reading) { reading_ = reading; }
  // Until the debugger has hung up, or the patience has run out.
  bool wait_for_close(int patience_ms);
  // Each command as { op = ..., args = ... }.
  Datum received();
  // Until `count` messages of the method have arrived, or the patience has run out.
  bool wait_for(const std::string& method, std::size_t count, int patience_ms);
  bool is_connected();

  static std::string frame_of(const std::string& op, const Datum& args);

 private:
  void serve();
  void answer(Datum frame);
  Datum prepare_message() const;
  void write(const std::string& op, const Datum& args);
  bool flood_some();

  TcpListener listener_;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> reading_ = true;
  std::mutex mutex_;
  std::optional<TcpPeer> peer_;
  std::string chunk_;
  Datum prepare_info_;
  bool hurried_ = false;
  std::map<std::string, std::deque<Datum>> replies_;
  Datum received_ = Datum::array();
  std::string flood_header_;
  std::size_t flood_total_ = 0;
  std::size_t flood_sent_ = 0;
};

}  // namespace gf::testing

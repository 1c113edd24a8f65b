/*
 * Plays the far side of the debugger's connection: a thread accepts a peer, cuts the incoming
 * bytes into frames, records them and sends the replies that a test queued. Test threads talk to
 * it through the public methods, and the mutex guards the peer, the queues, the record and the
 * flood counters they share. The thread polls in steps of 10 ms, so a stop or a new flood is
 * noticed soon without a wake-up call.
 */
#include "support/debug_frontend.h"

#include <poll.h>
#include <sys/socket.h>

#include <chrono>

#include "debugger/frame_codec.h"

namespace gf::testing {

DebugFrontEnd::~DebugFrontEnd() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
}

std::uint16_t DebugFrontEnd::listen(Datum prepare_info, bool hurried) {
  prepare_info_ = std::move(prepare_info);
  hurried_ = hurried;
  // The preparation is stored before the thread starts, which is why the thread reads it without a
  // lock in between. Call this once: assigning over a running std::thread ends the program.
  thread_ = std::thread([this] { serve(); });
  return listener_.port();
}

void DebugFrontEnd::on(const std::string& method, Datum replies) {
  const std::scoped_lock lock(mutex_);
  // One call queues the answer to one arrival. An empty array for "executePaused" uses up its turn
  // without a reply, so the debugger stays paused until a test sends something.
  replies_[method].push_back(std::move(replies));
}

void DebugFrontEnd::send_message(Datum message) {
  const std::scoped_lock lock(mutex_);
  write("message", message);
}

void DebugFrontEnd::send_raw(const std::string& bytes) {
  const std::scoped_lock lock(mutex_);
  // Without a peer the bytes are dropped, not kept for later.
  if (peer_) peer_->write(bytes);
}

void DebugFrontEnd::flood(const std::string& header, std::size_t total) {
  const std::scoped_lock lock(mutex_);
  flood_header_ = header;
  flood_total_ = total;
  flood_sent_ = 0;
}

std::size_t DebugFrontEnd::flooded() {
  const std::scoped_lock lock(mutex_);
  // The count outlives the connection, so it can be read after the debugger hung up.
  return flood_sent_;
}

bool DebugFrontEnd::wait_for_close(int patience_ms) {
  // A patience of 100 gives 11 checks, and 0 still gives one. Having no peer yet also counts as
  // closed, so wait for the connection first.
  for (int tries = 0; tries <= patience_ms / 10; ++tries) {
    if (!is_connected()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

DebugFrontEnd::Datum DebugFrontEnd::received() {
  const std::scoped_lock lock(mutex_);
  return received_;
}

bool DebugFrontEnd::wait_for(const std::string& method, std::size_t count, int patience_ms) {
  for (int tries = 0; tries <= patience_ms / 10; ++tries) {
    {
      // Held for the count only; during the sleep the thread must be able to record more. Messages
      // are counted from the start, not from this call.
      const std::scoped_lock lock(mutex_);
      std::size_t seen = 0;
      for (const Datum& command : received_) {
        const Datum& args = command["args"];
        if (args.is_object() && args.contains("method") && args["method"] == method) ++seen;
      }
      if (seen >= count) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool DebugFrontEnd::is_connected() {
  const std::scoped_lock lock(mutex_);
  return peer_.has_value();
}

void DebugFrontEnd::serve() {
  while (!stopping_) {
    // This thread alone sets and resets peer_, so it may look at it without the lock.
    if (!peer_) {
      pollfd request{.fd = listener_.descriptor(), .events = POLLIN};
      if (::poll(&request, 1, 10) > 0) {
        const std::scoped_lock lock(mutex_);
        peer_ = listener_.accept();
      }
      continue;
    }
    // This also halts a flood, as nothing below is reached.
    if (!reading_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    bool flooding = false;
    {
      const std::scoped_lock lock(mutex_);
      flooding = flood_sent_ < flood_total_;
    }
    // POLLOUT is asked for only during a flood: an idle socket is nearly always writable, and poll
    // would return at once in every round.
    pollfd request{.fd = peer_->descriptor(),
                   .events = static_cast<short>(flooding ? POLLIN | POLLOUT : POLLIN)};
    if (::poll(&request, 1, 10) <= 0) continue;
    // Held to the end of the round. answer() and write() rely on it and must not lock again, since
    // std::mutex is not recursive.
    const std::scoped_lock lock(mutex_);
    if ((request.revents & POLLOUT) != 0 && !flood_some()) {
      peer_.reset();
      continue;
    }
    if ((request.revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const std::string bytes = peer_->read_available();
    // A readable socket without bytes means that the other side has closed.
    if (bytes.empty()) {
      peer_.reset();
      continue;
    }
    chunk_ += bytes;
    debugger::packager::Parsed parsed = debugger::packager::parse(chunk_);
    // A frame cut off by the end of the read waits here for its remaining bytes.
    chunk_ = std::move(parsed.rest);
    for (const std::string& payload : parsed.payloads) {
      if (auto value = debugger::serializer::decode(payload)) answer(std::move(*value));
    }
  }
}

void DebugFrontEnd::answer(Datum frame) {
  const std::string op = frame[0].get<std::string>();
  const Datum args = frame.size() > 1 ? frame[1] : Datum();
  received_.push_back({{"op", op}, {"args", args}});
  if (op == "handshake") {
    if (hurried_) {
      // Both answers in one write, so that the debugger reads them at once.
      peer_->write(frame_of("handshaked", nullptr) + frame_of("message", prepare_message()));
    } else {
      write("handshaked", nullptr);
    }
    return;
  }
  if (op != "message" || !args.contains("method")) return;
  const std::string method = args["method"].get<std::string>();
  if (method == "sessionPrepare" && !hurried_) write("message", prepare_message());
  std::deque<Datum>& waiting = replies_[method];
  Datum replies = Datum::array();
  if (!waiting.empty()) {
    replies = std::move(waiting.front());
    waiting.pop_front();
  } else if (method == "executePaused") {
    // Keeps a test that queued nothing from leaving the host paused.
    replies.push_back({{"method", "behavior.executeResume"}});
  }
  if (replies.empty()) return;
  std::string bytes;
  for (const Datum& reply : replies) {
    if (reply.contains("close")) {
      // Replies before the close still go out; those after it are dropped.
      if (!bytes.empty()) peer_->write(bytes);
      peer_.reset();
      return;
    }
    bytes += reply.contains("raw") ? reply["raw"].get<std::string>() : frame_of("message", reply);
  }
  peer_->write(bytes);
}

DebugFrontEnd::Datum DebugFrontEnd::prepare_message() const {
  return {{"method", "session.prepareInfo"}, {"params", prepare_info_}};
}

std::string DebugFrontEnd::frame_of(const std::string& op, const Datum& args) {
  Datum frame = Datum::array({op});
  // Null args are left out, giving [op] and not [op, null].
  if (!args.is_null()) frame.push_back(args);
  return debugger::packager::dump(debugger::serializer::encode(frame));
}

bool DebugFrontEnd::flood_some() {
  static const std::string kZeros(std::size_t{64} << 10, '\0');
  // With a header of 10 bytes and a total of 100000, the pieces offered are 10, 65536 and 34454
  // bytes. If send takes less, the next piece starts where it stopped.
  const std::string_view next =
      flood_sent_ < flood_header_.size()
          ? std::string_view(flood_header_).substr(flood_sent_)
          : std::string_view(kZeros).substr(0, std::min(kZeros.size(), flood_total_ - flood_sent_));
  const ssize_t count =
      ::send(peer_->descriptor(), next.data(), next.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // A full buffer is no failure, just a reason to try again next round; false makes serve() drop
  // the peer. MSG_DONTWAIT keeps send from blocking while the mutex is held.
  if (count < 0) return errno == EAGAIN || errno == EINTR;
  flood_sent_ += static_cast<std::size_t>(count);
  return true;
}

void DebugFrontEnd::write(const std::string& op, const Datum& args) {
  if (peer_) peer_->write(frame_of(op, args));
}

}  // namespace gf::testing

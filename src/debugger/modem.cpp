#include "debugger/modem.h"

#include <cstdio>

namespace gf::debugger {

void Modem::connect() {
  connected_ = false;
  chunk_.clear();
  pending_.clear();
  stream_.close();
  std::string error;
  if (!stream_.open(error)) return;
  connected_ = true;
  emit("connect");
}

void Modem::disconnect() {
  const bool was_connected = connected_;
  connected_ = false;
  chunk_.clear();
  stream_.close();
  if (was_connected) emit("disconnect");
}

void Modem::send(const std::string& op, const Datum& args) {
  Datum frame = Datum::array({op});
  if (!args.is_null()) frame.push_back(args);
  if (write(packager::dump(serializer::encode(frame)))) recv(0);
}

void Modem::send(const std::string& op) {
  send(op, nullptr);
}

bool Modem::write(const std::string& data) {
  std::string error;
  if (stream_.write(data, error)) return true;
  if (stream_.has_stalled()) {
    std::fprintf(stderr,
                 "debugger: the front end has stopped reading, with more than %zu MiB waiting for "
                 "it; the link is dropped\n",
                 IOStream::kMostUnsent >> 20);
  }
  disconnect();
  return false;
}

bool Modem::recv(double timeout) {
  std::string data;
  std::string error;
  const bool ok = stream_.read(timeout, data, error);
  feed(data);
  if (!ok) disconnect();
  return ok;
}

void Modem::feed(std::string_view data) {
  if (!data.empty()) {
    chunk_ += data;
    for (Command& command : decode_frames(chunk_)) pending_.push_back(std::move(command));
  }
  dispatch_pending();
  // After the frames before it, as with a failed read. A command may have polled and so dropped
  // the link already, or connected anew, which empties the chunk.
  if (connected_ && packager::is_refused(chunk_)) {
    // The front end is at fault, so it is the game's output that says why the link went.
    std::fprintf(stderr,
                 "debugger: the front end announced a frame of %llu bytes, past the longest of %zu "
                 "that it may send; the link is dropped\n",
                 static_cast<unsigned long long>(packager::refused_length(chunk_)),
                 packager::kLongestPayload);
    disconnect();
  }
}

void Modem::dispatch_pending() {
  while (!pending_.empty()) {
    const Command command = std::move(pending_.front());
    pending_.pop_front();
    emit("command", command);
  }
}

}  // namespace gf::debugger

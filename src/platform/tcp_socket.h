#pragma once

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_descriptor.h"
#include "platform/name_lookup.h"

namespace gf::platform {

// The client's end of a TCP connection. No call waits longer than the patience it is given, none by
// default, and neither does the destructor, which closes the connection. Failures are not thrown:
// they close the socket and leave their cause in error().
class TcpSocket {
 public:
  enum class Status { connecting, connected, closed };
  using Patience = std::chrono::milliseconds;

  // Starts to connect to each address of the host in turn.
  TcpSocket(const std::string& host, std::uint16_t port);

  // Carries on connecting, until that has succeeded or failed or the patience is used up.
  Status connect(Patience patience = {});

  // What the system does not take at once, or before the connection is open, is kept for flush().
  // After the close, bytes are dropped.
  void send(std::string_view bytes);
  // True when everything has been sent.
  bool flush(Patience patience = {});

  // What has arrived, up to about a MiB a call; waits only while that is nothing. The call that
  // finds the connection closed still gives the bytes that came before the close.
  std::string receive(Patience patience = {});

  Status status() const { return status_; }
  // Why the socket is closed; empty when the peer closed it in good order.
  const std::string& error() const { return error_; }
  std::size_t unsent_size() const { return outbox_.size() - sent_; }

  // Hands the connection over to a protocol that does its own reading and writing.
  FileDescriptor release();

 private:
  using Deadline = std::chrono::steady_clock::time_point;

  void try_next_address(int last_failure);
  bool wait_for(short events, Deadline deadline) const;
  void close(std::string cause);

  Status status_ = Status::connecting;
  std::string error_;
  std::future<std::vector<SocketAddress>> lookup_;
  std::vector<SocketAddress> addresses_;
  std::size_t next_address_ = 0;
  FileDescriptor socket_;
  std::string outbox_;
  std::size_t sent_ = 0;
};

}  // namespace gf::platform

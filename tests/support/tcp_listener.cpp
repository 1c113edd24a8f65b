/*
 * Opens a loopback port, accepts connections on it and exchanges bytes with the client under test.
 * Waits go through poll() with a limit, so a stuck client makes the test fail rather than hang.
 * The listener hands each accepted socket to a TcpPeer, which owns it from then on.
 */
#include "support/tcp_listener.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <stdexcept>
#include <system_error>

namespace gf::testing {
namespace {

constexpr int kPatienceMs = 60'000;

// poll() also reports errors and hang-ups, so a closed connection counts as ready and the call
// that follows finds out.
bool is_ready(const platform::FileDescriptor& socket, short events, int timeout_ms) {
  pollfd request{.fd = socket.get(), .events = events};
  return ::poll(&request, 1, timeout_ms) > 0;
}

void await(const platform::FileDescriptor& socket, short events) {
  if (!is_ready(socket, events, kPatienceMs)) throw std::runtime_error("the client does not go on");
}

// Reads errno, so nothing may run between the failed call and this check.
void check(bool succeeded, const char* action) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), action);
}

}  // namespace

void TcpPeer::write(std::string_view bytes) {
  while (!bytes.empty()) {
    await(socket_, POLLOUT);
    // MSG_DONTWAIT sends only what fits, and the loop then waits again under the limit.
    // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end the
    // test process.
    const ssize_t count =
        ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    check(count >= 0, "send");
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
}

std::string TcpPeer::read(std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t filled = 0;
  while (filled < size) {
    await(socket_, POLLIN);
    const ssize_t count = ::recv(socket_.get(), &bytes[filled], size - filled, 0);
    // Zero means the client closed and a negative count is an error; both end the read with the
    // bytes so far.
    if (count <= 0) break;
    filled += static_cast<std::size_t>(count);
  }
  bytes.resize(filled);
  return bytes;
}

std::string TcpPeer::read_available() {
  std::string bytes;
  std::array<char, 1 << 16> buffer;
  ssize_t count = 0;
  while ((count = ::recv(socket_.get(), buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0) {
    bytes.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return bytes;
}

TcpListener::TcpListener(Start start) : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  // The port stays zero, so bind() picks a free one and getsockname() has to tell which.
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  check(::bind(socket_.get(), generic, size) == 0, "bind");
  check(::getsockname(socket_.get(), generic, &size) == 0, "getsockname");
  port_ = ntohs(address.sin_port);
  if (start == Start::listening) listen();
}

void TcpListener::listen() {
  check(::listen(socket_.get(), SOMAXCONN) == 0, "listen");
}

TcpPeer TcpListener::accept() {
  await(socket_, POLLIN);
  platform::FileDescriptor peer(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  check(static_cast<bool>(peer), "accept");
  return TcpPeer(std::move(peer));
}

std::optional<TcpPeer> TcpListener::try_accept() {
  if (!is_ready(socket_, POLLIN, 0)) return std::nullopt;
  return accept();
}

}  // namespace gf::testing

#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <future>
#include <string>
#include <vector>

namespace gf::platform {

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t size = 0;
};

// The TCP addresses of a host, best first; a failed look-up is a std::runtime_error in the future.
//
// A numeric address is answered at once. A name is asked for on a thread that nobody joins, because
// the system's resolver cannot be interrupted: dropping the future never waits for it, and the
// thread ends when the answer comes.
std::future<std::vector<SocketAddress>> look_up(const std::string& host, std::uint16_t port);

}  // namespace gf::platform

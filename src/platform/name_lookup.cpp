/*
 * Resolves a host and port to socket addresses, delivered through a future. One packaged task does
 * the work, run by the caller for a numeric host and on a detached thread for a name. Either way,
 * an exception from the look-up is stored in the future instead of reaching the caller of
 * look_up().
 */
#include "platform/name_lookup.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netdb.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

namespace gf::platform {
namespace {

bool is_numeric(const std::string& host) {
  in6_addr ignored{};
  return ::inet_pton(AF_INET, host.c_str(), &ignored) == 1 ||
         ::inet_pton(AF_INET6, host.c_str(), &ignored) == 1;
}

std::vector<SocketAddress> addresses_of(const std::string& host, std::uint16_t port) {
  // Without the socket type, the list would repeat each address for other kinds of socket.
  const addrinfo hints{.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
  addrinfo* first = nullptr;
  if (const int failure =
          ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &first)) {
    throw std::runtime_error(fmt::format("cannot look up {}: {}", host, ::gai_strerror(failure)));
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(first, ::freeaddrinfo);

  std::vector<SocketAddress> addresses;
  for (const addrinfo* entry = first; entry != nullptr; entry = entry->ai_next) {
    SocketAddress& address = addresses.emplace_back();
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.size = entry->ai_addrlen;
  }
  return addresses;
}

}  // namespace

std::future<std::vector<SocketAddress>> look_up(const std::string& host, std::uint16_t port) {
  // Copies the host, since the thread may outlive the caller's string.
  std::packaged_task<std::vector<SocketAddress>()> task([=] { return addresses_of(host, port); });
  auto answer = task.get_future();
  if (is_numeric(host)) {
    task();
  } else {
    std::thread(std::move(task)).detach();
  }
  return answer;
}

}  // namespace gf::platform

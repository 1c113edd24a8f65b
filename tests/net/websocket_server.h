#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/websocket_peer.h"

namespace gf::testing {

// Serves WebSocket connections on the loopback address, each on a thread of its own, for a client
// in this process or in another.
class WebSocketServer {
 public:
  // Runs after the upgrade; the connection closes when it returns. A std::exception from it means
  // that the client has broken the protocol, and ends the test program.
  using Serve = std::function<void(WebSocketPeer&)>;

  // What becomes of the request to upgrade.
  enum class Upgrade { Accept, Decline, Stall };

  explicit WebSocketServer(Serve serve, const TlsIdentity* tls = nullptr);
  ~WebSocketServer();

  std::uint16_t port() const { return listener_.port(); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port()); }
  std::string url() const { return "ws://" + address(); }

  void set_upgrade(Upgrade upgrade) { upgrade_ = upgrade; }
  // What an upgrade answers as its subprotocol in place of the one offered; "" for none. Without
  // it, it answers the offer.
  void answer_subprotocol(std::optional<std::string> subprotocol);
  int requests() const { return requests_; }
  std::size_t open_connections() const;
  void for_each_peer(const std::function<void(WebSocketPeer&)>& action) const;

 private:
  void accept_connections();
  void run_connection(WebSocketPeer& peer);

  Serve serve_;
  const TlsIdentity* tls_;
  TcpListener listener_;
  std::atomic<Upgrade> upgrade_ = Upgrade::Accept;
  std::atomic<int> requests_ = 0;
  mutable std::mutex mutex_;
  std::optional<std::string> subprotocol_;
  std::set<std::shared_ptr<WebSocketPeer>> peers_;
  std::vector<std::jthread> connection_threads_;
  std::thread acceptor_;
};

}  // namespace gf::testing

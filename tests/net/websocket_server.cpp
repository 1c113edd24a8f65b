/*
 * Accepts connections on one thread and gives each its own thread, which reads the request,
 * answers it as upgrade_ says and then hands the peer to serve_. The mutex guards the peers, the
 * chosen subprotocol and the list of threads as it grows.
 */
#include "net/websocket_server.h"

#include <signal.h>
#include <sys/socket.h>

namespace gf::testing {

// acceptor_ is the last member, so all that its thread uses exists before it starts.
WebSocketServer::WebSocketServer(Serve serve, const TlsIdentity* tls)
    : serve_(std::move(serve)), tls_(tls), acceptor_([this] { accept_connections(); }) {}

WebSocketServer::~WebSocketServer() {
  ::shutdown(listener_.descriptor(), SHUT_RDWR);  // which ends the accept
  // Joining before the hang-up means that no new peer can be missed by it. The connections'
  // threads are joined afterwards, as members are destroyed, while peers_ and the mutex still
  // exist.
  acceptor_.join();
  for_each_peer(&WebSocketPeer::hang_up);
}

std::size_t WebSocketServer::open_connections() const {
  const std::lock_guard lock(mutex_);
  return peers_.size();
}

void WebSocketServer::answer_subprotocol(std::optional<std::string> subprotocol) {
  const std::lock_guard lock(mutex_);
  subprotocol_ = std::move(subprotocol);
}

void WebSocketServer::for_each_peer(const std::function<void(WebSocketPeer&)>& action) const {
  std::unique_lock lock(mutex_);
  // The copied pointers keep the peers alive, and the action may block without holding the lock.
  const auto peers = peers_;
  lock.unlock();
  for (const auto& peer : peers) action(*peer);
}

void WebSocketServer::accept_connections() {
  // OpenSSL writes without MSG_NOSIGNAL. The connections' threads inherit this mask.
  sigset_t broken_pipe;
  sigemptyset(&broken_pipe);
  sigaddset(&broken_pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &broken_pipe, nullptr);

  while (platform::FileDescriptor socket{
      ::accept4(listener_.descriptor(), nullptr, nullptr, SOCK_CLOEXEC)}) {
    auto peer = std::make_shared<WebSocketPeer>(TcpPeer(std::move(socket)), tls_);
    const std::lock_guard lock(mutex_);
    // Inserted before its thread starts, so that the thread's erase finds it.
    peers_.insert(peer);
    connection_threads_.emplace_back([this, peer = std::move(peer)] {
      run_connection(*peer);
      const std::lock_guard leaving(mutex_);
      peers_.erase(peer);
    });
  }
}

void WebSocketServer::run_connection(WebSocketPeer& peer) {
  try {
    peer.read_request();
    const Upgrade upgrade = upgrade_;
    ++requests_;
    // drain() leaves only by throwing Gone, so a stalled request gets no answer.
    if (upgrade == Upgrade::Stall) peer.drain();
    if (upgrade == Upgrade::Decline) {
      peer.write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    std::unique_lock lock(mutex_);
    const std::optional<std::string> subprotocol = subprotocol_;
    lock.unlock();
    peer.accept_request(subprotocol);
    serve_(peer);
  } catch (const WebSocketPeer::Gone&) {
    // The client may leave at any point.
  }
}

}  // namespace gf::testing

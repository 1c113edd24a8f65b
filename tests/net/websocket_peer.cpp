/*
 * Speaks the server's side of a WebSocket connection by hand, over a plain socket or TLS.
 * read_request() must come first, since accept_request() builds its answer from the stored header;
 * after that, frames go through receive() and send(). All reading ends in read_some(), which
 * throws Gone when the connection is over. All writing ends in write(), whose lock keeps the bytes
 * of two callers apart.
 */
#include "net/websocket_peer.h"

#include <fmt/core.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "net/server_crypto.h"

namespace gf::testing {
namespace {

// In a frame's first byte this bit marks the last fragment, and in the second byte a masked
// payload.
constexpr std::uint8_t kHighBit = 0x80;
constexpr std::uint8_t kTwoByteLength = 126;
constexpr std::uint8_t kEightByteLength = 127;
constexpr const char* kNoHeader = "(none)";

// Most significant byte first, so (258, 2) gives the bytes 1 and 2. A size above 8 would shift by
// more than the number has.
std::string big_endian(std::uint64_t number, int size) {
  std::string bytes;
  while (size-- > 0) bytes += static_cast<char>(number >> (8 * size));
  return bytes;
}

// A size of 125 takes one byte, 126 takes the marker 126 and two bytes, and 65536 takes the marker
// 127 and eight. The mask bit stays clear, as a server's frames are unmasked.
std::string length_field(std::size_t size) {
  if (size < kTwoByteLength) return big_endian(size, 1);
  if (size <= 0xffff) return big_endian(kTwoByteLength, 1) + big_endian(size, 2);
  return big_endian(kEightByteLength, 1) + big_endian(size, 8);
}

}  // namespace

WebSocketPeer::WebSocketPeer(TcpPeer socket, const TlsIdentity* tls) : socket_(std::move(socket)) {
  const int on = 1;
  ::setsockopt(socket_.descriptor(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  if (tls == nullptr) return;
  tls_.reset(SSL_new(tls->context()));
  SSL_set_fd(tls_.get(), socket_.descriptor());
  // No handshake happens yet. The first SSL_read or SSL_write performs it, so a client that
  // refuses the certificate appears as Gone in read_request().
  SSL_set_accept_state(tls_.get());
}

// Reads byte by byte so as not to swallow the start of a frame that follows the blank line.
void WebSocketPeer::read_request() {
  while (!request_.ends_with("\r\n\r\n")) request_ += read(1);
}

// The name must match the client's spelling, case included. A header with an empty value gives "",
// not "(none)".
std::string WebSocketPeer::header(std::string_view name) const {
  const std::string label = fmt::format("\r\n{}:", name);
  const std::size_t found = request_.find(label);
  if (found == std::string::npos) return kNoHeader;
  const std::size_t start = request_.find_first_not_of(' ', found + label.size());
  return request_.substr(start, request_.find('\r', start) - start);
}

void WebSocketPeer::accept_request(std::optional<std::string> subprotocol) {
  const std::string proof = server_crypto::encode64(
      server_crypto::sha1(header("Sec-WebSocket-Key") + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
  const std::string offered = header("Sec-WebSocket-Protocol");
  // A given value wins over the offer, even when it is empty. It goes into the response as it
  // stands, so a line break in it starts another header.
  const std::string protocol = subprotocol.value_or(offered == kNoHeader ? "" : offered);
  write(fmt::format(
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: {}\r\n{}\r\n",
      proof, protocol.empty() ? "" : "Sec-WebSocket-Protocol: " + protocol + "\r\n"));
}

WebSocketPeer::Frame WebSocketPeer::receive() {
  const std::uint64_t first = read_number(1);
  const std::uint64_t second = read_number(1);
  if ((first & kHighBit) == 0) throw std::runtime_error("the client has split a message");
  if ((second & kHighBit) == 0) throw std::runtime_error("the client has not masked a frame");

  // Up to 125 this is the size itself; 126 and 127 say that it follows in two or eight bytes. The
  // mask comes after the size, so the order of these reads is fixed.
  std::uint64_t size = second & ~kHighBit;
  if (size >= kTwoByteLength) size = read_number(size == kTwoByteLength ? 2 : 8);
  const std::string mask = read(4);
  std::string payload = read(size);
  const char* key = mask.data();
  char* bytes = payload.data();
  for (std::size_t i = 0; i < size; ++i) bytes[i] ^= key[i % 4];
  return {static_cast<Opcode>(first & ~kHighBit), std::move(payload)};
}

std::string WebSocketPeer::receive(Opcode expected) {
  Frame frame = receive();
  if (frame.opcode != expected) throw std::runtime_error("the client sent the wrong kind of frame");
  return std::move(frame.payload);
}

void WebSocketPeer::drain() {
  std::string buffer(1 << 16, '\0');
  while (true) read_some(buffer.data(), buffer.size());
}

void WebSocketPeer::send(Opcode opcode, std::string_view payload, bool is_last) {
  // A final Binary frame starts with 0x82, an unfinished one with 0x02. The fragments after that
  // go out as More.
  const unsigned first = static_cast<unsigned>(opcode) | (is_last ? kHighBit : 0U);
  write((big_endian(first, 1) + length_field(payload.size())).append(payload));
}

// A client that has gone is noticed by the next read.
void WebSocketPeer::write(std::string_view bytes) {
  const std::lock_guard lock(writing_);
  if (tls_) {
    SSL_write(tls_.get(), bytes.data(), static_cast<int>(bytes.size()));
  } else {
    ::send(socket_.descriptor(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
}

// The descriptor stays open until the peer is destroyed, so a thread that is still reading never
// meets a reused number.
void WebSocketPeer::hang_up() {
  ::shutdown(socket_.descriptor(), SHUT_RDWR);
}

std::size_t WebSocketPeer::read_some(char* buffer, std::size_t size) {
  const ssize_t count = tls_ ? SSL_read(tls_.get(), buffer, static_cast<int>(size))
                             : ::recv(socket_.descriptor(), buffer, size, 0);
  if (count <= 0) throw Gone();
  return static_cast<std::size_t>(count);
}

std::string WebSocketPeer::read(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t filled = 0; filled < size;) filled += read_some(&bytes[filled], size - filled);
  return bytes;
}

std::uint64_t WebSocketPeer::read_number(std::size_t size) {
  std::uint64_t number = 0;
  // The cast stops a byte such as 0xff from being extended to a negative number.
  for (const char byte : read(size)) number = number << 8 | static_cast<std::uint8_t>(byte);
  return number;
}

}  // namespace gf::testing

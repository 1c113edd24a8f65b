#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace gf::platform {

// The client's side of TLS, from bytes to bytes: its owner carries them to and from the network.
// The server's certificate must be trusted by the system and made out to the host. As everywhere in
// OpenSSL, SSL_CERT_FILE and SSL_CERT_DIR name other authorities.
class TlsSession {
 public:
  // The host is a name or a numeric address.
  explicit TlsSession(const std::string& host);
  ~TlsSession();

  // Takes bytes from the server, and answers the plain bytes that they complete.
  std::string feed(std::string_view received);
  // Takes plain bytes, which are held back until the server is verified, and answers all that is
  // ready to go to the server.
  std::string seal(std::string_view plain);

  bool has_ended() const { return ended_; }
  // Empty when the server ended the session in good order.
  const std::string& error() const { return error_; }

 private:
  void note_outcome(int result);

  struct Handles;
  std::unique_ptr<Handles> handles_;
  std::string held_back_;
  bool ended_ = false;
  std::string error_;
};

}  // namespace gf::platform

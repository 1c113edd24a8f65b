#pragma once

#include <openssl/ssl.h>

#include <string>

#include "platform/openssl_handle.h"

namespace gf::testing {

// A new self-signed certificate with its key, ready to serve TLS.
class TlsIdentity {
 public:
  // For example "DNS:localhost" or "IP:127.0.0.1".
  explicit TlsIdentity(const char* subject_alt_name);

  SSL_CTX* context() const { return context_.get(); }
  std::string certificate_pem() const;

 private:
  platform::OpenSslHandle<SSL_CTX, SSL_CTX_free> context_{SSL_CTX_new(TLS_server_method())};
};

}  // namespace gf::testing

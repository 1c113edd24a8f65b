/*
 * Runs the client's side of TLS over two memory buffers, without touching a socket. feed() puts
 * the server's bytes into one and reads out plain text, which also carries the handshake on;
 * seal() encrypts and empties the other. Handshake replies leave only through seal(), so the owner
 * must call it after feed() even with nothing to say. After each step note_outcome() decides
 * whether the session goes on; once ended_ is set, it stays set.
 */
#include "platform/tls_session.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/openssl_handle.h"

namespace gf::platform {
namespace {

constexpr std::size_t kRecordSize = 16 << 10;

void check(bool succeeded) {
  if (!succeeded) throw std::runtime_error("OpenSSL cannot set up a TLS session");
}

// OpenSSL finds an authority in the folder by a hash of its subject, in files whose names end in
// .0 for the first of that hash. An absent folder gives an empty walk.
bool has_indexed_authorities() {
  std::error_code missing;
  for (const auto& entry :
       std::filesystem::directory_iterator(X509_get_default_cert_dir(), missing)) {
    if (entry.path().extension() == ".0") return true;
  }
  return false;
}

// The folder of authorities is read one certificate at a time, on demand. Parsing the bundle of all
// of them takes several frames, so that is left to systems that have nothing else.
void trust_the_system(SSL_CTX* context) {
  const bool needs_bundle =
      std::getenv(X509_get_default_cert_file_env()) != nullptr || !has_indexed_authorities();
  check((needs_bundle ? SSL_CTX_set_default_verify_paths(context)
                      : SSL_CTX_set_default_verify_dir(context)) == 1);
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
}

// An address is matched against the certificate's addresses and sent no server name; anything that
// does not parse as one is taken for a host name.
void expect_host(SSL* connection, const std::string& host) {
  if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection), host.c_str()) == 1) return;
  check(SSL_set1_host(connection, host.c_str()) == 1);
  // Without it the server may pick the wrong certificate, which then fails the check.
  SSL_set_tlsext_host_name(connection, host.c_str());
}

std::string describe_failure(const SSL* connection) {
  const long verdict = SSL_get_verify_result(connection);
  if (verdict != X509_V_OK) {
    return std::string("certificate refused: ") + X509_verify_cert_error_string(verdict);
  }
  const char* reason = ERR_reason_error_string(ERR_peek_error());
  return std::string("TLS failed: ") + (reason != nullptr ? reason : "unknown cause");
}

}  // namespace

struct TlsSession::Handles {
  OpenSslHandle<SSL_CTX, SSL_CTX_free> context{SSL_CTX_new(TLS_client_method())};
  OpenSslHandle<SSL, SSL_free> connection;
};

TlsSession::TlsSession(const std::string& host) : handles_(std::make_unique<Handles>()) {
  SSL_CTX* context = handles_->context.get();
  check(context != nullptr && SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) == 1);
  trust_the_system(context);

  handles_->connection.reset(SSL_new(context));
  SSL* connection = handles_->connection.get();
  check(connection != nullptr);
  SSL_set_bio(connection, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
  // held_back_ may move as it grows, between a write that could not finish and its repeat.
  SSL_set_mode(connection, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  expect_host(connection, host);
  ERR_clear_error();
  // Nothing has arrived yet, so this only leaves the first message for seal() to collect.
  note_outcome(SSL_connect(connection));
}

TlsSession::~TlsSession() = default;

std::string TlsSession::feed(std::string_view received) {
  std::string plain;
  if (ended_) return plain;
  SSL* connection = handles_->connection.get();
  std::size_t count = 0;
  BIO_write_ex(SSL_get_rbio(connection), received.data(), received.size(), &count);

  ERR_clear_error();
  std::array<char, kRecordSize> record;
  while (SSL_read_ex(connection, record.data(), record.size(), &count) == 1) {
    plain.append(record.data(), count);
  }
  // Judges the read that ended the loop, whose result was 0; running out of input is no failure.
  note_outcome(0);
  return plain;
}

std::string TlsSession::seal(std::string_view plain) {
  SSL* connection = handles_->connection.get();
  std::size_t count = 0;
  held_back_ += plain;
  if (!ended_ && !held_back_.empty() && SSL_is_init_finished(connection) == 1) {
    ERR_clear_error();
    note_outcome(SSL_write_ex(connection, held_back_.data(), held_back_.size(), &count));
    held_back_.erase(0, count);
  }

  std::string sealed(BIO_ctrl_pending(SSL_get_wbio(connection)), '\0');
  BIO_read_ex(SSL_get_wbio(connection), sealed.data(), sealed.size(), &count);
  return sealed;
}

// SSL_get_error also looks at the thread's error queue, hence the clearing before each operation
// and after a failure.
void TlsSession::note_outcome(int result) {
  const SSL* connection = handles_->connection.get();
  const int outcome = SSL_get_error(connection, result);
  if (outcome == SSL_ERROR_NONE || outcome == SSL_ERROR_WANT_READ) return;
  ended_ = true;
  if (outcome != SSL_ERROR_ZERO_RETURN) error_ = describe_failure(connection);
  ERR_clear_error();
}

}  // namespace gf::platform

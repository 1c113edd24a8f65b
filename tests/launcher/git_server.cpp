/*
 * Runs one background thread that polls a listening socket and serves one client at a time from a
 * repository on disk. A git connection is handed whole to `git daemon`, while http and https
 * requests are answered here with the output of `git upload-pack`. For https the socket's BIO gets
 * a TLS BIO on top, so the same request loop serves both.
 */
#include "launcher/git_server.h"

#include <fmt/core.h>
#include <openssl/ssl.h>

#include <csignal>
#include <memory>

#include "launcher/game_origin.h"
#include "support/process.h"

namespace gf::testing {
namespace {

using Stream = std::unique_ptr<BIO, decltype(&BIO_free_all)>;

Stream with_tls(Stream plain, const TempDir& keys) {
  const std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_server_method()),
                                                                  SSL_CTX_free);
  SSL_CTX_use_certificate_file(context.get(), (keys / "certificate").c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_use_PrivateKey_file(context.get(), (keys / "key").c_str(), SSL_FILETYPE_PEM);
  // 0 selects the server's side of TLS. The SSL object keeps its own reference to the context, so
  // the local handle may go. The chain takes over `plain`, and BIO_free_all frees both links.
  return {BIO_push(BIO_new_ssl(context.get(), 0), plain.release()), BIO_free_all};
}

// Up to and including `end`; empty when the client leaves first.
std::string read_until(BIO* stream, std::string_view end) {
  std::string text;
  // Reads single bytes so that nothing after `end` is consumed: the body must still be there for
  // read_body.
  for (char next = 0; !text.ends_with(end); text += next) {
    if (BIO_read(stream, &next, 1) != 1) return {};
  }
  return text;
}

std::string read_body(BIO* stream, const std::string& head) {
  constexpr std::string_view kLength = "Content-Length: ";
  // stoul stops at the line's end: "Content-Length: 175\r\n" gives a body of 175 bytes.
  std::string body(std::stoul(head.substr(head.find(kLength) + kLength.size())), '\0');
  for (char& next : body) BIO_read(stream, &next, 1);
  return body;
}

void respond(BIO* stream, std::string_view kind, std::string_view body) {
  const std::string response = fmt::format(
      "HTTP/1.1 200 OK\r\nContent-Type: application/x-git-upload-pack-{}\r\n"
      "Content-Length: {}\r\n\r\n{}",
      kind, body.size(), body);
  BIO_write(stream, response.data(), static_cast<int>(response.size()));
}

}  // namespace

GitServer::GitServer(std::filesystem::path repository, std::string scheme)
    : repository_(std::move(repository)), scheme_(std::move(scheme)) {
  // Writing to a client that has hung up would otherwise end the whole process.
  std::signal(SIGPIPE, SIG_IGN);
  if (scheme_ == "https") {
    run_tool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
              "-nodes", "-subj", "/CN=localhost", "-keyout", folder_ / "key", "-out",
              certificate()});
  }
  // Started last, when the certificate exists. `thread_` is also the last member, so it is stopped
  // and joined before the listener and the folder go. A stop is noticed only between clients.
  thread_ = std::jthread([this](std::stop_token stop) {
    while (!stop.stop_requested()) {
      if (const std::optional<TcpPeer> peer = listener_.try_accept()) {
        scheme_ == "git" ? serve_git(peer->descriptor()) : serve_http(peer->descriptor());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
}

std::string GitServer::url() const {
  return fmt::format("{}://localhost:{}/.git", scheme_, listener_.port());
}

void GitServer::serve_git(int socket) const {
  // A descriptor from dup stays open across exec. bash receives the repository as $0 and the
  // number as $1, so for 7 the daemon's input and output are both descriptor 7.
  const platform::FileDescriptor inherited(::dup(socket));
  Process({"bash", "-c", R"(exec git daemon --inetd --export-all --base-path="$0" <&$1 >&$1)",
           repository_, std::to_string(inherited.get())})
      .wait();
}

void GitServer::serve_http(int socket) const {
  Stream stream(BIO_new_socket(socket, BIO_NOCLOSE), BIO_free_all);
  if (scheme_ == "https") stream = with_tls(std::move(stream), folder_);

  for (std::string head; !(head = read_until(stream.get(), "\r\n\r\n")).empty();) {
    if (head.starts_with("GET")) {
      // The prefix is in git's packet format, where four hex digits count themselves too: 4 + 26
      // characters are 30, or 001e. 0000 ends the section.
      respond(
          stream.get(), "advertisement",
          "001e# service=git-upload-pack\n0000" +
              run_git(repository_, {"upload-pack", "--stateless-rpc", "--advertise-refs", "."}));
    } else {
      folder_.write("request", read_body(stream.get(), head));
      respond(stream.get(), "result",
              run_tool({"sh", "-c", R"(git upload-pack --stateless-rpc "$0" <"$1")", repository_,
                        folder_ / "request"}));
    }
  }
}

}  // namespace gf::testing

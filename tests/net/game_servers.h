// A login server and a gate, written from docs/network.md. To log a game in, in this process or in
// another:
//
//   Gate gate;
//   LoginServer login(gate);   // the game calls GF.net_open(login.url(), ...)
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/websocket_server.h"

namespace gf::testing {

// Checks handshakes as a real gate would, and notes what the client sends.
class Gate {
 public:
  struct Handshake {
    std::string player;  // decoded
    std::string server;
    std::string sub_id;
    int index;
    std::string subprotocol;
  };
  // What it does after reading a handshake with a good signature.
  enum class Mode {
    Record,   // accepts, and notes the messages
    Echo,     // and sends each back too
    Discard,  // accepts, and reads on without decrypting
    Hold,     // does not answer: the test does
  };

  // Lets in whoever holds this secret. The login server calls it.
  void admit(std::string secret);
  std::string secret() const;

  void set_mode(Mode mode) { mode_ = mode; }
  std::vector<Handshake> handshakes() const;  // those with a good signature
  std::vector<std::string> messages() const;  // decrypted

  // To every client.
  void send(std::string_view plain);

  WebSocketServer& server() { return server_; }

 private:
  void serve(WebSocketPeer& peer);
  bool check_handshake(const std::string& text, const std::string& subprotocol);

  mutable std::mutex mutex_;
  std::string secret_;
  int last_index_ = 0;
  std::vector<Handshake> handshakes_;
  std::vector<std::string> messages_;
  std::atomic<Mode> mode_ = Mode::Record;
  WebSocketServer server_{[this](WebSocketPeer& peer) { serve(peer); }};
};

// Lets in every account that proves the secret.
class LoginServer {
 public:
  static constexpr const char* kPlayerId = "10042";
  static constexpr const char* kServerName = "town1";
  static constexpr const char* kSubId = "7";

  struct Token {
    std::string login_type;
    std::string open_id;
    std::string access_token;
    std::string subprotocol;
  };

  explicit LoginServer(Gate& gate, const TlsIdentity* tls = nullptr);

  std::string url() const { return server_.url(); }
  std::vector<Token> tokens() const;

  // From now on its message `number`, 1 to 4, is this text and its last one. Without a text it
  // stays silent there. Number 0 undoes this.
  void deviate_at(int number, std::optional<std::string> text);

  WebSocketServer& server() { return server_; }

 private:
  void serve(WebSocketPeer& peer);
  void say(WebSocketPeer& peer, int number, const std::string& text);
  void note_token(const std::string& text, std::string subprotocol);

  Gate& gate_;
  mutable std::mutex mutex_;
  std::vector<Token> tokens_;
  int deviation_number_ = 0;
  std::optional<std::string> deviation_;
  WebSocketServer server_;
};

}  // namespace gf::testing

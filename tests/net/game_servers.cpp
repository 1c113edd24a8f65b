/*
 * Plays the server's side of a game's login. LoginServer agrees on a secret with the client, has
 * it proved, hands it to the Gate and only then tells the client the gate's address. The Gate
 * checks a handshake signed with that secret, then decrypts and notes the messages that follow. In
 * both classes a mutex guards what tests read or change while clients are being served.
 */
#include "net/game_servers.h"

#include <fmt/core.h>

#include "net/server_crypto.h"

namespace gf::testing {
namespace {

using Opcode = WebSocketPeer::Opcode;
using server_crypto::decode64;
using server_crypto::encode64;

constexpr const char* kSubprotocol = "Sec-WebSocket-Protocol";

// The pieces of `text` around one of each separator, in their order.
std::vector<std::string> split(std::string text, std::string_view separators) {
  // "a@b#c:d:e" with the separators "@#::" gives a, b, c, d and e. The last piece is whatever
  // remains, further separators included.
  std::vector<std::string> pieces;
  for (const char separator : separators) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) throw std::runtime_error("the client sent a malformed text");
    pieces.push_back(text.substr(0, at));
    text.erase(0, at + 1);
  }
  pieces.push_back(text);
  return pieces;
}

}  // namespace

void Gate::admit(std::string secret) {
  const std::lock_guard lock(mutex_);
  secret_ = std::move(secret);
  // Handshake numbers start again with each secret. The handshakes already noted stay, so a test
  // can see those of earlier logins.
  last_index_ = 0;
}

std::string Gate::secret() const {
  const std::lock_guard lock(mutex_);
  return secret_;
}

std::vector<Gate::Handshake> Gate::handshakes() const {
  const std::lock_guard lock(mutex_);
  return handshakes_;
}

std::vector<std::string> Gate::messages() const {
  const std::lock_guard lock(mutex_);
  return messages_;
}

void Gate::send(std::string_view plain) {
  // Encrypted once with the latest secret, so a client still connected with an earlier one cannot
  // read it.
  const std::string message = server_crypto::encrypt(secret(), plain);
  server_.for_each_peer([&](WebSocketPeer& peer) { peer.send(Opcode::Binary, message); });
}

void Gate::serve(WebSocketPeer& peer) {
  const std::string handshake = peer.receive(Opcode::Text);
  // Secret and mode are taken once, after the handshake has arrived: a later admit or set_mode
  // leaves this connection's loop as it is.
  const std::string key = secret();
  const Mode mode = mode_;
  if (!check_handshake(handshake, peer.header(kSubprotocol))) {
    peer.send_text("401 Unauthorized");
    return;
  }
  if (mode != Mode::Hold) peer.send_text("200 OK");
  if (mode == Mode::Discard) peer.drain();

  // Left only by an exception, such as the one from value() when a message does not decrypt.
  while (true) {
    const std::string plain = server_crypto::decrypt(key, peer.receive(Opcode::Binary)).value();
    if (mode == Mode::Echo) peer.send(Opcode::Binary, server_crypto::encrypt(key, plain));
    // Locked only after the echo is sent, so a client may have its echo shortly before messages()
    // shows the message.
    const std::lock_guard lock(mutex_);
    messages_.push_back(plain);
  }
}

bool Gate::check_handshake(const std::string& text, const std::string& subprotocol) {
  // The form is player@server#sub_id:index:signature, with player and signature in base64.
  const std::vector<std::string> fields = split(text, "@#::");
  const int index = std::stoi(fields[3]);
  // The signature covers everything before the last colon, the index included.
  const std::string digest = server_crypto::hash_key(text.substr(0, text.rfind(':')));

  const std::lock_guard lock(mutex_);
  // The index must exceed the last accepted one: after 3, another 3 or a 2 is refused until admit
  // starts the count again. A refused handshake changes nothing.
  if (decode64(fields[4]) != server_crypto::mac64(secret_, digest) || index <= last_index_) {
    return false;
  }
  last_index_ = index;
  handshakes_.push_back({decode64(fields[0]), fields[1], fields[2], index, subprotocol});
  return true;
}

LoginServer::LoginServer(Gate& gate, const TlsIdentity* tls)
    : gate_(gate), server_([this](WebSocketPeer& peer) { serve(peer); }, tls) {}

std::vector<LoginServer::Token> LoginServer::tokens() const {
  const std::lock_guard lock(mutex_);
  return tokens_;
}

void LoginServer::deviate_at(int number, std::optional<std::string> text) {
  const std::lock_guard lock(mutex_);
  deviation_number_ = number;
  deviation_ = std::move(text);
}

void LoginServer::serve(WebSocketPeer& peer) {
  if (peer.receive(Opcode::Text) != "auth") throw std::runtime_error("the client must say auth");
  const std::string challenge = server_crypto::random_bytes(8);
  say(peer, 1, encode64(challenge));

  const auto [public_value, secret] =
      server_crypto::agree_with(decode64(peer.receive(Opcode::Text)));
  say(peer, 2, encode64(public_value));

  // The proof is the challenge signed with the agreed secret, which shows that both sides derived
  // the same one.
  if (decode64(peer.receive(Opcode::Text)) != server_crypto::mac64(secret, challenge)) {
    throw std::runtime_error("the client's proof is wrong");
  }
  say(peer, 3, "go on");

  const std::string token = decode64(peer.receive(Opcode::Text));
  // Must come before message 4, since the client may turn to the gate as soon as it has the
  // address.
  gate_.admit(secret);
  note_token(server_crypto::decrypt(secret, token).value(), peer.header(kSubprotocol));
  say(peer, 4,
      fmt::format("200 {} {} {} {}", encode64(gate_.server().address()), kServerName, kSubId,
                  encode64(kPlayerId)));
  peer.drain();
}

void LoginServer::say(WebSocketPeer& peer, int number, const std::string& text) {
  // The lock covers only the copy. Held through the sending and draining, it would block tokens()
  // and deviate_at() for as long as the client stays.
  std::unique_lock lock(mutex_);
  const bool deviates = number == deviation_number_;
  const std::optional<std::string> said = deviates ? deviation_ : text;
  lock.unlock();
  if (said) peer.send_text(*said);
  if (deviates) peer.drain();
}

void LoginServer::note_token(const std::string& text, std::string subprotocol) {
  // The form is login_type@open_id:access_token, each part in base64.
  const std::vector<std::string> fields = split(text, "@:");
  const std::lock_guard lock(mutex_);
  tokens_.push_back(
      {decode64(fields[0]), decode64(fields[1]), decode64(fields[2]), std::move(subprotocol)});
}

}  // namespace gf::testing

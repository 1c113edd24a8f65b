/*
 * Runs the client's side of a login as a chain of steps, each taking one server message and
 * returning an outcome for the caller to carry out. The challenge is answered with a public value,
 * the server's value yields the shared secret, the go-ahead is met with the encrypted account
 * token, and the last message is read as the result. Each step stores what a later one needs, so
 * they work only in this order.
 */
#include "net/login_handshake.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/base64.h"
#include "platform/key_exchange.h"

namespace gf::net {
namespace {

using platform::from_base64;
using platform::to_base64;

constexpr std::string_view kTimeOut = "408";
constexpr std::size_t kCodeSize = 3;
constexpr int kGranted = 200;

constexpr std::pair<int, std::string_view> kFailureTexts[] = {
    {406, "账号不存在"}, {407, "密码错误"}, {403, "账号锁定中"},
    {510, "系统维护中"}, {500, "系统繁忙"},
};

// The whole prefix has to be a number: "406 x" gives 406, while "4x6" and an empty message give
// nothing.
std::optional<int> read_code(std::string_view message) {
  const std::string_view digits = message.substr(0, kCodeSize);
  const char* end = digits.data() + digits.size();
  int code = 0;
  const auto [stop, failure] = std::from_chars(digits.data(), end, code);
  return failure == std::errc() && stop == end ? std::optional(code) : std::nullopt;
}

// Cuts off the text before the first space and drops that space: "a b" yields "a" and leaves "b".
// Without a space it takes everything and leaves the rest empty.
std::string take_field(std::string_view& fields) {
  const std::string_view field = fields.substr(0, fields.find(' '));
  fields.remove_prefix(std::min(field.size() + 1, fields.size()));
  return std::string(field);
}

login::Outcome read_grant(std::string_view fields) {
  constexpr int kSeparators = 3;
  if (std::ranges::count(fields, ' ') < kSeparators) {
    return login::Broken{"the result lacks some of its four fields"};
  }
  // Each call consumes a field, so these statements have to stay in the order of the message.
  const auto gate_address = from_base64(take_field(fields));
  const std::string server_name = take_field(fields);
  const std::string sub_id = take_field(fields);
  const auto player_id = from_base64(take_field(fields));
  if (!gate_address || !player_id) {
    return login::Broken{"the gate address or the player id is not base64"};
  }
  return login::Granted{*gate_address, server_name, sub_id, *player_id};
}

}  // namespace

login::Outcome login::read_result(std::string_view message) {
  const std::optional<int> code = read_code(message);
  // Skips the code and its separator. A bare "406" leaves an empty text instead of running past
  // the end.
  const std::string_view data = message.substr(std::min(kCodeSize + 1, message.size()));
  if (code == kGranted) return read_grant(data);
  for (const auto& [known, text] : kFailureTexts) {
    // A known code shows its own text in place of the server's.
    if (code == known) return Refused{code, std::string(text)};
  }
  return Refused{code, std::string(data)};
}

login::Outcome LoginHandshake::receive(std::string_view message,
                                       const std::function<Account()>& read_account) {
  // Tested before the step is taken, so a time-out is reported at any stage and leaves the awaited
  // step unchanged.
  if (message == kTimeOut) return login::TimedOut{};
  // Only a step that succeeds names the next, so a login that has gone wrong stays ended.
  switch (std::exchange(awaiting_, Awaiting::Nothing)) {
    case Awaiting::Challenge:
      return answer_challenge(message);
    case Awaiting::ServerValue:
      return prove_secret(message);
    case Awaiting::GoAhead:
      // The text of the go-ahead is not examined. Should reading the account throw, nothing is
      // awaited any more and later messages are ignored.
      return send_token(read_account());
    case Awaiting::Result:
      return login::read_result(message);
    case Awaiting::Nothing:
      break;
  }
  return login::Ignored{};
}

login::Outcome LoginHandshake::answer_challenge(std::string_view message) {
  const std::optional<std::string> challenge = from_base64(message);
  if (!challenge) return login::BadChallenge{};
  // Kept in decoded form, because the next step signs these bytes and not their base64 text.
  challenge_ = *challenge;
  clientkey_ = platform::new_private_key();
  awaiting_ = Awaiting::ServerValue;
  return login::Reply{to_base64(platform::public_value(clientkey_))};
}

login::Outcome LoginHandshake::prove_secret(std::string_view message) {
  const std::optional<std::string> server_value = from_base64(message);
  if (!server_value) return login::Broken{"the server's public value is not base64"};
  const std::optional<std::string> shared = platform::shared_secret(*server_value, clientkey_);
  if (!shared) return login::Broken{"the server's public value is not valid"};
  // Has to exist before the token step, which encrypts with it.
  secret_ = std::make_shared<Secret>(*shared);
  awaiting_ = Awaiting::GoAhead;
  return login::Reply{to_base64(secret_->mac(challenge_))};
}

login::Outcome LoginHandshake::send_token(const Account& account) {
  // Encoding each part keeps "@" and ":" unambiguous: "foo", "bar" and "baz" give
  // "Zm9v@YmFy:YmF6".
  const std::string token =
      fmt::format("{}@{}:{}", to_base64(account.login_type), to_base64(account.open_id),
                  to_base64(account.access_token));
  awaiting_ = Awaiting::Result;
  return login::Reply{to_base64(secret_->encrypt(token))};
}

}  // namespace gf::net

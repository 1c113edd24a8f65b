// The client's side of a login, from message to answer. It knows no socket and no script.
// docs/network.md describes the exchange.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "net/secret.h"

namespace gf::net {

struct Account {
  std::string login_type;
  std::string open_id;
  std::string access_token;
};

// What a message of the login server leads to.
namespace login {

struct Ignored {};
struct Reply {
  std::string text;
};
struct TimedOut {};
struct BadChallenge {};
struct Refused {
  std::optional<int> code;
  std::string text;  // for the player
};
// The server said something that the login cannot go on with.
struct Broken {
  const char* reason;  // for the developer
};
struct Granted {
  std::string gate_address;
  std::string server_name;
  std::string sub_id;
  std::string player_id;
};

using Outcome = std::variant<Ignored, Reply, TimedOut, BadChallenge, Refused, Broken, Granted>;

// The server's fourth message: Granted, Refused or Broken.
Outcome read_result(std::string_view message);

}  // namespace login

class LoginHandshake {
 public:
  static constexpr std::string_view kOpening = "auth";

  // The account is asked for only when the token is due.
  login::Outcome receive(std::string_view message, const std::function<Account()>& read_account);

  // Once the login is granted.
  std::shared_ptr<Secret> secret() const { return secret_; }

 private:
  enum class Awaiting { Challenge, ServerValue, GoAhead, Result, Nothing };

  login::Outcome answer_challenge(std::string_view message);
  login::Outcome prove_secret(std::string_view message);
  login::Outcome send_token(const Account& account);

  Awaiting awaiting_ = Awaiting::Challenge;
  std::string challenge_;
  std::string clientkey_;
  std::shared_ptr<Secret> secret_;
};

}  // namespace gf::net

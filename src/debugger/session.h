// The debugger's connection to its front end: connecting, the handshake and the preparation,
// the front end's messages, which land in the rule set, and the debugger's messages, which the
// frontend builds and the session sends.
#pragma once

#include <map>
#include <string>

#include "debugger/behavior.h"
#include "debugger/frontend.h"
#include "debugger/modem.h"

namespace gf::debugger {

struct SessionConfig {
  std::string id;
  // Query parameters, in the order in which the session path lists them.
  std::vector<std::pair<std::string, std::string>> args;
};

class Session {
 public:
  enum State {
    STATE_INIT = 0,
    STATE_CONNECTING = 1,
    STATE_HANDSHAKING = 2,
    STATE_PREPARING = 3,
    STATE_READY = 4
  };

  Session(SessionConfig config, IOStream stream);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Holds the caller until the handshake and the preparation are over, or the link fails.
  void start();
  void stop();
  void restart();

  State state() const { return state_; }
  bool is_ready() const { return state_ == STATE_READY; }
  std::string path() const;

  void heartbeat() { modem_.send("heartbeat"); }
  // Sends a message record as the op "message".
  void message(const Datum& message) { modem_.send("message", message); }
  void sync(double timeout = 0) { modem_.recv(timeout); }

  const Frontend& frontend() const { return frontend_; }
  Behavior& behavior() { return behavior_; }
  const Behavior& behavior() const { return behavior_; }
  // Option name to option table.
  Datum& storage() { return storage_; }

 private:
  void handle(const Command& command);
  void handle_message(const Datum& message);
  void wait_while(State state);

  SessionConfig config_;
  Modem modem_;
  Behavior behavior_;
  Frontend frontend_;
  State state_ = STATE_INIT;
  Datum storage_ = Datum::object();
};

}  // namespace gf::debugger

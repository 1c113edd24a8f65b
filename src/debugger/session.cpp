/*
 * Drives the link from connecting to ready and hands the front end's messages to the rule set. The
 * connect event sends the handshake, "handshaked" asks for the preparation, and
 * "session.prepareInfo" fills in the first rules and makes the session ready. The waits nest: a
 * handler polls the link while it waits, and the next command is handled inside that poll. A
 * disconnect sets the state back to STATE_INIT, which ends the waits too.
 */
#include "debugger/session.h"

namespace gf::debugger {
namespace {

constexpr double kWaitStep = 0.1;

}  // namespace

Session::Session(SessionConfig config, IOStream stream)
    : config_(std::move(config)), modem_(std::move(stream)) {
  // The listeners hold this session's address, so it must not move while they are in use.
  modem_.on("connect", [this](const Command&) {
    // Set before sending, because send also polls and may already handle the reply. Set
    // afterwards, it would overwrite the newer state and the wait would go on.
    state_ = STATE_HANDSHAKING;
    modem_.send("handshake", path());
    wait_while(STATE_HANDSHAKING);
  });
  modem_.on("disconnect", [this](const Command&) { state_ = STATE_INIT; });
  modem_.on("command", [this](const Command& command) { handle(command); });
  frontend_.on("message", [this](const Datum& record) { message(record); });
}

// The id "a" with x=1 and y=2 gives "/session/a?x=1&y=2"; without arguments the path still ends in
// "?".
std::string Session::path() const {
  std::string query;
  for (const auto& [key, value] : config_.args) {
    if (!query.empty()) query += '&';
    query += key + "=" + value;
  }
  return "/session/" + config_.id + "?" + query;
}

void Session::start() {
  if (state_ != STATE_INIT) return;
  state_ = STATE_CONNECTING;
  modem_.connect();
}

void Session::stop() {
  if (state_ == STATE_INIT) return;
  state_ = STATE_INIT;
  modem_.disconnect();
}

void Session::restart() {
  modem_.disconnect();
  modem_.connect();
}

// Any change of state ends the wait, not just progress, so the caller must look at the state to
// learn how it went.
void Session::wait_while(State state) {
  while (state_ == state) sync(kWaitStep);
}

void Session::handle(const Command& command) {
  if (command.op == "handshaked") {
    state_ = STATE_PREPARING;
    message({{"method", "sessionPrepare"}});
    wait_while(STATE_PREPARING);
  } else if (command.op == "message") {
    handle_message(command.args);
  }
}

void Session::handle_message(const Datum& message) {
  const Datum& method = field(message, "method");
  if (!method.is_string()) return;
  const Datum& params = field(message, "params");
  const auto& name = method.get_ref<const std::string&>();
  if (name == "session.prepareInfo") {
    // Without an object the state stays as it is, so a session in preparation goes on waiting.
    if (!params.is_object()) return;
    behavior_.set_skip_blackboxes(field(params, "blackboxes"));
    behavior_.set_pause_breakpoints(field(params, "breakpoints"));
    state_ = STATE_READY;
  } else if (name == "behavior.executeResume") {
    behavior_.execute_resume();
  } else if (params.is_array()) {
    if (name == "behavior.setSkipBlackBoxes") behavior_.set_skip_blackboxes(params);
    if (name == "behavior.setPauseBreakpoints") behavior_.set_pause_breakpoints(params);
  } else if (params.is_null() || params.is_object()) {
    // A rule of its own, or none to clear it.
    if (name == "behavior.setSkipSituation") behavior_.set_skip_situation(params);
    if (name == "behavior.setPauseTrapper") behavior_.set_pause_trapper(params);
    if (name == "behavior.setPausePace") behavior_.set_pause_pace(params);
  }
  // Tested apart from the chain above, whose last branch also takes objects and would otherwise
  // swallow the queries.
  if (params.is_object()) {
    if (name == "behavior.queryScope") behavior_.query_scope(params);
    if (name == "behavior.queryWatch") behavior_.query_watch(params);
    if (name == "behavior.queryRepl") behavior_.query_repl(params);
  }
}

}  // namespace gf::debugger

// A frame hook looks after all connections, not a sleeping coroutine for each: loading a save
// clears the game's timers, which would leave the sockets unread. Only the game's callbacks run in
// coroutines, so that they may wait, and so that an error in one costs no other message.
#include "net/tcp_connections.h"

#include <utility>

#include "engine/engine.h"
#include "net/tcp_link.h"

namespace gf::net {
namespace {

using script::State;
using script::Table;
using script::Value;

enum class LinkState { Off = 0, Connecting = 1, Connected = 2 };

constexpr script::RegistryKey kStates{"network states"};  // as a list, and by key
constexpr script::RegistryKey kPool{"network coroutines"};

// `unpack` copies all that is left for each message, so it is given little at a time.
constexpr std::size_t kSliceSize = 4 << 10;
// The longest line that the module's line framing takes: as long as the longest frame of its length
// framing. Without a limit, a peer that never sends "\n" would have the client keep all it sends.
constexpr std::size_t kLongestLine = 64 << 10;
// Messages handed over in one frame, of each connection. Each costs a coroutine, and a peer that
// sends a MiB of empty lines would otherwise have a million of them run in one frame; the rest
// wait for the next frames, and the link reads no more until they are taken.
constexpr std::size_t kMostMessagesPerFrame = 1000;

template <typename... Args>
void run_in_coroutine(Value function, const Args&... args) {
  const State state = function.state();
  const Value co = state.require("co");
  co["resume"](co["create"](function, script::nil, script::nil, state.stored_table(kPool)),
               args...);
}

// False once a callback has closed the state, or connected it anew.
bool still_reads(Table st, Value tcp) {
  return st["tcp"] == tcp && st["state"].try_as<int>() == static_cast<int>(LinkState::Connected);
}

bool frames_lines(Table st) {
  return st["unpack"] == st.state().stored(kLineFraming);
}

void cut_off_long_line(Table st) {
  st.state().print(fmt::format(
      "network {}:{}: a line of more than {} bytes came without \"\\n\"; the connection is closed",
      st["ip"].text(), st["port"].text(), kLongestLine));
  close_connection(st);
}

// The module's line framing, done here: given all that is left for each message, as another
// framing is, it would take time and memory that grow with the square of a long line. Here each
// byte is looked at once, and `last` holds only the beginning of a line that has not ended.
std::optional<Value> next_line(Table st, TcpLink& link) {
  const std::string_view unread = link.unread();
  if (unread.empty()) return std::nullopt;
  const std::size_t end = unread.find('\n');
  std::string line = st["last"].as<std::string>().append(unread.substr(0, end));
  link.take(end == std::string_view::npos ? unread.size() : end + 1);
  if (line.size() > kLongestLine) {
    cut_off_long_line(st);
    return std::nullopt;
  }
  if (end == std::string_view::npos) {
    st.set("last", line);
    return std::nullopt;
  }
  st.set("last", "");
  return st.state().value(line);
}

// What `unpack` cuts off `last`, which is fed a slice at a time until it does.
std::optional<Value> next_message(Table st, TcpLink& link) {
  while (true) {
    const script::Values cut = st["unpack"].call_for_all(st["last"]);
    if (cut[0]) {
      st.set("last", cut[1]);
      return cut[0];
    }
    const std::string_view slice = link.unread().substr(0, kSliceSize);
    if (slice.empty()) return std::nullopt;
    link.take(slice.size());
    st.set("last", st["last"].as<std::string>().append(slice));
  }
}

// Each message's framing is the one that the handler of the one before left in place.
void hand_over_messages(Table st, Value tcp, TcpLink& link) {
  if (link.unread().empty() && !std::exchange(link.cut_short, false)) return;
  for (std::size_t handed = 0;; ++handed) {
    const script::Scope scope(st.state());
    if (!still_reads(st, tcp)) return;
    if (handed == kMostMessagesPerFrame) {
      link.cut_short = true;
      return;
    }
    const std::optional<Value> message =
        frames_lines(st) ? next_line(st, link) : next_message(st, link);
    if (!message) return;
    run_in_coroutine(st["recv"], st, *message);
  }
}

void advance_connection(Table st, std::int64_t game_time) {
  using Event = TcpLink::Event;
  const Value tcp = st["tcp"];
  TcpLink* link = tcp.object<TcpLink>();
  if (link == nullptr) return;

  const Event event = link->advance(game_time);
  hand_over_messages(st, tcp, *link);
  if (event == Event::Connected) {
    st.set("state", LinkState::Connected);
    st.state().print("connected!!!");
    if (const Value on_connected = tcp.user_value()) run_in_coroutine(on_connected);
  } else if (event == Event::TimedOut) {
    st.state().print("connect failed !!!!");
  } else if (event == Event::Closed && still_reads(st, tcp)) {
    close_connection(st);
  }
}

}  // namespace

Table connection_state(Table module, const std::string& ip, std::uint16_t port) {
  const State state = module.state();
  const Table states = state.stored_table(kStates);
  const std::string key = fmt::format("{}:{}", ip, port);
  if (const Value known = states[key]) return known.as<Table>();

  const Table st = state.table();
  st.set("ip", ip);
  st.set("port", port);
  st.set("session", 0);
  st.set("cb", state.table());
  st.set("unpack", module["unpack_package"]);
  st.set("recv", module["recv"]);
  states.set(key, st);
  states.append(st);
  return st;
}

void start_connecting(Table st, std::optional<script::Function> on_connected) {
  const State state = st.state();
  close_connection(st);
  const Value tcp = state.make_object<TcpLink>(state.table(), st["ip"].as<std::string>(),
                                               st["port"].as<std::uint16_t>());
  tcp.set_user_value(state.value(on_connected));
  st.set("tcp", tcp);
  st.set("state", LinkState::Connecting);
}

void close_connection(Table st) {
  if (TcpLink* link = st["tcp"].object<TcpLink>()) link->close();
  st.set("last", "");
  st.set("state", LinkState::Off);
}

void send_bytes(Table st, std::string_view bytes) {
  TcpLink* link = st["tcp"].object<TcpLink>();
  if (link == nullptr) script::fail("not a connection state of the module 'network'");
  constexpr int kSentSize = 0;  // a send either fails or is finished later
  if (const auto failure = link->send(bytes)) st.state().print(*failure, bytes.size(), kSentSize);
}

void advance_connections(State state) {
  const std::int64_t game_time = engine::Engine::of(state).clock().game_time();
  for (const Value st : state.stored_table(kStates).elements()) {
    advance_connection(st.as<Table>(), game_time);
  }
}

}  // namespace gf::net

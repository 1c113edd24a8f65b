// A worker coroutine starts the command at the head of the queue and waits. The pump passes the git
// client's progress to that command's callback, which calls cmd_end when it sees the command end.
#include "launcher/git_queue.h"

#include "core/framework.h"
#include "launcher/git_client_module.h"

namespace gf::launcher {
namespace {

using script::Coroutine;
using script::State;
using script::Table;
using script::Value;
using script::Values;

// The queue, its worker and the current callback are kept in the script state, not in C++
// variables, so they end with that state.
constexpr script::RegistryKey kQueue{"cmd_queue"};
constexpr script::RegistryKey kWorker{"cmd_coro"};
constexpr script::RegistryKey kCallback{"git_cb"};

// In the order of add_cmd's arguments.
constexpr const char* kFields[] = {"path", "cb", "cmd", "param_1", "param_2", "repo", "branch"};

Table queue(State state) {
  return state.stored(kQueue).as<Table>();
}

Value client(State state) {
  return state.require(kGitClientModule);
}

// All the fields must match, the callback included: the same git command with another callback is
// a different command.
bool has_fields(Value command, Values fields) {
  int position = 0;
  for (const char* field : kFields) {
    if (command[field] != fields[position++]) return false;
  }
  return true;
}

bool is_in_queue(State state, Values fields) {
  for (const Value command : queue(state).elements()) {
    if (has_fields(command, fields)) return true;
  }
  return false;
}

void start_command(State state, Value command) {
  state.print(fmt::format("--== execute cmd {}\t total cmd count {}", command["cmd"].text(),
                          queue(state).size()));
  // Stored before the client starts, so that pump passes the news to this command's callback and
  // not to the one before. It stays stored after the command ends; update ignores it while the
  // client is idle.
  state.store(kCallback, command["cb"]);

  const Values arguments =
      state.values(command["path"], command["cmd"], command["param_1"], command["param_2"]);
  // Leaves out nils at the end. With param_1 "origin" and no param_2 the count is 3; without
  // param_1 it is 2, whatever param_2 holds.
  const int count = arguments[2].is_nil() ? 2 : arguments[3].is_nil() ? 3 : 4;
  client(state)["start"](arguments.first(count));
}

script::Results run_worker(State state) {
  // The head stays in the queue while it runs, and end_command removes it. An empty queue has nil
  // here, and nothing starts.
  if (const Value head = queue(state)[1]) start_command(state, head);
  state.print("--== co idle");
  // Names the function to go on with after the yield, so the next resume looks at the head of the
  // queue again.
  return state.then("GF.proc_cmd").yield();
}

void resume_worker(State state) {
  const Coroutine worker = state.stored(kWorker).as<Coroutine>();
  // A worker that is already running, or is dead, cannot be resumed.
  if (worker.status() != "suspended") return;
  const Coroutine::Resumed resumed = worker.resume();
  if (resumed.ok) return;
  state.print("--== co error", resumed.values[0]);
  core::framework(state)["errorLog"]("git command error", resumed.values[0]);
}

void add_command(State state, Values fields) {
  const Table gf = core::framework(state);
  // Looked up in the framework's table, as proc_cmd is below, so a script that replaces either
  // function is obeyed.
  if (gf["is_in_queue"](fields)) return;

  const Table command = state.table();
  int position = 0;
  for (const char* field : kFields) command.set(field, fields[position++]);
  queue(state).append(command);

  const auto worker = state.stored(kWorker).try_as<Coroutine>();
  // The first command finds no worker, makes one and resumes it. A second one added meanwhile
  // makes the queue two long and just waits for end_command. A suspended worker with only the new
  // command in the queue is resumed.
  if (!worker || worker->status() == "dead") {
    state.print(worker ? "--== restart co" : "--== init co");
    state.store(kWorker, state.coroutine(gf["proc_cmd"].as<script::Function>()));
  } else if (worker->status() == "running" || queue(state).size() > 1) {
    return state.print("--== cmd idle");
  }
  resume_worker(state);
}

void end_command(State state) {
  state.print("--== cmd end");
  const Table commands = queue(state);
  // Call this once for each command: after the resume below the head is the next command, already
  // started, and a second call would drop it.
  if (!commands.empty()) commands.remove(1);
  if (commands.empty()) return state.print("--== cmd queue clear");
  state.print("--== next cmd");
  resume_worker(state);
}

void pump(State state) {
  const Value callback = state.stored(kCallback);
  if (!callback.is_function()) return;
  // `require` remembers a load that gave no module as a boolean.
  const Value loaded = state.globals()["package"]["loaded"];
  // With the entry cleared, client() loads the module anew instead of getting the boolean back.
  if (loaded[kGitClientModule].is_boolean()) loaded.set(kGitClientModule, script::nil);
  client(state)["update"](callback);
}

}  // namespace

void open_git_queue(State state) {
  state.store(kQueue, state.table());
  const script::Library gf = core::exports(state);
  gf.define("add_cmd", add_command);
  gf.define("cmd_end", end_command);
  gf.define("is_in_queue", is_in_queue);
  gf.define("get_executing_cmd", [](State in) { return queue(in)[1]; });
  gf.define("get_git_state", [](State in) { return client(in)["state"](); });
  gf.define("proc_cmd", run_worker);
  core::add_frame_hook(state, "gfgit.pump", pump);
}

}  // namespace gf::launcher

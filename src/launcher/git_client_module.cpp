/*
 * Gives scripts a table of functions over the git client kept with their state: start hands it a
 * command, and update must then be called again and again to fetch its news.
 */
#include "launcher/git_client_module.h"

#include "engine/engine.h"
#include "platform/git/client.h"

namespace gf::launcher {
namespace {

using platform::git::Client;
using script::State;

void start(State state, std::string folder, std::string name, std::optional<std::string> remote,
           std::optional<std::string> branch) {
  // A script's string may hold a zero byte, but a system path ends at the first one.
  if (folder.find('\0') != std::string::npos) script::fail("a path cannot hold a zero byte");
  platform::git::Command command{.folder = std::move(folder), .name = std::move(name)};
  if (remote) command.remote = *std::move(remote);
  if (branch) command.branch = *std::move(branch);
  command.own_folders = state.instance<OwnFolders>().names;
  state.instance<Client>().start(std::move(command));
}

void update(State state, script::Function callback) {
  Client& client = state.instance<Client>();
  // An idle client is not polled, so the callback is called only for news of a command under way.
  if (!client.busy()) return;
  const auto news = client.poll(engine::Engine::of(state).clock().wall_seconds());
  if (news) callback(*news);
}

}  // namespace

script::Table open_git_client(State state) {
  const script::Library client(state.table(), kGitClientModule);
  client.define("start", start);
  client.define("update", update);
  client.define("state", [](State in) { return in.instance<Client>().busy() ? "busy" : "idle"; });
  return client.table();
}

}  // namespace gf::launcher

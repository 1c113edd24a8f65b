/*
 * Leaves the game by restarting the engine, with arguments that depend on the platform. The same
 * exit is registered as a named function, so that script code can hold on to it; define_leaving
 * has to run before leave_function can find it.
 */
#include "net/leaving.h"

#include <algorithm>

#include "core/framework.h"
#include "engine/settings.h"

namespace gf::net {
namespace {

using core::framework;
using script::State;

constexpr std::string_view kLauncherName = "loader";
constexpr const char* kLeave = "gfclient.leave";

// On a device each project has a write path named after it, and the game lies in the launcher's.
std::string folder_on_device(std::string path, const std::string& game) {
  std::ranges::replace(path, '\\', '/');
  std::size_t at = 0;
  // Searching resumes after the inserted name, or a game called "load" would be found in "loader"
  // without end. An empty name would match everywhere. For "mygame", "/data/mygame/" becomes
  // "/data/loader/mygame".
  while (!game.empty() && (at = path.find(game, at)) != std::string::npos) {
    path.replace(at, game.size(), kLauncherName);
    at += kLauncherName.size();
  }
  return path + game;
}

void net_close(State state) {
  const script::Table gf = framework(state);
  const std::string game = engine::game_name(state);
  if (gf["GetOS"]() == engine::kDesktop) {
    gf["Restart"]("project/" + game);
  } else {
    gf["Restart"](game, folder_on_device(gf["WritePath"]("").as<std::string>(), game));
  }
}

script::Results close_after_time_out(State state) {
  const script::Table gf = framework(state);
  state.print("reconnect time out, back to login opration");
  gf["SetCanSave"](false);
  return state.then(kLeave).call(gf["call"], "系统_退出战斗速度还原");
}

}  // namespace

void define_leaving(const script::Library& gf) {
  gf.define("net_close", net_close);
  gf.define("coon_timeout_close", close_after_time_out);
  // GF.net_close is looked up when the function runs, not when it is registered.
  gf.table().state().named_function(kLeave, [](State state) { framework(state)["net_close"](); });
}

script::Value leave_function(State state) {
  return state.named_functions()[kLeave];
}

}  // namespace gf::net

// Frames, time, restarts, other projects, and what kind of build this is.
#include "engine/bindings.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace gf::engine {
namespace {

using script::State;
using script::Value;

// Only passes the request on; the script that called it keeps running until the host acts at the
// end of the frame.
void restart(State state, std::optional<std::string> project, std::optional<std::string> folder) {
  Engine::of(state).host().request_restart(std::move(project), std::move(folder));
}

std::optional<std::string> call_project(State state, Value id, std::string_view function,
                                        std::optional<std::string_view> text) {
  const Value projects = setting(state, "projects");
  // A missing table, a missing row and a row that is not a string all end in the same error below.
  const auto folder = projects.is_table() ? projects[id].try_as<std::string>() : std::nullopt;
  if (!folder) script::fail("`projects` of the module 'settings' has no project {}", id.text());
  Engine& engine = Engine::of(state);
  // The row is taken relative to this project's folder: "/p" and "other" give "/p/other". An
  // absolute row would replace the folder altogether.
  return engine.host().call_project(engine.folders().project / *folder, function,
                                    text.value_or(""));
}

// The setting is looked up at each call, not when the function is defined. Only nil gives way to
// the fallback, so a setting of false is returned as it is. The function keeps the pointer `name`,
// not a copy of the text, so pass a string literal.
auto setting_or(const char* name, int fallback) {
  return [=](State state) {
    const Value value = setting(state, name);
    return value.is_nil() ? state.value(fallback) : value;
  };
}

}  // namespace

void define_host_functions(const script::Library& engine) {
  engine.define("SetMainloop", [](State state, script::Function entry) {
    // A later call replaces the earlier entry.
    Engine::of(state).set_frame_entry(entry);
  });
  engine.define("GetGameTime", [](State state) { return Engine::of(state).clock().game_time(); });
  engine.define("Restart", restart);
  engine.define("RSCall", call_project);
  engine.define("GetOS", setting_or("os", kDesktop));
  engine.define("gameMode", setting_or("game_mode", 0));
  engine.define("getGameVersion", setting_or("game_version", 1));
  engine.table().set("cacheGlobalData", engine.table().state().table());
}

}  // namespace gf::engine

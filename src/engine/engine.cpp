#include "engine/engine.h"

#include "engine/bindings.h"
#include "engine/resources.h"
#include "script/modules.h"

namespace gf::engine {
namespace {

struct Attached {
  explicit Attached(Engine& attached) : engine(attached) {}
  Engine& engine;
};

script::Table open_engine(script::State state) {
  const script::Library engine(state.table(), "engine");
  define_host_functions(engine);
  define_file_functions(engine);
  define_random_functions(engine);
  define_conversions(engine);
  define_project_lookups(engine);
  return engine.table();
}

}  // namespace

Engine::Engine(Folders folders, HostServices& host)
    : folders_(std::move(folders)),
      host_(host),
      random_(static_cast<std::uint64_t>(host.clock().wall_seconds())) {}

void Engine::attach(script::State state) {
  state.emplace_instance<Attached>(*this);
  script::add_module(state, "engine", open_engine);
  publish_resource_tables(state.table());  // until the framework adds the project's own folders
}

Engine& Engine::of(script::State state) {
  return state.instance<Attached>().engine;
}

void Engine::run_frame(script::State state) {
  if (frame_entry_) run_hook(state, [&] { frame_entry_.get(state)(clock().game_time()); });
}

void Engine::run_hook(script::State state, const std::function<void()>& hook) {
  try {
    state.protect(hook);
  } catch (const script::Error& error) {
    host_.report_error(error.what());
  }
}

}  // namespace gf::engine

/*
 * Ties a project's script VM to the engine's state and runs its frames. attach() comes first: it
 * creates the Media, whose files are located through the VM, and stores the engine in the VM,
 * where of() finds it again. After that run_frame() carries input, script code and layout through
 * one frame, and run_hook() keeps a script error from ending it.
 */
#include "engine/engine.h"

#include "engine/bindings.h"
#include "engine/media/media.h"
#include "engine/nodes/frame_steps.h"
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
  define_media_functions(engine);
  define_random_functions(engine);
  define_conversions(engine);
  define_project_lookups(engine);
  define_stage_functions(engine);
  define_view_functions(engine);
  define_pointer_functions(engine);
  return engine.table();
}

// The lookup runs script code, hence protect(); the path leaves the protected call through the
// captured variable.
AssetFiles::Locator locate_through(script::State main_thread) {
  return [main_thread](ResourceId id) {
    std::optional<std::filesystem::path> path;
    main_thread.protect([&] { path = resource_path(main_thread, id); });
    return path;
  };
}

}  // namespace

Engine::Engine(Folders folders, HostServices& host)
    : folders_(std::move(folders)),
      host_(host),
      random_(static_cast<std::uint64_t>(host.clock().wall_seconds())) {}

// Defined here because the header only declares Media, and destroying its unique_ptr needs the
// whole type.
Engine::~Engine() = default;

void Engine::attach(script::State state) {
  media_ = std::make_unique<Media>(locate_through(state), folders_.project);
  state.emplace_instance<Attached>(*this);
  script::add_module(state, "engine", open_engine);
  publish_resource_tables(state.table());  // until the framework adds the project's own folders
}

Engine& Engine::of(script::State state) {
  return state.instance<Attached>().engine;
}

void Engine::print_complaints(script::State state) {
  // The list is emptied before printing starts, so a complaint made meanwhile waits for the next
  // call. Each one has its own hook: if one print fails, the rest still appear.
  for (const std::string& complaint : media_->files.take_complaints()) {
    run_hook(state, [&] { state.print("Warning: " + complaint); });
  }
}

void Engine::run_frame(script::State state) {
  deliver_pointer_input(state);
  // Follows the pointer input, so that the keyboard goes by a press of this same frame.
  keyboard_.dispatch(pointer_.last_pressed());
  // Empty until a script has called SetMainloop.
  if (frame_entry_) run_hook(state, [&] { frame_entry_.get(state)(clock().game_time()); });
  update_components(state);
  advance_animations(state);
  lay_out_stage(state);
}

void Engine::run_hook(script::State state, const std::function<void()>& hook) {
  try {
    state.protect(hook);
  } catch (const script::Error& error) {
    host_.report_error(error.what());
  }
}

}  // namespace gf::engine

// No file stays open between calls, and a frame's duration is appended as one whole line. So what
// has been measured survives a crash, and no order of beginProfile and endProfile tears a line.
#include "profile/frame_profiler.h"

#include <fstream>
#include <limits>

#include "core/framework.h"
#include "engine/engine.h"
#include "profile/dump.h"
#include "profile/frame_measurement.h"
#include "profile/output.h"

namespace gf::profile {
namespace {

namespace fs = std::filesystem;
using script::State;
using script::Table;

// The settings are kept under this key, out of the scripts' reach except through the checking
// view.
constexpr script::RegistryKey kSettings{"settings of the frame profiler"};

// What `begin_frame` leaves for `end_frame`. All paths are settled at the beginning, so a session
// begun in between does not redirect a frame under way.
struct ProfiledFrame {
  std::string index;
  fs::path file;
  fs::path duration_file;
  std::unique_ptr<FrameMeasurement> measurement;
  double start_clock;
};

// One instance per script state, shared by the session calls and the frame calls.
struct Profiling {
  std::string session_folder;  // empty until the first session
  fs::path duration_file;
  // Empty between frames.
  std::optional<ProfiledFrame> frame;
};

// Fails if the stored value does not have type T, which is why `set_setting` checks types first.
template <typename T>
T module_setting(State state, const char* name) {
  return state.stored(kSettings)[name].as<T>();
}

double processor_seconds(State state) {
  return engine::Engine::of(state).clock().processor_seconds();
}

void set_profiling(State state, bool on) {
  core::framework(state).set("_isProfiling", on);
}

bool file_exists(State state, std::string_view path) {
  // An empty path would otherwise resolve to the working folder itself.
  return !path.empty() && std::ifstream(work_path(state, path), std::ios::binary).is_open();
}

// A failure shows when something is written there.
void make_folder_if_missing(State state, std::string_view path) {
  // With an error code, create_directories reports a failure there instead of throwing.
  std::error_code ignored;
  if (!file_exists(state, path)) fs::create_directories(work_path(state, path), ignored);
}

void begin_profile(State state) {
  const Table gf = core::framework(state);
  auto& profiling = state.instance<Profiling>();
  // The setting is joined as plain text, so it needs its own closing slash: "profile/" gives
  // "profile/2024-03-09_181502/".
  const std::string folder =
      module_setting<std::string>(state, "PROFLIE_FOLDER") + time_stamp(state) + "/";
  profiling.session_folder = folder;
  make_folder_if_missing(state, folder);
  state.print("GF.api.beginProfile");

  // The first write that fails ends the block, and profiling is then switched off rather than on.
  const bool is_ready = try_output(state, [&] {
    write_output(work_path(state, folder + "config.txt"), gf["PROFILE_MODE"].text());
    const std::string duration_file = folder + "duration.csv";
    state.print("save duration data to file:", duration_file);
    // If profiling is already on, durations go on into the file of the earlier session, which is
    // not emptied. Leaving here still counts as success.
    if (gf["_isProfiling"]) return;
    profiling.duration_file = work_path(state, duration_file);
    // Writing nothing creates the file or empties it, so an unwritable place shows now and not at
    // the first frame.
    write_output(profiling.duration_file, "");
  });
  set_profiling(state, is_ready);
}

void end_profile(State state) {
  state.print("GF.api.endProfile");
  set_profiling(state, false);
}

void begin_frame(State state, script::Value index) {
  auto& profiling = state.instance<Profiling>();
  // The path stays empty until a `begin_profile` has written its config file. Without it there is
  // nowhere to append durations.
  if (profiling.duration_file.empty()) {
    state.print("[Error] profiling stopped: it was not started with beginProfile");
    return set_profiling(state, false);
  }
  // For index 12 this gives "profile/2024-03-09_181502/callgrind.lua12", to which the
  // measurement's extension is added below, such as ".csv".
  const std::string name =
      fmt::format("{}{}{}", profiling.session_folder,
                  module_setting<std::string>(state, "PROFILE_FILE_NAME"), index.text());
  // Mode and pace are read anew for each frame, so a change takes effect at the next one.
  auto measurement =
      FrameMeasurement::start(state, core::framework(state)["PROFILE_MODE"].text(),
                              {module_setting<int>(state, "HOT_FUNC_SAMPLE_COUNT"),
                               module_setting<int>(state, "HOT_FUNC_SAMPLE_INTERVAL")});
  // A braced list is evaluated from left to right. The extension is asked for before the
  // measurement is moved away, and the clock is read last, so the setup does not count towards the
  // duration.
  profiling.frame = {std::string(index.text()),
                     work_path(state, name) += measurement->file_extension(),
                     profiling.duration_file, std::move(measurement), processor_seconds(state)};
}

// A frame ends in the mode in which it began.
void end_frame(State state) {
  // Read before anything else, so that making the report does not count towards the duration.
  const double end_clock = processor_seconds(state);
  // Taking the frame out first means that a second call finds none and returns, even if finishing
  // this one fails.
  auto frame = std::exchange(state.instance<Profiling>().frame, std::nullopt);
  if (!frame) return;
  // The measurement is moved into a temporary that is destroyed at the end of this statement,
  // before the files are written.
  const std::string contents = std::exchange(frame->measurement, nullptr)->finish(state);

  // The duration comes first, as a line such as "12,0.016700". If it cannot be appended, the
  // frame's own file is not written either.
  const bool written = try_output(state, [&] {
    append_output(frame->duration_file,
                  fmt::format("{},{:.6f}\n", frame->index, end_clock - frame->start_clock));
    write_output(frame->file, contents);
  });
  if (!written) set_profiling(state, false);
}

Table default_settings(State state) {
  const Table settings = state.table();
  settings.set("PROFLIE_FOLDER", "profile/");
  settings.set("PROFILE_FILE_NAME", "callgrind.lua");
  settings.set("HOT_FUNC_SAMPLE_COUNT", 1000);
  settings.set("HOT_FUNC_SAMPLE_INTERVAL", 10);
  return settings;
}

// A setting is read at every profiled frame, before the frame hooks: one that cannot be read
// would stop them for good. So it is refused where it is set.
void set_setting(State state, Table /*shown*/, std::string_view name, script::Value value) {
  // The stored table is changed, not the view that the script wrote to.
  const Table settings = state.stored(kSettings).as<Table>();
  const bool is_count = name == "HOT_FUNC_SAMPLE_COUNT";
  if (is_count || name == "HOT_FUNC_SAMPLE_INTERVAL") {
    const auto whole = value.try_as<int>();
    // A sample count must be at least 1, while an interval of 0 is accepted. Nil is no whole
    // number, so these settings cannot be removed.
    if (!whole || *whole < (is_count ? 1 : 0)) {
      script::fail("the frame profiler's {} must be a whole number from {} to {}, not {}", name,
                   is_count ? 1 : 0, std::numeric_limits<int>::max(),
                   script::describe_briefly(value));
    }
  } else if (settings.raw(name) && !value.is_string()) {
    // Reached for a name that already holds a value. A name that is new to the table passes
    // unchecked.
    script::fail("the frame profiler's {} must be a text, not {}", name,
                 script::describe_briefly(value));
  }
  // The view itself stays empty. If the key were set there, later writes to it would no longer run
  // `__newindex`, and the check would be skipped.
  settings.raw_set(name, value);
}

// What `require "gfengineprofile"` answers: a view of the settings that checks what is written.
Table settings_view(State state, Table settings) {
  const script::Library hooks(state.table(), "gfengineprofile");
  hooks.table().raw_set("__index", settings);
  hooks.define("__newindex", set_setting);
  // A plain traversal of the view would find nothing, so the loop is given the stored table.
  hooks.define("__pairs", [](State in, Table /*shown*/) {
    return in.results(in.globals()["next"], in.stored(kSettings), script::nil);
  });
  const Table view = state.table();
  view.set_metatable(hooks.table());
  return view;
}

}  // namespace

// The settings are stored before anything else, because making the output folder below already
// reads one of them.
Table open_frame_profiler(State state) {
  const Table settings = default_settings(state);
  state.store(kSettings, settings);

  const script::Library gf = core::exports(state);
  gf.table().set("PROFILE_MODE", "HOT_FUNC");
  set_profiling(state, false);
  gf.define("beginProfileBinary", begin_frame);
  gf.define("endProfileBinary", end_frame);
  gf.define("dump", dump);

  const script::Library api(gf.table().subtable("api"), "GF.api");
  api.define("beginProfile", begin_profile);
  api.define("endProfile", end_profile);

  const script::Library globals(state.globals(), "_G");
  globals.define("file_exists", file_exists);
  globals.define("file_isExistOrCreate", make_folder_if_missing);

  make_folder_if_missing(state, module_setting<std::string>(state, "PROFLIE_FOLDER"));
  return settings_view(state, settings);
}

}  // namespace gf::profile

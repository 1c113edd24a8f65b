// The device's own settings: one JSON object, rewritten whole at every change.
#include "core/framework.h"
#include "save/bindings.h"
#include "save/files.h"
#include "script/json.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// Nil until the file has been read.
constexpr script::RegistryKey kConfiguration{"configuration"};

Value file_path(Table gf) {
  gf["MakeDirIfNotExist"]("save/");
  gf["MakeDirIfNotExist"]("save/config");
  return gf.state().value(fmt::format("{}config.json", gf["WritePath"]("save/config/").text()));
}

Table read_file(Value path) {
  const State state = path.state();
  const auto text = given_bytes(framework(state)["LoadFile"](path));
  if (!text) return state.table();
  const Decoded decoded =
      try_decoding(state, [&] { return script::decode_json(state, *text).as<Table>(); });
  if (decoded.table) return decoded.table.as<Table>();
  set_aside(path, decoded.failure);
  return state.table();
}

struct FolderInTheWay {
  bool is_told = false;
};

// A folder in the file's place is no damage that renaming would cure: it may hold anything. The
// settings then last only for the run, which is said once.
bool is_blocked(Value path) {
  if (!is_folder(path)) return false;
  const State state = path.state();
  if (!std::exchange(state.instance<FolderInTheWay>().is_told, true)) {
    framework(state)["errorLog"](fmt::format(
        "{} is a folder: the settings start from the defaults and are not kept", path.text()));
  }
  return true;
}

void write_file(Value path) {
  const State state = path.state();
  if (is_blocked(path)) return;
  framework(state)["WriteFile"](path, script::encode_json(state.stored(kConfiguration)));
}

struct UnwrittenAtStart {
  bool is_told = false;
};

// The write at the start only makes sure that the file is there. When it fails (a full disk, a file
// in the folder's place), the game still starts, with the settings kept for the run; only a change
// that fails to be kept is an error for its caller.
void write_back(Value path) {
  const State state = path.state();
  try {
    state.protect([&] { write_file(path); });
  } catch (const script::Error& error) {
    if (std::exchange(state.instance<UnwrittenAtStart>().is_told, true)) return;
    framework(state)["errorLog"](
        fmt::format("{} cannot be written, and the game starts with the settings that it held: {}",
                    path.text(), script::without_traceback(error.what())));
  }
}

void initialise(State state) {
  const Value path = file_path(framework(state));
  state.store(kConfiguration, read_file(path));
  write_back(path);
}

void set(State state, Value key, Value value) {
  // What JSON cannot hold is refused here, or it would spoil every later write.
  const Table change = state.table();
  change.raw_set(key, value);
  script::encode_json(change);

  const Value path = file_path(framework(state));
  if (!state.stored(kConfiguration)) state.store(kConfiguration, read_file(path));
  state.stored(kConfiguration).set(key, value);
  write_file(path);
}

Value get(State state, Value key) {
  const Value configuration = state.stored(kConfiguration);
  return configuration ? configuration[key] : configuration;
}

}  // namespace

void define_configuration(const script::Library& gf) {
  gf.define("Init_GlobalConfig", initialise);
  gf.define("SetConfig", set);
  gf.define("GetConfig", get);
}

}  // namespace gf::save

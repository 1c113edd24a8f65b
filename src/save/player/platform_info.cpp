#include "save/player/platform_info.h"

#include "core/framework.h"
#include "save/files.h"
#include "save/player/save_info.h"

namespace gf::save {
namespace {

using core::framework;
using script::nil;
using script::State;
using script::Table;
using script::Value;

constexpr script::RegistryKey kPlatformInfo{"platform information"};

Value file_path(State state, Layout layout) {
  return framework(state)["GetPlayerInfoPath"](layout == Layout::Slots ? "globalInfo"
                                                                       : "globalData");
}

Value file_bytes(State state, Layout layout) {
  return framework(state)["LoadFile"](file_path(state, layout));
}

bool wants_local_file(Value buffer, Layout layout) {
  if (layout == Layout::Slots) return !buffer;
  return !given_bytes(buffer) && buffer.state().globals()["SERVER_EVENT_SYNC"].is_false();
}

Table read_local_file(State state, Layout layout) {
  const Value bytes = layout == Layout::Slots ? file_bytes(state, layout)
                                              : framework(state)["GetLocalGlobalInfo"]();
  if (given_bytes(bytes)) {
    const Decoded decoded =
        try_decoding(state, [&] { return decode_platform_info(bytes, layout); });
    if (decoded.table) return decoded.table.as<Table>();
    set_aside(file_path(state, layout), decoded.failure);
  }
  return default_platform_info(state, layout);
}

Table read(Value buffer, Layout layout) {
  if (wants_local_file(buffer, layout)) return read_local_file(buffer.state(), layout);
  return given_bytes(buffer) ? decode_platform_info(buffer, layout)
                             : default_platform_info(buffer.state(), layout);
}

void initialise(Value buffer, Layout layout) {
  const Table info = read(buffer, layout);
  buffer.state().store(kPlatformInfo, info);
  if (layout == Layout::Store) {
    const Table gf = framework(buffer.state());
    gf["log"]("初始化 glabolsaveinfo", info["难度系数"]);
    gf["show_table"](info[kSaveInfoKey]);
  }
}

void write_file(State state, Layout layout) {
  const Table gf = framework(state);
  gf["log"]("SaveGlobalInfo start");
  gf["WriteFile"](file_path(state, layout), gf["GetSaveGlobalInfo"]());
  gf["log"]("SaveGlobalInfo over");
}

Value get_value(Value key, Layout layout) {
  const State state = key.state();
  if (key.is_nil()) return key;
  const Value info = state.stored(kPlatformInfo);
  if (!info) {
    framework(state)["errorLog"]("[平台信息]->global_save ERROR! no init");
    return info;
  }
  if (layout == Layout::Slots && info.as<Table>().empty()) return info.as<Table>().subtable(key);
  if (const Value value = info[key]) return value;
  framework(state)["errorLog"]("[平台信息]->global_save ERROR! no key", key);
  return state.value(nil);
}

// A value that the file cannot hold would make every later write of it fail, so it is refused
// before anything is stored. Only the value is encoded, not all the platform information.
void require_storable(Layout layout, Value value, Value key,
                      std::optional<Value> map_key = std::nullopt) {
  const State state = key.state();
  const Decoded encoded = try_decoding(state, [&] {
    const Table probe = state.table();
    probe.raw_set(key, value);
    const Table whole = map_key ? state.table() : probe;
    if (map_key) whole.raw_set(*map_key, probe);
    encode_platform_info(whole, layout);
    return whole;
  });
  if (encoded.table) return;
  const std::string where =
      map_key ? fmt::format("{}.{}", map_key->text(), key.text()) : std::string(key.text());
  script::fail("the platform information cannot hold the value for '{}': {}", where,
               encoded.failure);
}

void set_value(Value key, Value value, Layout layout) {
  if (key.is_nil()) return;
  require_storable(layout, value, key);
  const Table info = platform_info(key.state());
  if (layout == Layout::Store || info[key]) info.set(key, value);
  if (layout == Layout::Store) framework(key.state())["SaveGlobalInfo"]();
}

void set_entry(Value map_key, Value key, Value value, Layout layout) {
  if (map_key.is_nil() || key.is_nil()) return;
  require_storable(layout, value, key, map_key);
  const State state = key.state();
  const Table info = platform_info(state);
  if (layout == Layout::Store && !info[map_key]) info.set(map_key, state.table());
  if (const Value map = info[map_key]; map.is_table()) {
    map.set(key, value.is_nil() ? state.value(true) : value);
  }
  if (layout == Layout::Store) framework(state)["SaveGlobalInfo"]();
}

}  // namespace

Table platform_info(State state) {
  const Value info = state.stored(kPlatformInfo);
  if (!info) script::fail("there is no platform information yet: call InitGlobalInfo first");
  return info.as<Table>();
}

void define_platform_info(const script::Library& gf, Layout layout) {
  gf.define("InitGlobalInfo", [=](Value buffer) { initialise(buffer, layout); });
  gf.define("GetSaveGlobalInfo",
            [=](State state) { return encode_platform_info(platform_info(state), layout); });
  gf.define("SaveGlobalInfo", [=](State state) { write_file(state, layout); });
  gf.define("GetGlobalValue", [=](Value key) { return get_value(key, layout); });
  gf.define("SetGlobalValue", [=](Value key, Value value) { set_value(key, value, layout); });
  gf.define("SetGlobalKeyValue",
            [=](Value map_key, Value key, Value value) { set_entry(map_key, key, value, layout); });
  if (layout == Layout::Store) {
    gf.define("GetLocalGlobalInfo", [=](State state) { return file_bytes(state, layout); });
  } else {
    const State state = gf.table().state();
    state.store(kPlatformInfo, state.table());
  }
}

}  // namespace gf::save

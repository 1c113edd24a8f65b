/*
 * Holds the live platform information in the script registry and defines the functions that load,
 * read, change and write it. InitGlobalInfo fills it from the given buffer, the local file or the
 * defaults. Both setters test that a value can be encoded before they touch the live table. The
 * store layout then writes the file after each set, while the slot layout waits for a call of
 * SaveGlobalInfo.
 */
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
  // The names differ because the encodings do: neither layout can pick up the other's file.
  return framework(state)["GetPlayerInfoPath"](layout == Layout::Slots ? "globalInfo"
                                                                       : "globalData");
}

Value file_bytes(State state, Layout layout) {
  return framework(state)["LoadFile"](file_path(state, layout));
}

// In the slot layout a buffer of any kind rules out the local file. The store layout turns to the
// file only when the buffer has no bytes and SERVER_EVENT_SYNC is exactly false; when that global
// is unset, the defaults are used.
bool wants_local_file(Value buffer, Layout layout) {
  if (layout == Layout::Slots) return !buffer;
  return !given_bytes(buffer) && buffer.state().globals()["SERVER_EVENT_SYNC"].is_false();
}

// A local file that cannot be decoded does not stop the start: it goes to set_aside with the
// reason, and the defaults take its place. A file without bytes gives the defaults directly.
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
  // Unlike the local file, a damaged buffer throws to the caller. That happens before initialise
  // stores anything, so the earlier information stays.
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
  // The encoding is an argument, so it is finished before WriteFile starts. If it throws, the file
  // has not been touched.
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
  // Before InitGlobalInfo the slot layout has an empty table. A read then gets a subtable instead
  // of the error for a missing key.
  if (layout == Layout::Slots && info.as<Table>().empty()) return info.as<Table>().subtable(key);
  if (const Value value = info[key]) return value;
  framework(state)["errorLog"]("[平台信息]->global_save ERROR! no key", key);
  return state.value(nil);
}

// {key1 = {key2 = … value}}, keys from `first` on.
Table nested(const Value* first, const Value* end, Value value) {
  const Table table = first->state().table();
  if (first + 1 == end) {
    table.raw_set(*first, value);
  } else {
    table.raw_set(*first, nested(first + 1, end, value));
  }
  return table;
}

}  // namespace

// The path must have at least one key, since the state is taken from the first. The encoded bytes
// are thrown away; the table is returned only to mark success. For a save info field the message
// names a path such as 存档信息.7.金钱.
void require_storable(Layout layout, std::initializer_list<Value> path, Value value) {
  const State state = path.begin()->state();
  const Decoded encoded = try_decoding(state, [&] {
    const Table whole = nested(path.begin(), path.end(), value);
    encode_platform_info(whole, layout);
    return whole;
  });
  if (encoded.table) return;
  std::string where;
  for (const Value key : path) where += fmt::format("{}{}", where.empty() ? "" : ".", key.text());
  script::fail("the platform information cannot hold the value for '{}': {}", where,
               encoded.failure);
}

namespace {

void set_value(Value key, Value value, Layout layout) {
  if (key.is_nil()) return;
  require_storable(layout, {key}, value);
  const Table info = platform_info(key.state());
  // The slot layout only replaces keys that are there and silently ignores others; the store
  // layout also adds new ones.
  if (layout == Layout::Store || info[key]) info.set(key, value);
  if (layout == Layout::Store) framework(key.state())["SaveGlobalInfo"]();
}

void set_entry(Value map_key, Value key, Value value, Layout layout) {
  if (map_key.is_nil() || key.is_nil()) return;
  require_storable(layout, {map_key, key}, value);
  const State state = key.state();
  const Table info = platform_info(state);
  // Only the store layout creates a missing map. In the slot layout the entry is dropped, as it is
  // in both when the key holds something other than a table.
  if (layout == Layout::Store && !info[map_key]) info.set(map_key, state.table());
  if (const Value map = info[map_key]; map.is_table()) {
    // Without a value the key is stored as true, so a map can serve as a set. It also means that
    // passing nil does not remove an entry.
    map.set(key, value.is_nil() ? state.value(true) : value);
  }
  if (layout == Layout::Store) framework(state)["SaveGlobalInfo"]();
}

}  // namespace

Table platform_info(State state) {
  // The table handed out is the live one, so changes to it show up in the next encoding.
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
    // read_local_file calls this through GF in the store layout, so it has to be defined before
    // InitGlobalInfo runs.
    gf.define("GetLocalGlobalInfo", [=](State state) { return file_bytes(state, layout); });
  } else {
    const State state = gf.table().state();
    // Lets platform_info answer before InitGlobalInfo has run, which in the store layout throws.
    state.store(kPlatformInfo, state.table());
  }
}

}  // namespace gf::save

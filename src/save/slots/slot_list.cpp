/*
 * Keeps each save index's list in step with its slot files: it reads, checks, rebuilds and writes
 * the list, hands out slot names and deletes saves. The functions reach one another largely
 * through the framework table; GetSlotList, for one, turns to RecoverSaveInfo when the list is
 * missing or damaged. A list is one table that callers pass along and that is changed in place.
 * For a new save, GetSaveName must come before the slot file is written, as it removes any file of
 * that name.
 */
#include "save/slots/slot_list.h"

#include <filesystem>

#include "core/framework.h"
#include "core/programs/apart.h"
#include "persist/persist.h"
#include "save/bindings.h"
#include "save/files.h"

namespace gf::save {
namespace {

using core::framework;
using script::Integer;
using script::State;
using script::Table;
using script::Value;

constexpr Integer kSlots = 10;

Value path_of(Value name) {
  if (name.is_nil()) script::fail("no save index is set: call NewSave or SetCurSaveIdx first");
  return framework(name.state())["GetSavePath"](name);
}

Value slot_name(Value index, Integer number) {
  return index.state().value(fmt::format("{}_{}", name_text(index), number));
}

// The position of the first entry with that name; 0 when there is none.
Integer find_entry(Table list, Value name) {
  Integer position = 0;
  for (const Value entry : list.elements()) {
    ++position;
    if (entry["name"] == name) return position;
  }
  return 0;
}

Table new_entry(Value name, bool verified) {
  const Table entry = name.state().table();
  entry.set("name", name);
  entry.set("verified", verified);
  return entry;
}

// The files that it names get loaded and removed, so they must be in the scenario's folder.
Table decode(Value bytes) {
  const auto list =
      persist::read_image(unzipped(bytes), bytes.state().table(), persist::Content::Data)
          .as<Table>();
  if (list.metatable()) script::fail("the slot list is no plain list");
  for (Integer position = 1; position <= list.size(); ++position) {
    const script::Scope scope(list.state());
    const auto name = list.raw(position).as<Table>().raw("name").as<std::string_view>();
    // The length is given because the set holds a null character, at which a plain literal would
    // end. 1_3 passes, a/1_3 is refused.
    if (name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
      script::fail("the slot list names a file outside its folder");
    }
  }
  return list;
}

// Checked before any slot file is touched: a save or a deletion that removes one must be able to
// list the rest. `job` is what is refused.
void require_list_file(Value index, std::string_view job = "save") {
  const Value path = path_of(index);
  if (is_folder(path)) {
    script::fail("the slot list {} is a folder: move it away to {}", path.text(), job);
  }
}

bool has_slot_files(Value index) {
  for (Integer number = 0; number < kSlots; ++number) {
    const script::Scope scope(index.state());
    if (file_exists(path_of(slot_name(index, number)))) return true;
  }
  return false;
}

// A list that is gone, or a folder in its place, hides the slot files no less than a damaged one.
Value read(State state, Value index) {
  const Table gf = framework(state);
  const Value bytes = gf["LoadFile"](path_of(index));
  // With neither a list nor slot files the index is unused, and gets an empty list.
  if (!bytes) return has_slot_files(index) ? gf["RecoverSaveInfo"](index) : state.table();
  const Decoded list = try_decoding(state, [&] { return decode(bytes); });
  if (list.table) return list.table;
  gf["log"](fmt::format("{} is damaged, and is rebuilt from the slot files: {}",
                        path_of(index).text(), list.failure));
  return gf["RecoverSaveInfo"](index);
}

// Changes to a list that is passed in show in the caller's table; write_new_save and delete_all
// count on that.
Table given_or_read(Value index, std::optional<Table> list) {
  return list ? *list : framework(index.state())["GetSlotList"](index).as<Table>();
}

void write(State state, Value index, Value list) {
  const Table gf = framework(state);
  // Anything but a table is logged, and the list file stays as it was.
  if (list.is_table()) {
    require_list_file(index);
    gf["WriteFile"](path_of(index), gf["zip"](slot_list_image(list.as<Table>())));
  } else {
    gf["errorLog"](fmt::format("Error! Attempt to write empty save info file: {}", index.text()));
  }
}

// A game's state mostly grows, so the largest file is taken for the newest.
Table recover(State state, Value index) {
  const Table list = state.table();
  for (Integer number = 0; number < kSlots; ++number) {
    const script::Scope scope(state);
    const Table entry = new_entry(slot_name(index, number), true);
    if (!has_file(entry)) continue;
    const auto size = std::filesystem::file_size(path_of(entry["name"]).as<std::string_view>());
    entry.set("len", size);
    // Finds the place that keeps sizes falling, with equal sizes in slot order: sizes 5, 9, 9 for
    // slots 0, 1, 2 give the order 1, 2, 0.
    Integer position = 1;
    while (list[position] && list[position]["len"].as<std::uintmax_t>() >= size) ++position;
    list.insert(position, entry);
  }
  // Writing over a folder would throw in require_list_file; skipping it still gives the caller the
  // rebuilt list.
  if (!is_folder(path_of(index))) framework(state)["WriteSaveInfo"](index, list);
  return list;
}

// A full list gives up its last entry, the oldest, and that name is used again. Otherwise the
// lowest unused number is taken: beside 1_0 and 1_2 it is 1_1. Fewer than ten entries leave a
// number below ten free, so the search ends in range.
Value take_free_name(Value index, Table list) {
  if (list.size() >= kSlots) {
    const Value oldest = list[list.size()]["name"];
    list.remove(list.size());
    return oldest;
  }
  Integer number = 0;
  while (find_entry(list, slot_name(index, number)) != 0) ++number;
  return slot_name(index, number);
}

Value begin_entry(State state, Value index, std::optional<Table> given) {
  const Table list = given_or_read(index, given);
  require_list_file(index);
  const Value name = take_free_name(index, list);
  remove_file(path_of(name));  // or else, after a kill, an old save would pass for the newest
  list.insert(1, new_entry(name, false));
  // Listed before its slot file is written, so a save that is cut short leaves an unverified entry
  // without a file, which drop_unfinished_entries can recognise.
  framework(state)["WriteSaveInfo"](index, list);
  return name;
}

void delete_entry(State state, Value index, Value name, std::optional<Table> given) {
  const Table gf = framework(state);
  const Table list = given_or_read(index, given);
  const Integer position = find_entry(list, name);
  if (position == 0) return;
  require_list_file(index, "delete a save");
  remove_file(path_of(name));
  list.remove(position);
  // No empty list file is kept: once the last entry goes, the list file goes too.
  if (list.size() == 0) {
    gf["DeleteSlotList"](index);
    return;
  }
  if (list["main_save"] == name) list.set("main_save", list[1]["name"]);
  gf["WriteSaveInfo"](index, list);
}

void delete_all(State state, Value index) {
  const Table gf = framework(state);
  const Table list = given_or_read(index, std::nullopt);
  // Runs from the end because DeleteSave removes the entry from this same table; going forwards
  // would skip entries.
  for (Integer position = list.size(); position > 0; --position) {
    const script::Scope scope(state);
    gf["DeleteSave"](index, list[position]["name"], list);
  }
  gf["SaveGlobalInfo"]();
  core::trigger_apart(state, "save_delete", index);
}

}  // namespace

std::string slot_list_image(Table list) {
  return persist::write_image(list, list.state().table(), persist::Content::Data);
}

bool has_file(Value entry) {
  return file_exists(path_of(entry["name"]));
}

void drop_unfinished_entries(Table list) {
  Integer verified = 0;
  for (Integer position = list.size(); position > 0; --position) {
    const script::Scope scope(list.state());
    const Value entry = list[position];
    // An unverified entry whose file exists stays, as its save may be good. Going backwards keeps
    // a removal from shifting entries not yet seen.
    if (entry["verified"]) {
      ++verified;
    } else if (!has_file(entry)) {
      list.remove(position);
    }
  }
  // In a full list with its only verified entry in tenth place, take_free_name would give up that
  // very save. Removing the ninth entry instead leaves nine, so the next save takes the ninth's
  // name and the verified one survives.
  const bool last_good_is_next = list.size() == kSlots && verified == 1 && list[kSlots]["verified"];
  if (last_good_is_next) list.remove(kSlots - 1);
}

void define_slot_lists(const script::Library& gf) {
  gf.define("GetSlotList", read);
  gf.define("WriteSaveInfo", write);
  gf.define("RecoverSaveInfo", recover);
  gf.define("GetSaveName", begin_entry);
  gf.define("DeleteSave", delete_entry);
  gf.define("FullDeleteSave", delete_all);
  gf.define("DeleteSlotList", [](Value index) { remove_file(path_of(index)); });
}

}  // namespace gf::save

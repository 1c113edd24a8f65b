// The data store as bytes: an image of {newinst_cache, extinst}, as data only. A static row that a
// record holds is written as a reference, so that it follows the game's updates.
#include "core/data/data_table.h"
#include "core/framework.h"
#include "persist/persist.h"
#include "save/bindings.h"
#include "save/files.h"
#include "save/instance_caches.h"
#include "save/permanents.h"

namespace gf::save {
namespace {

using core::framework;
using script::State;
using script::Table;
using script::Value;

// A row's key is its table's name and this, then "#" and its id, or "$" and the text it goes by.
constexpr char kSeparator = '/';

std::string row_key(Value table_name, Value id) {
  return id.is_integer()
             ? fmt::format("{}{}#{}", table_name.text(), kSeparator, id.as<script::Integer>())
             : fmt::format("{}{}${}", table_name.text(), kSeparator, id.text());
}

std::string write_store(State state) {
  const Table gf = framework(state);
  const Table keys = keys_by_object(behaviour_permanents(state));
  for (auto [name, rows] : gf["cache"].as<Table>().pairs()) {
    if (!names_data_table(name)) continue;
    for (auto [id, row] : rows.as<Table>().pairs()) keys.raw_set(row, row_key(name, id));
  }
  const Table pair = state.list(gf["newinst_cache"], gf["extinst"]);
  check_instance_caches(pair);  // what would not load must not replace a save that does
  return persist::write_image(pair, keys, persist::Content::Data);
}

// Goes to the table's module, not through the store, which a refused image must leave as it is.
void add_rows(Table objects, Value table_name) {
  if (!names_data_table(table_name)) script::fail("'{}' is no data table", table_name.text());
  const Value module = objects.state().require_if_present(table_name.text());
  if (!module.is_table() || !module[core::kRowsElement]) return;
  for (const Value row : module[core::kRowsElement].elements()) {
    objects.raw_set(row_key(table_name, row["name"]), row);
  }
}

Table read_store(State state, std::string_view image) {
  const Table objects = behaviour_permanents(state);
  const Table tables_added = state.table();
  // A row that an update has removed is nil, as QueryName has it.
  const auto resolve = [&](Value key) {
    const std::string_view text = key.text();
    const Value table_name = state.value(text.substr(0, text.find(kSeparator)));
    if (!objects.raw(key) && !tables_added.raw(table_name)) {
      add_rows(objects, table_name);
      tables_added.raw_set(table_name, true);
    }
    return objects.raw(key);
  };
  const Value pair = persist::read_image(state, image, resolve, persist::Content::Data);
  check_instance_caches(pair);
  return pair.as<Table>();
}

// The second argument, which may be left out, says where the image comes from, for the message.
bool load_store(State state, Value image, Value source) {
  const Decoded pair =
      try_decoding(state, [&] { return read_store(state, image.as<std::string_view>()); });
  if (pair.table) {
    install_instance_caches(pair.table);
  } else {
    framework(state)["log"](fmt::format(
        "{} does not load: {}", source.is_string() ? source.text() : "the image", pair.failure));
  }
  return static_cast<bool>(pair.table);
}

}  // namespace

void define_store_image(const script::Library& engine) {
  engine.define("save_ofile", write_store);
  engine.define("load_ofile", load_store);
}

}  // namespace gf::save

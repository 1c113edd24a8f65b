// Hands the rows of the nine-grid, font and font-style tables to the engine.
#include "core/framework.h"
#include "ui/manager/manager.h"

namespace gf::ui {
namespace {

using core::framework;
using script::Integer;
using script::State;
using script::Table;
using script::Value;

// A data table is its type's name, then its lists of rows.
constexpr Integer kFirstRowList = 2;
constexpr int kDefaultFontSlot = -1;

void load_nine_grids(State state, Table data) {
  const Table gf = framework(state);
  for (Integer i = kFirstRowList; i <= data.size(); ++i) {
    const script::Scope scope(state);
    for (const Value row : data[i].elements()) gf["setImageGrid"](row["name"], row.unpack(1, 4));
  }
}

void load_fonts(State state, Table data) {
  const Table gf = framework(state);
  gf["SetFontName"](kDefaultFontSlot, "");
  int slot = 0;
  for (const Value row : data[kFirstRowList].elements()) {
    gf["SetFontName"](slot++, row["fontname"], row["ttf"], row["sdf"]);
  }
}

// The engine numbers styles in the order of the calls, so the gaps are filled.
void load_font_styles(State state, Table data) {
  const Table by_slot = state.table();
  for (const Value row : data[kFirstRowList].elements()) {
    by_slot.raw_set(row["name"].as<Integer>() & 0xff, row);
  }

  const Value add_style = framework(state)["addFntStyle"];
  for (Integer slot = 1, last = by_slot.last_index(); slot <= last; ++slot) {
    const script::Scope scope(state);
    if (const Value row = by_slot.raw(slot)) {
      add_style(row["color"], row["color2"].value_or(row["color"]),
                row["shadowColor"].value_or(state.value(0)), 0, row["outlineThick"]);
    } else {
      add_style(0, 0, 0, 0, 0);
    }
  }
}

}  // namespace

void define_table_loaders(State state) {
  const script::Library gf = core::exports(state);
  gf.define("loadGrid9", load_nine_grids);
  gf.define("loadFont", load_fonts);
  gf.define("loadFontStyle", load_font_styles);
}

}  // namespace gf::ui

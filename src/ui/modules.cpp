/*
 * Gives the script state the names of the UI's native modules, each with the function that opens
 * it. The manager is one module put together from four groups of functions, while button, slider
 * and scroll view are entered twice, once for each edition. The library's own button is the
 * exception: its module runs a script from the framework folder.
 */
#include "ui/modules.h"

#include "engine/engine.h"
#include "script/modules.h"
#include "ui/component_class.h"
#include "ui/components/library.h"
#include "ui/manager/manager.h"

namespace gf::ui {
namespace {

using script::State;

void open_manager(State state) {
  define_screen_functions(state);
  define_save_data_functions(state);
  define_node_factory(state);
  define_table_loaders(state);
}

// The launcher has a component of the same name, which is this second module.
void add_both_editions(State state, const std::string& name,
                       script::Table (*open)(State, Edition)) {
  script::add_module(state, name.c_str(), [open](State in) { return open(in, Edition::Library); });
  script::add_module(state, ("launcher/" + name).c_str(),
                     [open](State in) { return open(in, Edition::Launcher); });
}

// For a project whose own v_button hides the library's, and is built on it.
void build_library_button(State state) {
  // The script is named relative to the folder above the framework. With the framework in
  // `/games/base`, the root is `/games` and the script `base/script/02_ui_view/v_button.lua`. The
  // final call runs the loaded chunk.
  const std::filesystem::path& framework = engine::Engine::of(state).folders().framework;
  script::load_script(state, framework.parent_path(),
                      framework.filename() / "script/02_ui_view/v_button.lua")();
}

}  // namespace

void add_modules(State state) {
  script::add_module(state, "gfcom", open_component_classes);
  script::add_module(state, "gfview", open_manager);

  add_both_editions(state, "c_button", open_button);
  add_both_editions(state, "c_slider", open_slider);
  add_both_editions(state, "c_scrollview", open_scroll_view);
  script::add_module(state, "c_layout", open_grid);
  script::add_module(state, "c_layout_h", open_row);
  script::add_module(state, "c_layout_v", open_column);
  script::add_module(state, "c_mintextquadsize", open_text_sizer);
  script::add_module(state, "c_perfectsize", open_container_sizer);
  script::add_module(state, "library/v_button", build_library_button);
}

}  // namespace gf::ui

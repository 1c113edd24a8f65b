// The pieces of the two save modules, one source file each.
#pragma once

#include "script/script.h"

namespace gf::save {

enum class Layout {
  Slots,  // the older one: rotating files with the whole logic state, waiting programs included
  Store,  // the new one: one file for each scenario, with the records only
};

void define_paths(const script::Library& gf, Layout layout);
void define_configuration(const script::Library& gf);
void define_version_log(const script::Library& gf, Layout layout);

// player/
void define_platform_info(const script::Library& gf, Layout layout);
void define_save_info(const script::Library& gf, Layout layout);

// store/
void define_store_image(const script::Library& engine);
void define_scenario_saves(const script::Library& gf);
void define_analytics(const script::Library& gf);

// slots/
void define_slot_lists(const script::Library& gf);
void define_saved_caches(const script::Library& gf);
void define_slot_files(const script::Library& gf);
void define_slot_saves(const script::Library& gf);
void define_autosave(const script::Library& gf);
void define_replay(const script::Library& gf);

}  // namespace gf::save

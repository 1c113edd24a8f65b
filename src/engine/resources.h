#pragma once

#include <filesystem>
#include <optional>

#include "engine/resource_id.h"
#include "script/script.h"

namespace gf::engine {

// Fills the global g_ext with the extension of each kind of file, and writes the standard folders
// into `folders`, which becomes the global g_dir.
void publish_resource_tables(script::Table folders);

// The file of a resource: the project's, or else the framework's. When neither has it, the path
// where the project should have it. Empty for an id that g_ext or g_dir has no row for.
std::optional<std::filesystem::path> resource_path(script::State state, ResourceId id);

}  // namespace gf::engine

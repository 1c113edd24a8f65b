#pragma once

#include <filesystem>

#include "engine/media/asset_files.h"
#include "engine/media/images.h"
#include "engine/text/fonts.h"

namespace gf::engine {

// The images and fonts of one running project. They need no graphics context, and cost nothing
// until they are used.
struct Media {
  Media(AssetFiles::Locator locator, const std::filesystem::path& project)
      : files(std::move(locator)), images(files), fonts(files, project / "fonts") {}
  Media(const Media&) = delete;
  Media& operator=(const Media&) = delete;

  AssetFiles files;
  Images images;
  Fonts fonts;
};

}  // namespace gf::engine

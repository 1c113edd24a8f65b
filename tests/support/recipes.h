// The recipes of the README and of docs/, read from the documents themselves, so that a test runs
// what a reader copies and a recipe cannot drift from the code.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gf::testing {

// A document of the sources, such as "README.md" or "docs/saves.md".
std::string document(const std::filesystem::path& name);

// The first fenced listing (```) that begins after the first place where `text` says `anchor`.
// Throws when there is none, so that a test fails when its recipe is moved or reworded.
std::string listing_after(std::string_view text, std::string_view anchor);

// The fenced listing whose first line begins with `start`.
std::string listing_beginning(std::string_view text, std::string_view start);

// The same as listing_after() for a block indented by four blanks, without its indentation.
std::string indented_after(std::string_view text, std::string_view anchor);

// `text` with each `from` replaced by `to`; throws when it has none.
std::string replaced(std::string text, std::string_view from, std::string_view to);

}  // namespace gf::testing

/*
 * Cuts code blocks out of a document's text by plain substring search, with no Markdown parser
 * behind it. The extractors scan views into the caller's text and return copies, so a block may
 * outlive the string it came from. A search that finds nothing throws std::runtime_error with the
 * sought text in its message.
 */
#include "support/recipes.h"

#include <fmt/core.h>

#include <stdexcept>

#include "platform/files.h"
#include "support/locations.h"

namespace gf::testing {
namespace {

std::string_view after(std::string_view text, std::string_view anchor) {
  const std::size_t at = text.find(anchor);
  if (at == std::string_view::npos) {
    throw std::runtime_error(fmt::format("the document no longer says '{}'", anchor));
  }
  return text.substr(at + anchor.size());
}

}  // namespace

std::string document(const std::filesystem::path& name) {
  return platform::read_file(source_dir() / name).value();
}

std::string listing_after(std::string_view text, std::string_view anchor) {
  std::string_view rest = after(text, anchor);
  const std::size_t fence = rest.find("\n```");
  // A failed search hands npos on to the next step, so the one check below covers all three. The
  // line end found here skips any language tag on the fence.
  const std::size_t opened = fence == std::string_view::npos ? fence : rest.find('\n', fence + 1);
  // Starting at the newline itself lets an empty listing close at once.
  const std::size_t closed = opened == std::string_view::npos ? opened : rest.find("\n```", opened);
  if (closed == std::string_view::npos) {
    throw std::runtime_error(fmt::format("no listing follows '{}'", anchor));
  }
  // The last newline is kept: in "\n```\na\n```" opened is 4 and closed is 6, which gives "a\n".
  return std::string(rest.substr(opened + 1, closed - opened));
}

std::string listing_beginning(std::string_view text, std::string_view start) {
  for (std::size_t fence = text.find("```"); fence != std::string_view::npos;) {
    const std::size_t body = text.find('\n', fence) + 1;
    const std::size_t closed = text.find("\n```", body);
    if (closed == std::string_view::npos) break;
    if (text.substr(body).starts_with(start)) {
      return std::string(text.substr(body, closed + 1 - body));
    }
    // Stepping over the newline and three backticks of the closing fence keeps it from being taken
    // for the next opening one.
    fence = text.find("```", closed + 4);
  }
  throw std::runtime_error(fmt::format("no listing begins with '{}'", start));
}

std::string indented_after(std::string_view text, std::string_view anchor) {
  constexpr std::string_view kIndent = "    ";
  std::string_view rest = after(text, anchor);
  const std::size_t first = rest.find("\n" + std::string(kIndent));
  if (first == std::string_view::npos) {
    throw std::runtime_error(fmt::format("no indented block follows '{}'", anchor));
  }
  rest = rest.substr(first + 1);

  // It ends at the first line that is neither indented nor empty and followed by one that is.
  std::string block;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view line = rest.substr(0, end);
    // The clamp matters when the last line has no newline, since substr() throws for a start past
    // the end.
    rest = rest.substr(std::min(end + 1, rest.size()));
    if (line.starts_with(kIndent)) {
      block += std::string(line.substr(kIndent.size())) + "\n";
    } else if (!line.empty() || !rest.starts_with(kIndent)) {
      break;
    } else {
      // A blank line is kept only when an indented line comes next, so trailing blanks are dropped
      // and two blanks in a row end the block.
      block += "\n";
    }
  }
  return block;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
  if (text.find(from) == std::string::npos) {
    throw std::runtime_error(fmt::format("the recipe no longer holds '{}'", from));
  }
  // Moving on by the size of `to` skips the inserted text, so replacing "a" by "aa" ends after one
  // pass.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace gf::testing

/*
 * Finds the figures in a progress line by plain text search, and words an amount of kilobytes for
 * the player.
 */
#include "launcher/progress_text.h"

#include <fmt/core.h>

#include <cmath>

#include "platform/git/client.h"

namespace gf::launcher {
namespace {

constexpr auto kNotFound = std::string_view::npos;
constexpr std::size_t kPercentWidth = 3;
constexpr double kUnitStep = 1024;

}  // namespace

bool reports_progress(std::string_view line) {
  return !line.empty() && line.find("libgit error") == kNotFound &&
         !line.starts_with(platform::git::kKeptLine);
}

std::string_view percent_field(std::string_view line, std::string_view key) {
  // A key that is missing leaves nothing to search, so the answer is empty. "net 42%" with the key
  // "net" gives " 42", blank included; the view points into the caller's line.
  const std::size_t sign = line.find('%', line.find(key));
  if (sign == kNotFound || sign < kPercentWidth) return {};
  return line.substr(sign - kPercentWidth, kPercentWidth);
}

std::optional<std::string> size_field(std::string_view line) {
  const std::size_t bracket = line.find('(');
  const std::size_t unit = line.find("kb");
  if (bracket == kNotFound || unit == kNotFound) return std::nullopt;
  if (unit < bracket) return "";
  // "(1 200 kb" gives "1200".
  std::string size(line.substr(bracket + 1, unit - bracket - 1));
  std::erase(size, ' ');
  return size;
}

std::string downloaded_text(double kilobytes) {
  // 1536 kilobytes become 1.5 MB; 0.5 is worded as 512 B.
  const double megabytes = kilobytes / kUnitStep;
  if (megabytes >= kUnitStep) return fmt::format("已下载 {:4.1f} GB", megabytes / kUnitStep);
  if (kilobytes >= kUnitStep) return fmt::format("已下载 {:4.1f} MB", megabytes);
  if (kilobytes >= 1) return fmt::format("已下载 {:4.1f} KB", kilobytes);
  return fmt::format("已下载 {:4} B", std::lround(kilobytes * kUnitStep));
}

}  // namespace gf::launcher

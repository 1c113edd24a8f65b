#include "platform/websocket_url.h"

#include <algorithm>
#include <charconv>

namespace gf::platform {
namespace {

constexpr std::uint16_t kPlainPort = 80;
constexpr std::uint16_t kSecurePort = 443;
constexpr std::size_t kLongestUrl = 8000;  // what servers can be expected to take

bool remove_prefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Cuts off and answers what comes before the first of the delimiters.
std::string_view take_until(std::string_view& text, std::string_view delimiters) {
  const std::string_view taken = text.substr(0, text.find_first_of(delimiters));
  text.remove_prefix(taken.size());
  return taken;
}

bool parse_authority(std::string_view text, WebSocketUrl& url) {
  const bool bracketed = remove_prefix(text, "[");
  // Stopping at "@" as well refuses user names: for "me@host" the text left over starts with "@",
  // not with ":".
  url.host = take_until(text, bracketed ? "]" : ":@");
  if (url.host.empty() || (bracketed && !remove_prefix(text, "]"))) return false;
  if (text.empty()) return true;
  if (!remove_prefix(text, ":")) return false;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, url.port);
  // Digits must fill the rest, so "80x", an empty port and 65536 all fail.
  return failure == std::errc() && stop == end;
}

}  // namespace

std::optional<WebSocketUrl> WebSocketUrl::parse(std::string_view url) {
  const auto is_visible = [](char c) { return c > ' ' && c <= '~'; };
  if (url.size() > kLongestUrl || !std::ranges::all_of(url, is_visible)) return std::nullopt;

  WebSocketUrl parsed;
  parsed.secure = remove_prefix(url, "wss://");
  if (!parsed.secure && !remove_prefix(url, "ws://")) return std::nullopt;
  parsed.port = parsed.secure ? kSecurePort : kPlainPort;
  parsed.authority = take_until(url, "/?#");
  if (!parse_authority(parsed.authority, parsed)) return std::nullopt;
  parsed.target = take_until(url, "#");
  if (!parsed.target.starts_with('/')) parsed.target.insert(0, "/");
  return parsed;
}

}  // namespace gf::platform

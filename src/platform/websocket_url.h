#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gf::platform {

// ws://HOST[:PORT][/PATH][?QUERY], or the same with wss://. An IPv6 address stands in brackets.
struct WebSocketUrl {
  // Empty for anything else, and for text that could not stand in an HTTP request as it is.
  static std::optional<WebSocketUrl> parse(std::string_view url);

  bool secure = false;
  std::string authority;  // host and port as they were written
  std::string host;
  std::uint16_t port = 0;
  std::string target;  // path and query
};

}  // namespace gf::platform

/*
 * Assembles the `gfutil` module: the number, random and visiting functions are added to the same
 * library as the helpers defined here. Those split texts, name resource kinds, write digests and
 * share a few values between scripts. The shared values live in the framework's table, not in
 * native variables, and are looked up there on each call.
 */
#include "core/framework.h"
#include "core/util/bindings.h"
#include "core/util/lists.h"
#include "core/util/modules.h"
#include "core/util/text.h"
#include "engine/resource_id.h"

namespace gf::core {
namespace {

using script::State;
using script::Table;
using script::Value;

// One field serves two uses: set_serverid stores the address in it, and is_online takes any value
// there but nil or false as a sign of being online.
constexpr const char* kOnlineMarker = "服务器地址";

std::string_view resource_kind(script::Integer id) {
  switch (engine::ResourceId{static_cast<std::uint32_t>(id)}.kind()) {
    case 0x2:
      return "mcf";
    case 0x3:
      return "swf";
    case 0x5:
      return "png";
    case 0xd:
      return "lua";
    default:
      return "undefined";
  }
}

std::string md5_text(State state, Value text) {
  std::string digits;
  for (const char byte : framework(state)["GetMD5"](text).as<std::string_view>()) {
    // Two digits per byte keep leading zeros: 0x05 becomes "05". Without the cast, a byte from
    // 0x80 up could be negative where char is signed, and would be written with a minus sign.
    digits += fmt::format("{:02x}", static_cast<unsigned char>(byte));
  }
  return digits;
}

bool is_online(State state) {
  const Table gf = framework(state);
  return gf["isServer"]() || gf[kOnlineMarker];
}

// Both functions keep the `field` pointer after this call returns, so it has to be a string
// literal or live as long as they do.
void define_shared_field(const script::Library& gf, const char* field, const char* getter,
                         const char* setter) {
  gf.define(getter, [=](State state) { return framework(state)["cacheGlobalData"][field]; });
  gf.define(setter, [=](State state, Value value) {
    framework(state)["cacheGlobalData"].set(field, value);
  });
}

}  // namespace

Table open_utilities(State owner) {
  const script::Library gf = exports(owner);
  define_number_functions(gf);
  define_random_functions(gf);
  define_visiting_functions(gf);

  // `separators` is a set of single characters, not one separator text: splitting "a,b;c" by ",;"
  // gives three words.
  gf.define("split", [](State state, std::string_view text, std::string_view separators) {
    return list_of(state, split_words(text, separators));
  });
  gf.define("get_obj_type", resource_kind);
  gf.define("getMD5", md5_text);
  gf.define("misc", [](State state) { return framework(state)["QueryIndex"]("o_misc", 1); });

  gf.define("set_serverid",
            [](State state, Value address) { framework(state).set(kOnlineMarker, address); });
  gf.define("get_isconnect", is_online);
  define_shared_field(gf, "clientstate", "get_clientstate", "set_clientstate");
  define_shared_field(gf, "autologin_info", "get_autologin_info", "set_autologin_info");
  return gf.table();
}

}  // namespace gf::core

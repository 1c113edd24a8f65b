// Questions that the engine answers from tables which the project supplies.
#include "engine/bindings.h"
#include "engine/settings.h"

namespace gf::engine {
namespace {

using script::State;
using script::Value;

// The name of a key is also the name of the module that optional_module requires, so changing the
// text changes which module is loaded.
constexpr script::RegistryKey kSharedTypeIds{"servershare/luaid"};
constexpr script::RegistryKey kTypeIds{"luaid"};
constexpr script::RegistryKey kTexts{"texts"};
constexpr script::RegistryKey kEnums{"enums"};
constexpr script::RegistryKey kFunctionTips{"func_tips"};

// The shared table is asked first, so its row wins when both tables know the id.
Value type_owner(State state, Value type_id) {
  if (const Value owner = optional_module(state, kSharedTypeIds)[type_id]) return owner;
  return optional_module(state, kTypeIds)[type_id];
}

// In a text, {1} to {9} stand for the arguments. One that has no argument stays as it is.
std::optional<std::string> display_text(State state, Value id, script::Values args) {
  const auto pattern = optional_module(state, kTexts)[id].try_as<std::string_view>();
  if (!pattern) return std::nullopt;

  std::string text;
  for (std::string_view rest = *pattern; !rest.empty();) {
    // A marker is one character between braces, so "{12}" is copied as it stands. The size is
    // tested first, which keeps the indexes inside the text.
    const bool is_marker = rest.size() >= 3 && rest[0] == '{' && rest[2] == '}';
    // A character that is no digit gives a number outside 1 to 9: 'a' gives 49. It then fails the
    // test below, as "{0}" does.
    const int number = is_marker ? rest[1] - '0' : 0;
    // With two arguments, "{1} of {3}" becomes the first argument followed by " of {3}".
    if (number >= 1 && number <= std::min(args.size(), 9)) {
      const script::Scope scope(state);
      text += args[number - 1].text();
      // Just the marker is taken off the pattern. The argument's own text is not searched, so an
      // argument "{2}" appears as "{2}".
      rest.remove_prefix(3);
    } else {
      text += rest.front();
      rest.remove_prefix(1);
    }
  }
  return text;
}

// An enumeration without a row gives a new empty table, so the caller can walk the result without
// a test for nil.
Value enum_names(State state, Value enumeration) {
  const Value names = optional_module(state, kEnums)[enumeration];
  return names ? names : state.table();
}

std::string_view function_tips(State state, Value name) {
  return optional_module(state, kFunctionTips)[name].value_or<std::string_view>("");
}

}  // namespace

void define_project_lookups(const script::Library& engine) {
  engine.define("GetTextOwner", type_owner);
  engine.define("T", display_text);
  engine.define("GetEnumValue", enum_names);
  engine.define("GetFuncTips", function_tips);
}

}  // namespace gf::engine

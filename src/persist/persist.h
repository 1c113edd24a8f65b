// Graphs of script values as bytes, and back.
//
// An image keeps sharing and cycles, metatables, integers apart from floats and, where code is
// allowed, closures with their upvalues and suspended coroutines with their frames. What only a
// weak table holds is left out, as the collector would have it. No metamethod runs either way.
//
// Objects that belong to the running program are *permanents*: the image holds a key for each, a
// string or an integer, and whoever reads it says what the key stands for now. The standard library
// and the native functions made by State::named_function are known by name without being listed.
//
// A coroutine may be suspended inside a permanent function, which may have changed by the time the
// image is read. The image therefore holds that function's code too. If the code differs, the call
// finishes in the saved code, whose upvalues are joined by name to those of the running function.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "script/script.h"

namespace gf::persist {

enum class Content {
  // Booleans, numbers, strings, tables and permanents. Any bytes can safely be read as data.
  Data,
  // Also functions and coroutines. The VM trusts bytecode, so the image must be trusted too.
  Code,
};

// `permanents` maps objects to keys. Throws script::Error, with the path from `root`, for a value
// that the image cannot hold.
std::string write_image(script::Value root, script::Table permanents, Content content);

// Answers the object for a key, or throws. Nil leaves out the table entries that held the object.
using Resolver = std::function<script::Value(script::Value key)>;

// Throws script::Error for an image that is damaged or does not fit the running program. Nothing
// that existed before is changed in any case.
script::Value read_image(script::State state, std::string_view image, const Resolver& resolve,
                         Content content);

// `permanents` maps keys to objects, and must have every key that the image uses.
script::Value read_image(std::string_view image, script::Table permanents, Content content);

}  // namespace gf::persist

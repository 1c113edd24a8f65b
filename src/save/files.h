// What all kinds of save file have in common.
#pragma once

#include <string>
#include <string_view>

#include "script/script.h"

namespace gf::save {

// A value as it appears in a file's name. 1.0 is the same index or id as 1.
std::string name_text(script::Value value);

bool file_exists(script::Value path);
bool is_folder(script::Value path);

// A missing file is fine; one that stays is an error.
void remove_file(script::Value path);

// Reports a file that cannot be understood and renames it, so that no later write destroys what
// could still be rescued from it.
void set_aside(script::Value path, std::string_view reason);

void report_missing_save(script::State state, std::string_view name);

// The bytes behind a value that is a string and not empty.
std::optional<std::string_view> given_bytes(script::Value value);

// The most that the bytes of a save file may inflate to. An image is decoded into script values
// that take several times its size, so one past this could not be loaded where the game runs; the
// benchmarks' largest, 50,000 changed records with 1,000 waiting programs, is under 5 MiB. So a
// few hostile bytes that describe gigabytes are refused as damaged, and cost at most this much.
constexpr script::Integer kMostSaveBytes = script::Integer{256} << 20;

// Through GF.unzip, up to kMostSaveBytes; throws when that refuses them.
std::string_view unzipped(script::Value bytes);

// What became of an attempt to make a table of bytes that may be damaged.
struct Decoded {
  script::Value table;  // nil when it failed
  std::string failure;
};
Decoded try_decoding(script::State state, const std::function<script::Table()>& decode);

double processor_seconds(script::State state);

}  // namespace gf::save

/*
 * Gathers the steps that kinds of save file share: naming, checking, removing, renaming and
 * decoding. They can be chained when loading: given_bytes filters what was read, try_decoding
 * turns a script error into text, and set_aside takes that text as its reason. Some failures are
 * raised as script errors, others only go to the framework's error log.
 */
#include "save/files.h"

#include <filesystem>

#include "core/framework.h"
#include "engine/engine.h"

namespace gf::save {

namespace fs = std::filesystem;
using script::State;
using script::Value;

std::string name_text(Value value) {
  const auto whole = value.try_as<script::Integer>();
  return whole ? std::to_string(*whole) : std::string(value.text());
}

bool file_exists(Value path) {
  // With an error code, the query does not throw when the system refuses it; the answer is then
  // simply false, as for a missing file.
  std::error_code failure;
  return fs::is_regular_file(path.as<std::string_view>(), failure);
}

bool is_folder(Value path) {
  std::error_code failure;
  return fs::is_directory(path.as<std::string_view>(), failure);
}

// GF.RemoveFile answers only whether it did, so the system is asked once more for the reason.
void remove_file(Value path) {
  core::framework(path.state())["RemoveFile"](path);
  if (!file_exists(path)) return;
  std::error_code failure;
  fs::remove(path.as<std::string_view>(), failure);
  if (failure) script::fail("cannot remove {}: {}", path.text(), failure.message());
  if (file_exists(path)) script::fail("cannot remove {}", path.text());
}

void set_aside(Value path, std::string_view reason) {
  const auto name = path.as<std::string_view>();
  std::string kept = fmt::format("{}.damaged", name);
  // Looks for a free name, .damaged, then .damaged2, .damaged3, because a rename may replace an
  // existing file and lose an earlier damaged one.
  for (int n = 2; fs::exists(kept); ++n) kept = fmt::format("{}.damaged{}", name, n);
  // Throws when it fails, so the log line below is written only after the file has really moved.
  fs::rename(name, kept);
  core::framework(path.state())["errorLog"](
      fmt::format("{} is damaged ({}); it is kept as {}", name, reason, kept));
}

void report_missing_save(State state, std::string_view name) {
  core::framework(state)["errorLog"](
      fmt::format("Error! Attempt to load nonexistent save file: {}", name));
}

std::optional<std::string_view> given_bytes(Value value) {
  const auto bytes = value.try_as<std::string_view>();
  // The result is a view and owns nothing: it must not be used after the script's string is gone.
  return bytes && !bytes->empty() ? bytes : std::nullopt;
}

std::string_view unzipped(Value bytes) {
  const Value plain = core::framework(bytes.state())["unzip"](bytes, kMostSaveBytes);
  if (!plain) script::fail("the bytes are damaged: they do not decompress");
  return plain.as<std::string_view>();
}

Decoded try_decoding(State state, const std::function<script::Table()>& decode) {
  const script::Table outcome = state.table();  // handles do not outlive State::protect
  try {
    // The table is filled only if `decode` returns. When it throws, nothing has been appended, so
    // outcome[1] in the handler is nil, which is how callers recognise a failure.
    state.protect([&] { outcome.append(decode()); });
    return {outcome[1], ""};
  } catch (const script::Error& error) {
    return {outcome[1], script::without_traceback(error.what())};
  }
}

double processor_seconds(State state) {
  return engine::Engine::of(state).clock().processor_seconds();
}

}  // namespace gf::save

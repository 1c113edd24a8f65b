/*
 * Carries reports from a command's thread to the client that polls for them, with one mutex around
 * all the state. Messages become lines at once, while progress is kept as its latest values and
 * becomes a line only when news is taken or a message follows. The network and abandoned flags
 * decide whether the client may wait for the thread.
 */
#include "platform/git/job.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "platform/git/client.h"

namespace gf::platform::git {
namespace {

constexpr std::size_t kKilobyte = 1024;

// Whole kilobytes, but for less than one: those are shown in bytes, so their exact share is given.
std::string kilobytes_text(std::size_t bytes) {
  // 1536 bytes give "1" and none give "0", while 512 bytes give "0.5".
  if (bytes >= kKilobyte || bytes == 0) return std::to_string(bytes / kKilobyte);
  return fmt::format("{}", static_cast<double>(bytes) / kKilobyte);
}

}  // namespace

bool Job::set_on_network(bool on_network) {
  const std::lock_guard lock(mutex_);
  // Test and change happen under one lock, so once abandon() has answered, the thread can neither
  // enter the network nor leave it with a true answer.
  if (abandoned_) return false;
  on_network_ = on_network;
  ++activity_;
  return true;
}

bool Job::note_activity() {
  const std::lock_guard lock(mutex_);
  ++activity_;
  return !abandoned_;
}

void Job::report_transfer(const Transfer& transfer) {
  const std::lock_guard lock(mutex_);
  transfer_ = transfer;
  checkout_percent_ = 0;
  has_progress_ = true;
}

void Job::report_checkout(int percent) {
  const std::lock_guard lock(mutex_);
  checkout_percent_ = percent;
  has_progress_ = true;
}

void Job::report_success() {
  const std::lock_guard lock(mutex_);
  transfer_.received_percent = transfer_.indexed_percent = checkout_percent_ = 100;
  has_progress_ = true;
}

void Job::report_kept(std::string_view path, std::string_view kept) {
  add_message(kKeptLine, fmt::format("the player's \"{}\" is now \"{}\"", path, kept));
}

void Job::report_error(std::string_view message) {
  add_message("libgit error: ", message);
}

void Job::add_message(std::string_view kind, std::string_view message) {
  // A remote can put anything into the message, which must stay one harmless line.
  std::string line = fmt::format("{}{}", kind, message);
  // The character is taken as unsigned, since the bytes of UTF-8 letters would be negative as
  // signed ones and be blanked too.
  std::replace_if(
      line.begin(), line.end(), [](unsigned char c) { return c < ' '; }, ' ');

  const std::lock_guard lock(mutex_);
  // Progress made before the message has to stand before it in the lines.
  flush_progress();
  add_line(line);
}

void Job::finish() {
  const std::lock_guard lock(mutex_);
  // From here abandon() answers false, so the client joins the thread instead of detaching it.
  on_network_ = false;
  finished_ = true;
}

Job::News Job::take_news() {
  const std::lock_guard lock(mutex_);
  flush_progress();
  return {std::exchange(lines_, {}), finished_, activity_};
}

bool Job::abandon_if_stalled(std::uint64_t activity) {
  const std::lock_guard lock(mutex_);
  // If news was taken at count 7 and the remote has since raised it to 8, the job goes on.
  if (on_network_ && activity_ == activity) abandoned_ = true;
  return abandoned_;
}

bool Job::abandon() {
  const std::lock_guard lock(mutex_);
  abandoned_ = true;
  return on_network_;
}

// The caller must hold mutex_, here and in add_line(); locking it again would deadlock.
void Job::flush_progress() {
  if (!std::exchange(has_progress_, false)) return;
  std::string line =
      fmt::format("net {:3}% ({} kb)  idx {:3}%  chk {:3}%", transfer_.received_percent,
                  kilobytes_text(transfer_.bytes), transfer_.indexed_percent, checkout_percent_);
  // Values that give the same text as the last progress line add nothing.
  if (line != last_progress_line_) add_line(line);
  last_progress_line_ = std::move(line);
}

void Job::add_line(std::string_view line) {
  if (!lines_.empty()) lines_ += '\n';
  lines_ += line;
}

}  // namespace gf::platform::git

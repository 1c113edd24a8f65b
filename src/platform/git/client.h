#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_descriptor.h"

namespace gf::platform::git {

class Job;

// The start of a line that says where a file of the player's was moved.
inline constexpr std::string_view kKeptLine = "kept: ";

struct Command {
  std::filesystem::path folder;
  std::string name;  // only "fetch": fetches the branch from the remote, then checks it out
  std::string remote = "origin";
  std::string branch = "master";
  // At the top of the folder, where its owner keeps them: a version with a file of such a name is
  // refused.
  std::vector<std::string> own_folders;
};

// Runs one command at a time on a thread of its own. Its news are lines of three forms:
//   net  45% (1234 kb)  idx  20%  chk   0%
//   kept: the player's "data" is now "data.kept-by-update"
//   libgit error: ...
class Client {
 public:
  // A remote that has sent nothing for longer is given up.
  static constexpr std::int64_t kStallSeconds = 15;

  Client() = default;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client();  // waits for a checkout, but never for the network

  // Throws while another command runs. Any other failure comes as news.
  void start(Command command);

  // The lines since the last call, when there are any or the command has ended. `now` is in
  // seconds.
  std::optional<std::string> poll(std::int64_t now);

  // From start() until poll() has given the command's last news.
  bool busy() const { return job_ != nullptr; }

 private:
  bool is_overdue(std::uint64_t activity, std::int64_t now);
  void release();

  std::shared_ptr<Job> job_;
  std::thread thread_;
  FileDescriptor repository_lock_;
  std::uint64_t seen_activity_ = 0;
  std::optional<std::int64_t> quiet_since_;
};

// Whether the folder may hold a mix of two versions. The next command that succeeds in its checkout
// mends that.
bool has_unfinished_checkout(const std::filesystem::path& folder);

}  // namespace gf::platform::git

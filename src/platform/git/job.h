#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace gf::platform::git {

// All that a command's thread and its client share.
//
// The library cannot interrupt a thread that waits for the network, so such a thread is abandoned
// instead: it is left to itself, and whenever it wakes it ends without moving a branch or
// touching a file of the game.
class Job {
 public:
  struct Transfer {
    int received_percent = 0;
    int indexed_percent = 0;
    std::size_t bytes = 0;
  };

  // For the thread. Those that answer false mean that it has been abandoned and must stop.
  [[nodiscard]] bool set_on_network(bool on_network);
  [[nodiscard]] bool note_activity();
  void report_transfer(const Transfer& transfer);
  void report_checkout(int percent);
  // A file or folder of the player's that was in the way, and where it is now.
  void report_kept(std::string_view path, std::string_view kept);
  void report_success();
  void report_error(std::string_view message);
  void finish();

  // For the client.
  struct News {
    std::string lines;
    bool finished;
    std::uint64_t activity;  // grows for as long as the remote answers
  };
  News take_news();
  bool abandon_if_stalled(std::uint64_t activity);  // on the network, with no activity since
  bool abandon();                                   // answers whether the thread is on the network

 private:
  void flush_progress();
  void add_line(std::string_view line);
  void add_message(std::string_view kind, std::string_view message);

  std::mutex mutex_;
  bool on_network_ = false;
  bool abandoned_ = false;
  bool finished_ = false;
  std::uint64_t activity_ = 0;

  // Reports come far more often than frames, so only the latest becomes a line.
  Transfer transfer_;
  int checkout_percent_ = 0;
  bool has_progress_ = false;
  std::string last_progress_line_;
  std::string lines_;
};

inline int percent_of(std::size_t done, std::size_t total) {
  return total == 0 ? 0 : static_cast<int>(done * 100 / total);
}

}  // namespace gf::platform::git

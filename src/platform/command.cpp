/*
 * Starts a program with its standard output going into a pipe, reads the pipe until it ends, then
 * waits for the program. Reading has to come first: a child that fills the pipe would otherwise
 * block while its parent waits for it.
 */
#include "platform/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cerrno>
#include <optional>

#include "platform/file_descriptor.h"

namespace gf::platform {
namespace {

// Takes the write end by value so that the parent's copy is closed after the call; while it stayed
// open, the reader would never see the end.
std::optional<pid_t> start(std::vector<std::string>& command, FileDescriptor output) {
  std::vector<char*> arguments;
  for (std::string& argument : command) arguments.push_back(argument.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate loses close-on-exec, so the child keeps its standard output but neither original
  // pipe end.
  posix_spawn_file_actions_adddup2(&actions, output.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t child = 0;
  const int failure =
      posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failure == 0 ? std::optional(child) : std::nullopt;
}

}  // namespace

std::string output_of(std::vector<std::string> command) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return "";
  const FileDescriptor from_child(ends[0]);
  const std::optional<pid_t> child = start(command, FileDescriptor(ends[1]));
  if (!child) return "";

  std::string output;
  std::array<char, 4096> buffer;
  while (const ssize_t count = ::read(from_child.get(), buffer.data(), buffer.size())) {
    // An interrupted read is tried again; another error ends the loop with what has come so far.
    if (count < 0 && errno != EINTR) break;
    if (count > 0) output.append(buffer.data(), static_cast<std::size_t>(count));
  }
  // Reaps the child, which would otherwise stay a zombie. Its exit status is dropped.
  while (::waitpid(*child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return output;
}

}  // namespace gf::platform

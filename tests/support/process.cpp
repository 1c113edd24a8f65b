/*
 * Starts child processes with their output going to files in a temporary folder, so a test can
 * read it while the child runs and after it ended. A Process holds the child's id until wait()
 * collects it, and the helpers below build gf commands and pick lines out of their output.
 */
#include "support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <regex>
#include <thread>
#include <utility>

#include "support/locations.h"

namespace gf::testing {

Process::Process(std::vector<std::string> command, std::vector<std::string> environment) {
  // The program env sets the variables: {"gf"} with {"A=1"} becomes env A=1 gf.
  command.insert(command.begin(), environment.begin(), environment.end());
  command.insert(command.begin(), "env");
  std::vector<char*> arguments;
  // Pointers into command's strings, taken after the inserts because those move the strings.
  for (std::string& argument : command) arguments.push_back(argument.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order, so the relative names below land in the child's folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder_.path().c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "stdout", O_WRONLY | O_CREAT, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "stderr", O_WRONLY | O_CREAT, 0600);
  const int failure =
      posix_spawnp(&id_, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // This covers a failure to start env. If env cannot find the command, the child itself ends with
  // status 127.
  if (failure != 0) throw std::system_error(failure, std::generic_category(), "posix_spawn");
}

Process::~Process() {
  if (id_ != 0) kill();
}

bool Process::wait_for_output(std::string_view text) const {
  return eventually([&] { return output().find(text) != std::string::npos; });
}

Finished Process::wait() {
  if (id_ == 0) throw std::logic_error("the process has already been waited for");
  // id_ is cleared as the child is collected, so no later kill can hit a process that got the same
  // id.
  int status = 0;
  ::waitpid(std::exchange(id_, 0), &status, 0);
  // Exit status 3 gives 3; death by SIGKILL gives -9.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), output(),
          folder_.read("stderr")};
}

Finished Process::kill() {
  // A child that has already ended but was not waited for keeps its own status. After wait(), this
  // throws.
  if (id_ != 0) ::kill(id_, SIGKILL);
  return wait();
}

bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is checked before the deadline, so it gets at least one try.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<std::string> gf_command(const std::filesystem::path& project,
                                    const std::filesystem::path& write_dir,
                                    const std::vector<std::string>& more) {
  std::vector<std::string> command{binary_dir() / "gf", project,        "--write-dir", write_dir,
                                   "--headless",        "--frame-time", "16"};
  command.insert(command.end(), more.begin(), more.end());
  return command;
}

Finished run_gf(const std::filesystem::path& project, const std::filesystem::path& write_dir,
                int frames) {
  return Process(gf_command(project, write_dir, {"--frames", std::to_string(frames)})).wait();
}

std::vector<std::string> said(const std::string& output) {
  static const std::regex kLine("SAID (.*)\n");
  // Takes group 1 of each match: "SAID a\nx\nSAID b\n" gives a and b. An unfinished last line is
  // left out.
  return {std::sregex_token_iterator(output.begin(), output.end(), kLine, 1), {}};
}

}  // namespace gf::testing

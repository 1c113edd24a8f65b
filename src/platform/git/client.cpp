/*
 * Runs a fetch on a thread of its own and hands its news to a caller that polls. The thread and
 * the client share one Job. start() takes the repository's lock before it launches the thread,
 * poll() collects lines and watches for a silent remote, and release() ends the command by joining
 * the thread or, while that is on the network, by detaching it.
 */
#include "platform/git/client.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>

#include "platform/git/checkout.h"
#include "platform/git/job.h"
#include "platform/git/update.h"

namespace gf::platform::git {
namespace {

// The system drops this lock with its process, so its holder knows that git's lock files are stale.
FileDescriptor lock_repository(const std::filesystem::path& folder) {
  FileDescriptor lock(::open((folder / ".git").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!lock) throw std::runtime_error(fmt::format("{} holds no repository", folder.string()));
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    throw std::runtime_error(fmt::format("{} is being updated already", folder.string()));
  }
  return lock;
}

void fetch(const Command& command, const std::shared_ptr<Job>& job) {
  try {
    update_folder(command, *job);
  } catch (const std::exception& error) {
    // An exception that left the thread's function would end the whole process, so it becomes a
    // line of news.
    job->report_error(error.what());
  }
  job->finish();
}

}  // namespace

Client::~Client() {
  if (busy()) release();
}

void Client::start(Command command) {
  if (busy()) throw std::logic_error("the git client is still running a command");
  job_ = std::make_shared<Job>();
  quiet_since_.reset();
  try {
    if (command.name != "fetch") {
      throw std::runtime_error(fmt::format("unknown command '{}'", command.name));
    }
    repository_lock_ = lock_repository(command.folder);
    // The thread holds its own share of the job, which keeps the job alive for a detached thread
    // after release() has reset job_.
    thread_ = std::thread(fetch, std::move(command), job_);
  } catch (const std::exception& error) {
    job_->report_error(error.what());
    job_->finish();
  }
}

std::optional<std::string> Client::poll(std::int64_t now) {
  if (!busy()) return std::nullopt;
  Job::News news = job_->take_news();
  // The job compares the count again under its lock, so an answer that came since take_news()
  // keeps the command running.
  if (is_overdue(news.activity, now) && job_->abandon_if_stalled(news.activity)) {
    job_->report_error(fmt::format("the remote has not answered for {} seconds", kStallSeconds));
    news.lines += (news.lines.empty() ? "" : "\n") + job_->take_news().lines;
    news.finished = true;
  }
  if (news.finished) release();
  if (!news.finished && news.lines.empty()) return std::nullopt;
  return news.lines;
}

bool Client::is_overdue(std::uint64_t activity, std::int64_t now) {
  // A clock that was set back restarts the wait. With the last activity seen at 100, a poll at 115
  // is still in time and one at 116 is overdue.
  if (!quiet_since_ || activity != seen_activity_ || now < *quiet_since_) quiet_since_ = now;
  seen_activity_ = activity;
  return now - *quiet_since_ > kStallSeconds;
}

void Client::release() {
  // A detached thread is no longer joinable, so the next line waits only for a thread that is off
  // the network.
  if (job_->abandon()) thread_.detach();
  if (thread_.joinable()) thread_.join();
  repository_lock_ = {};
  job_.reset();
}

bool has_unfinished_checkout(const std::filesystem::path& folder) {
  std::error_code unreadable;
  return std::filesystem::exists(journal_path(folder), unreadable);
}

}  // namespace gf::platform::git

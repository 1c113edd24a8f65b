#pragma once

#include <filesystem>
#include <string>
#include <thread>

#include "support/tcp_listener.h"
#include "support/temp_dir.h"

namespace gf::testing {

// Serves one repository on the loopback address, with git's own programs behind it.
class GitServer {
 public:
  // `scheme` is "git", "http" or "https".
  GitServer(std::filesystem::path repository, std::string scheme);

  std::string url() const;
  // For https: self-signed, for the name "localhost".
  std::filesystem::path certificate() const { return folder_ / "certificate"; }

 private:
  void serve_git(int socket) const;
  void serve_http(int socket) const;

  std::filesystem::path repository_;
  std::string scheme_;
  TempDir folder_;
  TcpListener listener_;
  std::jthread thread_;
};

}  // namespace gf::testing

#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace gf::testing {

using Files = std::map<std::string, std::string>;  // path to content

// Runs a program to its end and answers its output. Throws when it fails.
std::string run_tool(std::vector<std::string> command);
std::string run_git(const std::filesystem::path& folder, std::vector<std::string> arguments);

// All the files under a folder, but for those of its repository.
Files files_in(const std::filesystem::path& folder);

// A game that prints "playing VERSION" and exits. It has `count` further files of about 2 KiB, each
// different, and different in each version.
Files game_files(int count, std::string_view version);

// Makes `folder` a copy of loader/ that ships the archive.
void write_launcher(const std::filesystem::path& folder, const std::filesystem::path& archive);

// A game's repository, as its developers have it.
class GameOrigin {
 public:
  explicit GameOrigin(const Files& first_version);

  const std::filesystem::path& path() const { return folder_.path(); }

  // Makes these the only files of master.
  void commit(const Files& files) const;
  // The present version, as an installed game that updates from `url`.
  void install(const std::filesystem::path& folder, const std::string& url) const;
  void pack(const std::filesystem::path& archive, const std::string& url) const;

 private:
  TempDir folder_;
};

}  // namespace gf::testing

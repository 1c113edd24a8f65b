/*
 * Drives the git client through whole updates of an installed game and compares the folder, file
 * by file, with what it should hold. Each test begins with a game at `kFirst` whose origin has
 * already moved on to `kSecond`, so the first successful fetch has work to do. A command is
 * started and then polled until the client is no longer busy, and the collected news is matched as
 * one text. The real git sets up the repositories and serves as a second opinion on the result;
 * trees that no disk can hold are written through the library.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "launcher/game_origin.h"
#include "launcher/git_server.h"
#include "platform/git/client.h"
#include "platform/git/library.h"
#include "platform/git/tree_check.h"
#include "support/process.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;
namespace git = platform::git;
using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

using Signature = git::Owned<git_signature, git_signature_free>;
using TreeBuilder = git::Owned<git_treebuilder, git_treebuilder_free>;

// Commits HEAD's files and the file "deep/a/…/a/file", which lies in `depth` nested folders. No
// folders that deep can be made on disk, so the trees are written as objects.
void commit_nested_folders(const fs::path& folder, int depth) {
  // Has to come before the other calls of the library.
  git::initialise_library();
  // Objects that are not to last, by the hundred thousand.
  git::check(git_libgit2_opts(GIT_OPT_ENABLE_FSYNC_GITDIR, 0));
  const git::Repository repository(git_repository_open, folder.c_str());
  git_oid head;
  git::check(git_reference_name_to_id(&head, repository, "HEAD"));
  const git::Commit parent(git_commit_lookup, repository, &head);
  const git::Tree files(git_commit_tree, parent);

  // HEAD must have a file `kept`, whose blob becomes the innermost file. That is why tests find
  // the content "same" at the bottom.
  git_oid nested = *git_tree_entry_id(git_tree_entry_byname(files, "kept"));
  git_filemode_t mode = GIT_FILEMODE_BLOB;
  // Works from the inside out, as a tree can name only what already has an id. With a depth of 3
  // the rounds make {file}, {a} and {a}, and the last is hung in as `deep`: deep/a/a/file. The
  // depth must be at least 1, since `deep` is entered as a folder.
  for (int level = 0; level < depth; ++level) {
    const TreeBuilder builder(git_treebuilder_new, repository, nullptr);
    git::check(git_treebuilder_insert(nullptr, builder, level == 0 ? "file" : "a", &nested, mode));
    git::check(git_treebuilder_write(&nested, builder));
    mode = GIT_FILEMODE_TREE;
  }
  // Starts from HEAD's entries, so the other files stay, and a `deep` from an earlier call is
  // replaced.
  const TreeBuilder top(git_treebuilder_new, repository, files);
  git::check(git_treebuilder_insert(nullptr, top, "deep", &nested, GIT_FILEMODE_TREE));
  git_oid tree_id;
  git::check(git_treebuilder_write(&tree_id, top));
  const git::Tree tree(git_tree_lookup, repository, &tree_id);
  const Signature author(git_signature_now, "Test", "test@example.invalid");
  const git_commit* parents[] = {parent};
  git_oid commit;
  // Moves HEAD's branch to the new commit, which the library allows only if the first parent is
  // its present tip. The index and the working files are left as they were.
  git::check(git_commit_create(&commit, repository, "HEAD", author, author, nullptr, "Nested", tree,
                               1, parents));
  // The option holds for the whole process, so it is put back for the tests that follow.
  git::check(git_libgit2_opts(GIT_OPT_ENABLE_FSYNC_GITDIR, 1));
}

constexpr int kMaxDepth = git::kMaxFolderDepth;

// From the first version to the second, one file stays, one changes, one goes along with its
// folder, and one comes in a new folder under a name beyond ASCII. The \r\n has to arrive
// unconverted.
const Files kFirst = {{"kept", "same"}, {"changed", "1"}, {"old/removed", "1"}};
const Files kSecond = {{"kept", "same"}, {"changed", "2\r\n"}, {"new/添加", "2"}};
// The `$` demands that nothing follows, so a run that reports an error after its progress does not
// match.
constexpr const char* kSuccess = R"(net 100% \([0-9.]+ kb\)  idx 100%  chk 100%$)";

// The members depend on their order: `game` is made from `dir`, and `client` comes last so that it
// is destroyed first, while the folders still exist.
class GitClient : public ::testing::Test {
 protected:
  // All the news up to the end of the running command.
  std::string finish() {
    std::string lines;
    EXPECT_TRUE(eventually([&] {
      // The clock stands still at 0, so the time limit for a silent remote cannot run out here. No
      // news is allowed only while the client is busy; the poll that ends a command has to bring
      // its last word.
      const std::optional<std::string> news = client.poll(0);
      EXPECT_TRUE(news || client.busy()) << "it ended without a last word";
      // The newline goes in front, so a test can look for "\nkept:" and know that it begins a
      // piece of news.
      if (news && !news->empty()) lines += "\n" + *news;
      return !client.busy();
    }));
    return lines;
  }

  std::string run(git::Command command) {
    client.start(std::move(command));
    // Holds for commands that cannot work, too: their error comes out of a poll, not out of
    // `start`.
    EXPECT_TRUE(client.busy());
    return finish();
  }
  std::string fetch() { return run({game, "fetch"}); }
  void set_remote(const std::string& url) { run_git(game, {"remote", "set-url", "origin", url}); }

  // The order matters: installing after the commit would leave the first fetch nothing to bring.
  void SetUp() override {
    origin.install(game, origin.path());
    origin.commit(kSecond);
  }

  GameOrigin origin{kFirst};
  TempDir dir;
  const fs::path game = dir / "game";
  git::Client client;
};

TEST_F(GitClient, UpdatesTrackedFilesAndLeavesTheRest) {
  dir.write("game/untracked", "mine");
  dir.write("game/changed", "edited");
  EXPECT_THAT(fetch(), AllOf(ContainsRegex(kSuccess), HasSubstr("% (0.")));  // below 1 KiB

  Files expected = kSecond;
  expected["untracked"] = "mine";
  EXPECT_EQ(files_in(game), expected);
  EXPECT_FALSE(fs::exists(game / "old"));
  // A plain branch line means that master is neither ahead of nor behind origin/master; no tracked
  // file is listed as changed.
  EXPECT_EQ(run_git(game, {"status", "--short", "--branch"}),
            "## master...origin/master\n?? untracked\n");

  // With nothing new it still puts back what has been damaged.
  dir.write("game/kept", "damaged");
  EXPECT_THAT(fetch(), EndsWith("net 100% (0 kb)  idx 100%  chk 100%"));
  EXPECT_EQ(files_in(game), expected);
}

TEST_F(GitClient, MovesThePlayersFilesAsideWhereTheyAreInTheWay) {
  const Files with_folder = {{"data/tracked", "1"}, {"saves/slot", "1"}};
  origin.commit(with_folder);
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));

  // Where the new version adds a file, where a folder becomes a file, where a file's folder is
  // added, and in a folder that the new version removes.
  const Files players = {
      {"added", "mine 1"},  {"data/mine.txt", "mine 2"}, {"data/deeper/mine", "mine 3"},
      {"folder", "mine 4"}, {"saves/mine", "mine 5"},    {"added.kept-by-update", "mine 6"}};
  for (const auto& [name, content] : players) dir.write("game/" + name, content);
  // Were this link followed, "link/x" would be written to the root of the disk.
  fs::create_symlink("/", game / "link");
  const Files next = {{"added", "2"}, {"data", "2"}, {"folder/inside", "2"}, {"link/x", "2"}};
  origin.commit(next);

  const std::string news = fetch();
  EXPECT_THAT(news, ContainsRegex(kSuccess));
  for (const char* moved :
       {R"("added" is now "added.kept-by-update-2")", R"("data" is now "data.kept-by-update")",
        R"("folder" is now "folder.kept-by-update")", R"("link" is now "link.kept-by-update")"}) {
    EXPECT_THAT(news, HasSubstr(std::string("\nkept: the player's ") + moved)) << news;
  }
  Files expected = next;
  // The player's files keep their places within a folder that moves. "data/tracked" belongs to the
  // old version and does not move along.
  expected.merge(Files{{"added.kept-by-update-2", "mine 1"},
                       {"data.kept-by-update/mine.txt", "mine 2"},
                       {"data.kept-by-update/deeper/mine", "mine 3"},
                       {"folder.kept-by-update", "mine 4"},
                       {"saves/mine", "mine 5"},
                       {"added.kept-by-update", "mine 6"}});
  EXPECT_EQ(files_in(game), expected);
  // `files_in` lists no link to a folder, so this one is checked by itself.
  EXPECT_EQ(fs::read_symlink(game / "link.kept-by-update"), "/");
  EXPECT_FALSE(fs::exists(game / "saves/slot"));

  // Back again: the moved files are in nobody's way, and the tracked ones go.
  origin.commit(with_folder);
  EXPECT_THAT(fetch(), Not(HasSubstr("kept:")));
  for (const char* gone : {"added", "data", "folder", "link"}) expected.erase(gone);
  expected.erase("folder/inside");
  expected.erase("link/x");
  // `merge` takes the entries out of its argument, so it is given a copy of the constant map.
  expected.merge(Files(with_folder));
  EXPECT_EQ(files_in(game), expected);
}

// A tracked file is put back, but the files that the player put in its place are theirs, whether
// the update changes that file, leaves it as it was, or brings nothing new.
TEST_F(GitClient, KeepsAFolderOfThePlayersWhereATrackedFileWas) {
  Files expected = kSecond;
  // The first round brings the second version, which changes one of the two files; the second
  // brings nothing new. By then "kept.kept-by-update" exists, so the folder becomes
  // "kept.kept-by-update-2".
  for (const auto& [round, paths] :
       {std::pair{"1", std::vector{"changed", "kept"}}, std::pair{"2", std::vector{"kept"}}}) {
    for (const std::string path : paths) {
      fs::remove(game / path);
      dir.write(fmt::format("game/{}/mine/{}", path, round), "mine");
      expected[fmt::format("{}.kept-by-update{}/mine/{}", path, *round == '1' ? "" : "-2", round)] =
          "mine";
    }
    EXPECT_THAT(fetch(), AllOf(ContainsRegex(kSuccess), HasSubstr("kept: the player's \"kept\"")));
    EXPECT_EQ(files_in(game), expected);
  }
}

// A changed file is written over in place, but never through a link to it.
TEST_F(GitClient, WritesChangedFilesButNotThroughLinks) {
  // rev-parse ends its output with a newline; the 40 digits of the hash are cut out, here and
  // below.
  const std::string first = run_git(game, {"rev-parse", "HEAD"}).substr(0, 40);
  for (const bool hard : {true, false}) {
    // Takes the game back to the first version, so that each round has to write "changed" anew.
    run_git(game, {"reset", "--hard", "--quiet", first});
    dir.write("outside", "mine");
    fs::remove(game / "changed");
    // With a hard link, writing over the file in place would change "outside" too, as both names
    // share one content.
    hard ? fs::create_hard_link(dir / "outside", game / "changed")
         : fs::create_symlink(dir / "outside", game / "changed");
    EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
    EXPECT_EQ(dir.read("outside"), "mine") << hard;
    EXPECT_EQ(files_in(game), kSecond) << hard;
    EXPECT_EQ(run_git(game, {"status", "--short"}), "") << hard;
  }
}

TEST_F(GitClient, FollowsARemoteWhoseHistoryWasReplaced) {
  // The two repositories share no commit, so the game cannot simply move forward to the new one.
  const GameOrigin other(kSecond);
  set_remote(other.path());
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
  EXPECT_EQ(files_in(game), kSecond);
}

TEST_F(GitClient, FetchesOverTheNetwork) {
  for (const char* scheme : {"git", "http"}) {
    // The scheme serves as the version, so the second round has different files to bring.
    const Files version = game_files(20, scheme);
    origin.commit(version);
    const GitServer server(origin.path(), scheme);
    set_remote(server.url());
    EXPECT_THAT(fetch(), ContainsRegex(kSuccess)) << scheme;
    EXPECT_EQ(files_in(game), version) << scheme;
  }
}

TEST_F(GitClient, TakesOnlyATrustedCertificateForTheRightName) {
  const GitServer server(origin.path(), "https");
  set_remote(server.url());
  // The certificate is not known to the library yet, so even the right name is refused.
  EXPECT_THAT(fetch(), ContainsRegex("libgit error.*certificate"));

  // Tells the library to accept the server's certificate. This holds for the whole process, so the
  // refusal above has to be tested first.
  git::check(
      git_libgit2_opts(GIT_OPT_SET_SSL_CERT_LOCATIONS, server.certificate().c_str(), nullptr));
  std::string by_address = server.url();
  // Same server, same certificate, but the address is not the name it is expected to be for.
  set_remote(by_address.replace(by_address.find("localhost"), sizeof "localhost" - 1, "127.0.0.1"));
  EXPECT_THAT(fetch(), ContainsRegex("libgit error.*certificate"));
  EXPECT_EQ(files_in(game), kFirst);

  set_remote(server.url());
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
  EXPECT_EQ(files_in(game), kSecond);
}

TEST_F(GitClient, AFailureIsAnErrorLineAndChangesNothing) {
  const TcpListener closed(TcpListener::Start::refusing);
  run_git(game, {"remote", "add", "gone", dir / "gone"});
  run_git(game, {"remote", "add", "gone_url", "file://" + (dir / "gone").string()});
  dir.write("a_file", "no repository");
  run_git(game, {"remote", "add", "a_file", dir / "a_file"});
  run_git(game, {"remote", "add", "down", fmt::format("git://127.0.0.1:{}/", closed.port())});

  // The second value of each case is a regular expression. "old" is a folder inside the game: the
  // search for a repository must not climb to the one above it. The newline in the last branch
  // name has to come out as a space, so that the error stays one line.
  const std::pair<git::Command, std::string> cases[] = {
      {{game, "push"}, "unknown command 'push'"},
      {{game / "old", "fetch"}, "holds no repository"},
      {{game, "fetch", "unknown"}, "unknown"},
      {{game, "fetch", "gone"},
       fmt::format("the folder {} does not exist$", (dir / "gone").string())},
      {{game, "fetch", "gone_url"},
       fmt::format("the folder {} does not exist$", (dir / "gone").string())},
      {{game, "fetch", "a_file"}, fmt::format("{} is no folder$", (dir / "a_file").string())},
      {{game, "fetch", "down"}, "refused"},
      {{game, "fetch", "origin", "nightly"}, "has no refs/heads/nightly"},
      {{game, "fetch", "origin", "master:\nx"}, "master: x' is no valid reference"},
  };
  for (const auto& [command, cause] : cases) {
    // The error has to be the first news, with its cause on the same line.
    EXPECT_THAT(run(command), ContainsRegex(fmt::format("^\nlibgit error: [^\n]*{}", cause)));
    EXPECT_EQ(files_in(game), kFirst);
  }
}

TEST_F(GitClient, GivesUpARemoteThatStalls) {
  TcpListener silent;
  set_remote(fmt::format("git://127.0.0.1:{}/", silent.port()));
  client.start({game, "fetch"});
  // Waits until the client has connected, so that it is now held up by the missing answer.
  const TcpPeer connection = silent.accept();

  git::Client rival;
  rival.start({game, "fetch"});
  // Another client is turned away from the same folder through its news, whereas starting a busy
  // client again throws.
  EXPECT_THAT(rival.poll(0).value_or(""), HasSubstr("is being updated already"));
  EXPECT_THROW(client.start({game, "fetch"}), std::logic_error);

  // The wait is counted from this poll at 100. At exactly `kStallSeconds` later the client still
  // waits; one second more and it gives up.
  EXPECT_EQ(client.poll(100), std::nullopt);
  EXPECT_EQ(client.poll(100 + git::Client::kStallSeconds), std::nullopt);
  EXPECT_THAT(client.poll(101 + git::Client::kStallSeconds).value_or(""),
              HasSubstr("libgit error: the remote has not answered"));
  EXPECT_FALSE(client.busy());

  // The thread that still waits is in nobody's way.
  set_remote(origin.path());
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
}

TEST_F(GitClient, UndoesACheckoutThatFails) {
  // No file can have such a name, so it goes into the commit by way of the index.
  const std::string blob = run_git(origin.path(), {"rev-parse", "HEAD:kept"}).substr(0, 40);
  // The name has 1 + 300 = 301 characters, more than the 255 bytes that common file systems allow.
  run_git(origin.path(), {"update-index", "--add", "--cacheinfo",
                          fmt::format("100644,{},z{}", blob, std::string(300, 'z'))});
  run_git(origin.path(), {"commit", "--message=Unusable"});

  EXPECT_THAT(fetch(), AllOf(HasSubstr("libgit error"), Not(ContainsRegex(kSuccess))));
  // The commit also holds the changes of `kSecond`, so whatever was written before the failure has
  // to be taken back.
  EXPECT_EQ(files_in(game), kFirst);
  EXPECT_EQ(run_git(game, {"status", "--short"}), "");
  EXPECT_FALSE(git::has_unfinished_checkout(game));

  const Files mended = {{"changed", "3"}};
  // Drops the unusable commit and its index entry, so the mended version does not build on it.
  run_git(origin.path(), {"reset", "HEAD^"});
  origin.commit(mended);
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
  EXPECT_EQ(files_in(game), mended);
}

// Trees that git itself makes but will not check out.
TEST_F(GitClient, RefusesAHostileTreeAndKeepsTheVersionBefore) {
  const std::string good = run_git(origin.path(), {"rev-parse", "HEAD"}).substr(0, 40);
  const std::string blob = run_git(origin.path(), {"rev-parse", "HEAD:kept"}).substr(0, 40);
  const auto make_tree = [&](const std::string& entries) {
    // After `sh -c` the first argument is `$0`, here the repository, and the second is `$1`. `git
    // mktree` takes the names as they are given.
    return run_tool({"sh", "-c", R"(cd "$0" && printf "$1" | git mktree)", origin.path(), entries})
        .substr(0, 40);
  };
  const std::string inner = make_tree(fmt::format("100644 blob {}\tinner\n", blob));

  // Besides the plain names, these are spellings that some file systems take for .git: one in
  // other case, one a short name of Windows.
  for (const char* name : {".git", "..", ".GIT", "GIT~1"}) {
    const std::string tree =
        make_tree(fmt::format("040000 tree {}\t{}\n100644 blob {}\tkept\n", inner, name, blob));
    const std::string commit =
        run_git(origin.path(), {"commit-tree", tree, "-p", good, "-m", "Hostile"}).substr(0, 40);
    run_git(origin.path(), {"update-ref", "refs/heads/master", commit});
    EXPECT_THAT(fetch(), AllOf(HasSubstr("libgit error: the version has a path that cannot be "
                                         "checked out: '" +
                                         std::string(name) + "'"),
                               Not(ContainsRegex(kSuccess))));
    EXPECT_EQ(files_in(game), kFirst) << name;
    // Followed literally, ".." would put "inner" next to the game's folder.
    EXPECT_FALSE(fs::exists(dir / "inner")) << name;
  }
}

// A tree deeper than the library's walks can go would stop the launcher at every start once it was
// recorded; so it is refused before that, and also where an earlier run has recorded it.
TEST_F(GitClient, RefusesFoldersNestedTooDeepBeforeRecordingThem) {
  commit_nested_folders(origin.path(), kMaxDepth);
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
  Files expected = kSecond;
  std::string deepest = "deep";
  // `deep` is itself the first level, so one "/a" less than the limit is added: a limit of 3 would
  // give deep/a/a/file.
  for (int level = 1; level < kMaxDepth; ++level) deepest += "/a";
  expected[deepest + "/file"] = "same";
  EXPECT_EQ(files_in(game), expected);

  const std::string installed = run_git(game, {"rev-parse", "origin/master"});
  // A remote over the network sends what git will pack; from a local one the library packs it.
  for (const bool over_network : {true, false}) {
    // One level above the limit shows where it lies; 100'000 levels show that the check itself
    // copes with far deeper trees.
    commit_nested_folders(origin.path(), over_network ? kMaxDepth + 1 : 100'000);
    std::optional<GitServer> server;
    if (over_network) server.emplace(origin.path(), "git");
    set_remote(server ? server->url() : origin.path().string());
    // The second fetch has to refuse the version again, and not take it for one that is already
    // there.
    for (int round = 0; round < 2; ++round) {
      EXPECT_THAT(fetch(), AllOf(HasSubstr("libgit error: the version's folders are nested deeper"),
                                 Not(ContainsRegex(kSuccess))));
      EXPECT_EQ(files_in(game), expected);
      EXPECT_EQ(run_git(game, {"rev-parse", "origin/master"}), installed) << over_network;
    }
  }

  // As an earlier version left it, with the objects fetched and the commit recorded; and offline.
  dir.write("game/.git/objects/info/alternates", (origin.path() / ".git/objects").string());
  const std::string nested = run_git(origin.path(), {"rev-parse", "HEAD"}).substr(0, 40);
  run_git(game, {"update-ref", "refs/remotes/origin/master", nested});
  set_remote((dir / "gone").string());
  // The error has to name the depth, although the remote is missing as well.
  EXPECT_THAT(fetch(), HasSubstr("libgit error: the version's folders are nested deeper"));
  EXPECT_EQ(files_in(game), expected);

  set_remote(origin.path());
  // The way out for a player: once the origin has a usable version again, an ordinary fetch
  // installs it, in spite of the commit recorded above.
  run_git(origin.path(), {"reset", "--quiet", "--hard", installed.substr(0, 40)});
  origin.commit(kSecond);
  EXPECT_THAT(fetch(), ContainsRegex(kSuccess));
  EXPECT_EQ(files_in(game), kSecond);
}

}  // namespace
}  // namespace gf::testing

/*
 * Builds small zip archives with libzip, unpacks them with the marker name "8", and compares the
 * files that result. A refused or damaged archive must name its cause and leave no "8" behind, and
 * a later attempt with a good archive must still succeed.
 */
#include "launcher/unpacking.h"

#include <gmock/gmock.h>
#include <zip.h>

#include "launcher/game_origin.h"

namespace gf::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

class Unpacking : public ::testing::Test {
 protected:
  // The entries are stored as they are, under any name.
  void write_archive(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_t* zip = zip_open((dir / "archive").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (const auto& [name, bytes] : entries) {
      // The source only points at the bytes, which libzip reads in zip_close, so `entries` must
      // live until then.
      const zip_int64_t index =
          zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0), 0);
      // Without compression the content stands in the archive as it is, where a test can find and
      // change it.
      zip_set_file_compression(zip, index, ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
  }

  void unpack() { launcher::unpack(dir / "archive", game, "8"); }
  void expect_failure(const std::string& cause) {
    EXPECT_THAT([&] { unpack(); }, ThrowsMessage<std::exception>(HasSubstr(cause)));
    EXPECT_FALSE(fs::exists(game / "8"));
  }

  TempDir dir;
  const fs::path game = dir / "write/game";
};

TEST_F(Unpacking, WritesFoldersAndFilesListedOrNot) {
  // Near misses: "..d" is no parent folder and "80" is not the marker, but "./8/f" does lie in the
  // marker's folder. The string with a zero byte needs its explicit size of 2.
  write_archive({{"empty/", ""},
                 {"a/", ""},
                 {"a/图", std::string("\0x", 2)},
                 {"b/c/..d", ""},
                 {"80/e", "1"},
                 {"./8/f", "2"}});
  unpack();
  EXPECT_EQ(files_in(game),
            (Files{{"a/图", std::string("\0x", 2)}, {"b/c/..d", ""}, {"80/e", "1"}, {"8/f", "2"}}));
  EXPECT_TRUE(fs::is_directory(game / "empty"));
}

TEST_F(Unpacking, ADamagedArchiveLeavesNoMarkerAndIsUnpackedAgain) {
  write_archive({{"8/", ""}, {"8/inside", "1"}, {"last", "intact"}});
  const std::string whole = dir.read("archive");
  std::string flipped = whole;
  // Changes one byte of content and no size, so only the entry's checksum can tell. The entry
  // comes last, after good ones inside "8".
  flipped[whole.find("intact")] = 'I';

  for (const std::string& damaged : {std::string("no zip"), whole.substr(0, 150), flipped}) {
    dir.write("archive", damaged);
    expect_failure("cannot read the archive");
  }
  dir.write("archive", whole);
  unpack();
  EXPECT_EQ(files_in(game), (Files{{"8/inside", "1"}, {"last", "intact"}}));
}

TEST_F(Unpacking, RefusesNamesThatLeaveTheFolderBeforeWritingAnything) {
  const std::string absolute = dir / "outside";
  for (const std::string name : {"../x", "a/../../x", "..\\x", "a\\..\\..\\x", "a/..", "../", "\\x",
                                 "C:\\x", "c:x", absolute.c_str()}) {
    write_archive({{"harmless", "1"}, {name, ""}});
    expect_failure("'" + name + "' would lie outside the game folder");
    // The one file is the archive itself. "harmless" is listed before the bad name, so it would be
    // here too if names were checked only as they were written.
    EXPECT_EQ(files_in(dir.path()).size(), 1u) << name;
  }
}

TEST_F(Unpacking, DoesNotWriteThroughLinksThatAreThere) {
  dir.write("outside/file", "mine");
  fs::create_directories(game);
  // One link stands where the archive needs a folder and one where it needs a file. Following
  // either would overwrite "outside/file".
  fs::create_symlink(dir / "outside", game / "folder");
  fs::create_symlink(dir / "outside/file", game / "file");
  write_archive({{"folder/file", "1"}, {"file", "2"}});
  unpack();
  EXPECT_EQ(dir.read("outside/file"), "mine");
  EXPECT_EQ(files_in(game), (Files{{"folder/file", "1"}, {"file", "2"}}));
}

}  // namespace
}  // namespace gf::testing

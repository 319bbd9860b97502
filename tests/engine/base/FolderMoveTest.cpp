// Moving a file or a folder never loses a byte: renamed on one file system, copied then removed
// across two (a tmpfs beside the test's folder), finishing what an interrupted move left, and
// never overwriting what is already at the new place.
#include "engine/base/FolderMove.h"
#include "tests/support/FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every file below `dir` with its bytes, by relative path.
std::map<std::string, std::string> filesBelow(const fs::path& dir) {
  std::map<std::string, std::string> out;
  if (!fs::exists(dir)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) out[fs::relative(entry.path(), dir).string()] = fileText(entry.path());
  return out;
}

dev_t deviceOf(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
}

class FolderMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = "engine-move-test-" + std::to_string(::getpid());
    here_ = fs::temp_directory_path() / name;
    // Another file system, where the machine has one beside the temporary folder.
    if (fs::is_directory("/dev/shm") && deviceOf("/dev/shm") != deviceOf(fs::temp_directory_path()))
      elsewhere_ = fs::path("/dev/shm") / name;
    for (const auto& dir : {here_, elsewhere_})
      if (!dir.empty()) {
        fs::remove_all(dir);
        fs::create_directories(dir);
      }
  }
  void TearDown() override {
    for (const auto& dir : {here_, elsewhere_})
      if (!dir.empty()) fs::remove_all(dir);
  }
  fs::path here_, elsewhere_;
};

TEST_F(FolderMoveTest, FilesAndFoldersArriveWholeOnTheSameOrAnotherFileSystem) {
  const std::map<std::string, std::string> folder = {{"a.png", std::string("\x89PNG\0one", 8)}, {"deep/b.png", "two"}};
  for (const bool across : {false, true}) {
    SCOPED_TRACE(across ? "across file systems" : "on one file system");
    if (across && elsewhere_.empty()) {
      std::cout << "no second file system beside the temporary folder; moves across one not tried\n";
      continue;
    }
    const fs::path from = here_ / "old", to = (across ? elsewhere_ : here_) / "new" / "game";
    fs::remove_all(from);
    write(from / "settings.plist", "<plist/>");
    for (const auto& [name, bytes] : folder) write(from / "cache" / name, bytes);
    fs::create_symlink("settings.plist", from / "link");

    EXPECT_TRUE(moveEntry((from / "settings.plist").string(), (to / "settings.plist").string()));
    EXPECT_TRUE(moveEntry((from / "cache").string(), (to / "cache").string()));
    EXPECT_TRUE(moveEntry((from / "link").string(), (to / "link").string()));
    EXPECT_TRUE(moveEntry((from / "nothing-here").string(), (to / "nothing-here").string())) << "nothing to move";

    EXPECT_EQ(fileText(to / "settings.plist"), "<plist/>");
    EXPECT_EQ(filesBelow(to / "cache"), folder);
    EXPECT_EQ(fs::read_symlink(to / "link"), "settings.plist") << "a link moves as a link";
    EXPECT_TRUE(fs::is_empty(from)) << "nothing left behind, no temporary copy either";
    for (const auto& entry : fs::recursive_directory_iterator(to))
      EXPECT_NE(entry.path().extension(), ".moving") << "a temporary copy is left at " << entry.path();
  }
}

TEST_F(FolderMoveTest, WhatIsAlreadyAtTheNewPlaceIsNeverOverwritten) {
  const fs::path from = here_ / "old", to = here_ / "new";
  // An earlier move stopped after copying a.png (and left a half copy of b.png under its
  // temporary name); c.png was made at the new place since, with other bytes.
  write(from / "cache" / "a.png", "one");
  write(from / "cache" / "b.png", "two");
  write(from / "cache" / "c.png", "old three");
  write(to / "cache" / "a.png", "one");
  write(to / "cache" / "b.png.moving", "tw");
  write(to / "cache" / "c.png", "new three");
  write(from / "settings.plist", "old");
  fs::create_directories(to / "settings.plist");

  EXPECT_FALSE(moveEntry((from / "cache").string(), (to / "cache").string())) << "c.png could not move";
  EXPECT_EQ(filesBelow(to / "cache"), (std::map<std::string, std::string>{
                                          {"a.png", "one"}, {"b.png", "two"}, {"c.png", "new three"}, {"b.png.moving", "tw"}}));
  EXPECT_EQ(filesBelow(from / "cache"), (std::map<std::string, std::string>{{"c.png", "old three"}}))
      << "the same bytes went, different ones stayed";
  EXPECT_FALSE(moveEntry((from / "settings.plist").string(), (to / "settings.plist").string()));
  EXPECT_EQ(fileText(from / "settings.plist"), "old") << "a folder in the way leaves the file where it is";
}

}  // namespace
}  // namespace engine

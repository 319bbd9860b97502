// The folder lock: one holder at a time, in this process or another, named to the one refused;
// free again once the holder lets go or ends; never switched off by what stands in the lock
// file's place.
#include "engine/base/FolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(FolderLockTest, OneHolderAtATime) {
  const std::string folder = (fs::temp_directory_path() / ("folder-lock-" + std::to_string(::getpid())) / "new").string();
  std::string error;
  auto first = FolderLock::acquire(folder, "app.lock", &error);
  ASSERT_NE(first, nullptr) << error;  // the missing folder is made
  EXPECT_TRUE(fs::exists(folder + "/app.lock"));

  // Another open of the same file, here or in another process, is refused and told who holds it.
  FolderLock::Problem problem = FolderLock::Problem::None;
  EXPECT_EQ(FolderLock::acquire(folder, "app.lock", &error, &problem), nullptr);
  EXPECT_EQ(problem, FolderLock::Problem::InUse);
  EXPECT_EQ(error, folder + " is in use by another process (" + std::to_string(::getpid()) + ")");
  const pid_t child = ::fork();
  if (child == 0) _exit(FolderLock::acquire(folder, "app.lock", nullptr) ? 0 : 7);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 7);
  EXPECT_NE(FolderLock::acquire(folder, "other.lock", &error), nullptr);  // another name is another lock

  first.reset();
  auto again = FolderLock::acquire(folder, "app.lock", &error);
  EXPECT_NE(again, nullptr) << error;
  again.reset();

  // A holder that ends without letting go frees the folder all the same.
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto held = FolderLock::acquire(folder, "app.lock", nullptr);
    _exit(held ? 0 : 1);  // ends holding it
  }
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(FolderLock::acquire(folder, "app.lock", &error), nullptr) << error;

  // A lock that cannot be taken at all is not a folder in use.
  EXPECT_EQ(FolderLock::acquire(folder + "/app.lock", "x.lock", &error, &problem), nullptr);
  EXPECT_EQ(problem, FolderLock::Problem::NotWritable);
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;

  fs::remove_all(fs::path(folder).parent_path());
}

// Whatever stands in the lock file's place (a link to a file outside, a link to nothing, a
// folder, a FIFO) is moved aside and the lock taken on a regular file; nothing outside changes.
TEST(FolderLockTest, WhatStandsInTheLockFilesPlaceIsMovedAside) {
  const fs::path root = fs::temp_directory_path() / ("folder-lock-aside-" + std::to_string(::getpid()));
  const fs::path outside = root / "elsewhere" / "passwd";
  const fs::path lock = root / "folder" / "app.lock";
  const std::vector<std::pair<const char*, void (*)(const fs::path&, const fs::path&)>> cases = {
      {"link to a file", [](const fs::path& at, const fs::path& out) {
         std::ofstream(out) << "root:x:0:0";
         fs::create_symlink(out, at);
       }},
      {"link to nothing", [](const fs::path& at, const fs::path& out) { fs::create_symlink(out, at); }},
      {"folder", [](const fs::path& at, const fs::path&) { fs::create_directories(at); }},
      {"FIFO", [](const fs::path& at, const fs::path&) { ::mkfifo(at.c_str(), 0644); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(root);
    fs::create_directories(root / "folder");
    fs::create_directories(root / "elsewhere");
    make(lock, outside);
    const bool hadOutside = fs::exists(outside);

    std::string error;
    auto held = FolderLock::acquire((root / "folder").string(), "app.lock", &error);
    ASSERT_NE(held, nullptr) << error;
    EXPECT_EQ(fs::symlink_status(lock).type(), fs::file_type::regular);
    EXPECT_EQ(fs::exists(outside), hadOutside);
    if (hadOutside) {
      std::ifstream in(outside);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_EQ(text.str(), "root:x:0:0");
    }
    // And it guards: a second taker is refused.
    FolderLock::Problem problem = FolderLock::Problem::None;
    EXPECT_EQ(FolderLock::acquire((root / "folder").string(), "app.lock", &error, &problem), nullptr);
    EXPECT_EQ(problem, FolderLock::Problem::InUse);
  }
  fs::remove_all(root);
}

// Copies started at once over a folder standing in the lock file's place: each moves it aside or
// finds it moved, and exactly one of them gets the lock.
TEST(FolderLockTest, CopiesStartedTogetherOverAFolderInItsPlaceGiveOneHolder) {
  const fs::path root = fs::temp_directory_path() / ("folder-lock-race-" + std::to_string(::getpid()));
  constexpr int kCopies = 8;
  for (int round = 0; round < 5; ++round) {
    fs::remove_all(root);
    fs::create_directories(root / "app.lock" / "inside");
    int go[2], told[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(told), 0);
    std::vector<pid_t> children;
    for (int k = 0; k < kCopies; ++k) {
      const pid_t child = ::fork();
      if (child == 0) {
        ::close(go[1]);
        char c;
        (void)::read(go[0], &c, 1);  // all start together once the pipe closes
        auto held = FolderLock::acquire(root.string(), "app.lock", nullptr);
        const char answer = held ? '1' : '0';
        (void)::write(told[1], &answer, 1);
        ::sleep(1);  // holds it while the others try
        _exit(0);
      }
      children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);
    ::close(told[1]);
    int holders = 0;
    char answer;
    for (int k = 0; k < kCopies && ::read(told[0], &answer, 1) == 1; ++k) holders += answer == '1';
    ::close(told[0]);
    for (pid_t child : children) ::waitpid(child, nullptr, 0);
    EXPECT_EQ(holders, 1) << "round " << round;
    EXPECT_EQ(fs::symlink_status(root / "app.lock").type(), fs::file_type::regular);
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine

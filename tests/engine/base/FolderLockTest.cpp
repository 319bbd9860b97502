// The folder lock: one holder at a time, in this process or another, named to the one refused;
// free again once the holder lets go or ends.
#include "engine/base/FolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>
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
  bool inUse = false;
  EXPECT_EQ(FolderLock::acquire(folder, "app.lock", &error, &inUse), nullptr);
  EXPECT_TRUE(inUse);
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
  EXPECT_EQ(FolderLock::acquire(folder + "/app.lock", "x.lock", &error, &inUse), nullptr);
  EXPECT_FALSE(inUse);
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;

  fs::remove_all(fs::path(folder).parent_path());
}

}  // namespace
}  // namespace engine

// Files are written only as regular files of their own folder: a link (to a file elsewhere or to
// nothing), a folder or a FIFO in their place is moved aside, nothing outside the folder changes
// or appears, and the writer neither fails nor waits.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/RegularFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// What may stand where a file is to be written.
struct Intruder {
  const char* name;
  fs::file_type kind;  // of what is moved aside
  std::function<void(const fs::path& at, const fs::path& outside)> make;
};

const std::vector<Intruder>& intruders() {
  static const std::vector<Intruder> all = {
      {"a link to a file outside", fs::file_type::symlink,
       [](const fs::path& at, const fs::path& outside) {
         std::ofstream(outside) << "precious";
         fs::create_symlink(outside, at);
       }},
      {"a link to a missing file", fs::file_type::symlink,
       [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
      {"a folder", fs::file_type::directory,
       [](const fs::path& at, const fs::path&) { fs::create_directories(at / "inside"); }},
      {"a FIFO", fs::file_type::fifo, [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
  };
  return all;
}

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("regular-file-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "folder");
    fs::create_directories(root_ / "elsewhere");
    sink_ = Log::addSink([this](const std::string& line) { log_ += line + "\n"; });
  }
  void TearDown() override {
    Log::removeSink(sink_);
    fs::remove_all(root_);
  }

  // The folder and the place outside it, empty, for the next case.
  void freshFolders() {
    fs::remove_all(root_ / "folder");
    fs::remove_all(root_ / "elsewhere");
    fs::create_directories(root_ / "folder");
    fs::create_directories(root_ / "elsewhere");
    log_.clear();
  }

  // The one entry of the folder beside `name` that was moved aside.
  fs::path movedAside(const std::string& name) const {
    for (const auto& entry : fs::directory_iterator(root_ / "folder"))
      if (entry.path().filename().string().rfind(name + ".moved-", 0) == 0) return entry.path();
    return {};
  }

  // Checks that the outside file is as `intruder` left it and the intruder was moved aside.
  void expectMovedAside(const Intruder& intruder, const std::string& name) {
    const fs::path outside = root_ / "elsewhere" / "target";
    if (intruder.kind == fs::file_type::symlink && std::string(intruder.name).find("missing") != std::string::npos) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << "a file appeared outside the folder";
    } else if (intruder.kind == fs::file_type::symlink) {
      EXPECT_EQ(readAll(outside), "precious");
    }
    const fs::path aside = movedAside(name);
    ASSERT_FALSE(aside.empty()) << log_;
    EXPECT_EQ(fs::symlink_status(aside).type(), intruder.kind);
    EXPECT_NE(log_.find("moved aside as " + aside.string()), std::string::npos) << log_;
    EXPECT_TRUE(RegularFile::isRegular((root_ / "folder" / name).string()));
  }

  fs::path root_;
  int sink_ = 0;
  std::string log_;
};

TEST_F(RegularFileTest, OpeningMovesAsideWhatIsNotARegularFile) {
  for (const Intruder& intruder : intruders()) {
    SCOPED_TRACE(intruder.name);
    const fs::path at = root_ / "folder" / "app.log";
    freshFolders();
    intruder.make(at, root_ / "elsewhere" / "target");

    std::string error;
    std::FILE* file = RegularFile::openStream(at.string(), "w", &error);
    ASSERT_NE(file, nullptr) << error;
    std::fputs("line\n", file);
    std::fclose(file);
    EXPECT_EQ(readAll(at), "line\n");
    expectMovedAside(intruder, "app.log");
  }
}

TEST_F(RegularFileTest, AnAtomicWriteReplacesOnlyARegularFile) {
  for (const Intruder& intruder : intruders()) {
    SCOPED_TRACE(intruder.name);
    const fs::path at = root_ / "folder" / "data.plist";
    freshFolders();
    intruder.make(at, root_ / "elsewhere" / "target");

    EXPECT_TRUE(FileUtils::getInstance().writeFileAtomic(at.string(), "saved"));
    EXPECT_EQ(readAll(at), "saved");
    expectMovedAside(intruder, "data.plist");
  }
}

TEST_F(RegularFileTest, ARegularFileIsOpenedInPlaceAndNothingIsMoved) {
  const fs::path at = root_ / "folder" / "app.log";
  std::ofstream(at) << "old";
  std::FILE* file = RegularFile::openStream(at.string(), "a");
  ASSERT_NE(file, nullptr);
  std::fputs(" new", file);
  std::fclose(file);
  EXPECT_EQ(readAll(at), "old new");
  EXPECT_TRUE(movedAside("app.log").empty());
  EXPECT_TRUE(RegularFile::makeWay((root_ / "folder" / "nothing-here").string()));
}

TEST_F(RegularFileTest, WhatCannotBeMovedAsideIsNotOpened) {
  // A folder that is not a folder: nothing can be made in it.
  const fs::path blocked = root_ / "folder" / "a-file";
  std::ofstream(blocked) << "x";
  std::string error;
  EXPECT_EQ(RegularFile::open((blocked / "app.log").string(), O_WRONLY, &error), -1);
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;
  EXPECT_EQ(readAll(blocked), "x");
}

}  // namespace
}  // namespace engine

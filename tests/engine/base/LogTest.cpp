// The log's three outputs: sinks hear every line; stderr hears every line, only errors or none;
// the log file holds this session's lines, each after its local time, the sessions before it are
// kept up to a number, a start that gives up pushes none of them out, and one session cannot
// make it large. Debug lines reach the file and stderr only when asked for.
#include "engine/base/Log.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("engine-log-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    before_ = Log::stderrLevel();
  }
  void TearDown() override {
    Log::closeFile();
    Log::setStderr(before_);
    Log::setDebug(false);
    fs::remove_all(dir_);
  }
  // What a line and an error line put on stderr at a level.
  std::string stderrAt(Log::Stderr level) {
    const fs::path captured = dir_ / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    std::FILE* to = std::fopen(captured.c_str(), "w");
    ::dup2(::fileno(to), 2);
    Log::setStderr(level);
    log("a line of what happened");
    logError("a line the user must see");
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(to);
    Log::setStderr(before_);
    return readAll(captured);
  }

  fs::path dir_;
  Log::Stderr before_ = Log::Stderr::Everything;
};

TEST_F(LogTest, StderrHearsWhatItsLevelLetsThroughAndSinksHearEverything) {
  std::vector<std::string> heard;
  const int sink = Log::addSink([&heard](const std::string& line) { heard.push_back(line); });
  const struct {
    Log::Stderr level;
    const char* printed;
  } cases[] = {
      {Log::Stderr::Everything, "a line of what happened\na line the user must see\n"},
      {Log::Stderr::Errors, "a line the user must see\n"},
      {Log::Stderr::Nothing, ""},
  };
  for (const auto& c : cases) {
    heard.clear();
    EXPECT_EQ(stderrAt(c.level), c.printed);
    EXPECT_EQ(heard, (std::vector<std::string>{"a line of what happened", "a line the user must see"}));
  }
  Log::removeSink(sink);
}

TEST_F(LogTest, EachSessionHasItsFileAndOnlyTheLastFewAreKept) {
  const fs::path file = dir_ / "game.log";
  for (int session = 1; session <= 4; ++session) {
    ASSERT_TRUE(Log::openFile(file.string(), 3));
    log("session %d", session);
    logError("session %d went wrong", session);
  }
  Log::closeFile();
  EXPECT_EQ(withoutLogTimes(readAll(file)), "session 4\nsession 4 went wrong\n");
  EXPECT_EQ(withoutLogTimes(readAll(file.string() + ".1")), "session 3\nsession 3 went wrong\n");
  EXPECT_EQ(withoutLogTimes(readAll(file.string() + ".2")), "session 2\nsession 2 went wrong\n");
  EXPECT_FALSE(fs::exists(file.string() + ".3"));

  // Three starts that give up before they run (no display, say) add their lines to the last
  // session's file and push none of the sessions out.
  for (int start = 1; start <= 3; ++start) {
    Log::setFile(file.string(), 3);
    logError("start %d: no display", start);
    Log::closeFile();
  }
  EXPECT_EQ(withoutLogTimes(readAll(file)),
            "session 4\nsession 4 went wrong\nstart 1: no display\nstart 2: no display\nstart 3: no display\n");
  EXPECT_EQ(withoutLogTimes(readAll(file.string() + ".2")), "session 2\nsession 2 went wrong\n");

  // A session that logs without end stops at the limit, and says so.
  ASSERT_TRUE(Log::openFile(file.string(), 3));
  Log::setStderr(Log::Stderr::Nothing);
  const std::string line(999, 'x');
  for (int i = 0; i < 3000; ++i) Log::write(line);
  Log::setStderr(before_);
  Log::closeFile();
  EXPECT_LE(fs::file_size(file), static_cast<std::uintmax_t>(Log::kMaxFileBytes) + 1100);
  const std::string text = readAll(file);
  EXPECT_NE(text.find("full"), std::string::npos);
  // A folder where the log goes is kept out of the way, its contents whole, and the log written.
  fs::create_directories(dir_ / "a-folder" / "inside");
  ASSERT_TRUE(Log::openFile((dir_ / "a-folder").string(), 1));
  Log::closeFile();
  EXPECT_EQ(fs::symlink_status(dir_ / "a-folder").type(), fs::file_type::regular);
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(dir_))
    kept += entry.path().filename().string().rfind("a-folder.", 0) == 0 && fs::is_directory(entry.path() / "inside");
  EXPECT_EQ(kept, 1);
}

TEST_F(LogTest, LinesCarryTheirLocalTimeAndDebugLinesOnlyWhenAskedFor) {
  const fs::path file = dir_ / "game.log";
  Log::setStderr(Log::Stderr::Nothing);
  std::vector<std::string> heard;
  const int sink = Log::addSink([&heard](const std::string& line) { heard.push_back(line); });
  ASSERT_TRUE(Log::openFile(file.string(), 1));
  const std::time_t before = std::time(nullptr);
  log("a line");
  logDebug("a developer's line");
  Log::setDebug(true);
  logDebug("a developer's line, asked for");
  Log::closeFile();
  const std::time_t after = std::time(nullptr);
  Log::removeSink(sink);
  EXPECT_EQ(heard, (std::vector<std::string>{"a line", "a developer's line", "a developer's line, asked for"}));
  const std::string text = readAll(file);
  EXPECT_EQ(withoutLogTimes(text), "a line\na developer's line, asked for\n");
  // The time is the local one (the test runs in the machine's zone): the minute it started or
  // ended in.
  const auto minuteOf = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[24];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:", &local);
    return std::string(stamp);
  };
  EXPECT_TRUE(text.rfind(minuteOf(before), 0) == 0 || text.rfind(minuteOf(after), 0) == 0) << text;
}

}  // namespace
}  // namespace engine

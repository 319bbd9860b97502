// A game killed in the middle of saving never loses the player's progress: a child process saves
// in a loop and is killed at random moments, and every load afterwards holds a state the child
// had saved (never a mix of two, never a new game). LOAN_OFFICE_KILLS sets the number of kills.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Save number k: several fields that all tell k, so a load that mixed two saves shows.
void saveNumber(int k) {
  DataManager state;
  state.addCurrentMoney(static_cast<Money>(k));  // money, totalMoney and maxMoney
  state.setReviewVersion(k);
  state.setAdVisible(-k);
  state.save();
}

// The save number a loaded state tells, or -1 when its fields disagree.
int loadedNumber(const DataManager& dm) {
  const int k = dm.getReviewVersion();
  const bool agree = dm.getCurrentMoney() == static_cast<Money>(k) && dm.getTotalMoney() == static_cast<Money>(k) &&
                     dm.getMaxMoney() == static_cast<Money>(k) && dm.getAdVisible() == -k;
  return agree ? k : -1;
}

int temporaryFiles(const fs::path& folder) {
  int n = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos) ++n;
  return n;
}

// The child: goes on from the saved game like a restarted game would, then saves ever newer
// states, telling the parent once the first one is written.
[[noreturn]] void saveForever(int ready) {
  engine::Log::setStderrEnabled(false);
  DataManager dm;
  dm.load();
  int k = loadedNumber(dm);
  if (k < 0) _exit(3);
  for (bool first = true;; first = false) {
    saveNumber(++k);
    if (first && ::write(ready, "k", 1) != 1) _exit(4);
  }
}

TEST(KillTest, AGameKilledWhileSavingKeepsItsLastSave) {
  const char* setting = std::getenv("LOAN_OFFICE_KILLS");
  const int kills = setting ? std::atoi(setting) : 200;
  // Saves go to a folder of their own, the log stays off stderr; both are put back at the end.
  struct Scope {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string previous = files.getWritablePath();
    const fs::path folder = fs::path(previous) / "kill-test";
    Scope() {
      fs::remove_all(folder);
      fs::create_directories(folder);
      files.setWritablePath(folder.string() + "/");
      engine::Log::setStderrEnabled(false);
    }
    ~Scope() {
      engine::Log::setStderrEnabled(true);
      files.setWritablePath(previous);
      fs::remove_all(folder);
    }
  } scope;
  const fs::path& folder = scope.folder;

  saveNumber(1);
  // Kill moments spread over about two saves, so they fall in every part of one.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 10; ++i) saveNumber(1);
  const auto saveTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 10;
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> delay(0, static_cast<int>(2 * saveTime.count()) + 1);

  int last = 1;
  int interrupted = 0;  // kills that left a temporary file: a write was cut short
  for (int n = 0; n < kills; ++n) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      saveForever(pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    const bool started = ::read(pipeEnds[0], &byte, 1) == 1;
    ::close(pipeEnds[0]);
    if (started) ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "the child stopped before its first save, status " << status;
    if (temporaryFiles(folder) > 0) ++interrupted;

    DataManager dm;
    dm.load();
    const int k = loadedNumber(dm);
    ASSERT_GT(k, last) << "kill " << n << ": the load holds no save at least as new as the child's first";
    last = k;
    ASSERT_EQ(temporaryFiles(folder), 0) << "kill " << n;
  }
  std::printf("%d kills, %d in the middle of a write; the last load held save %d\n", kills, interrupted, last);
}

}  // namespace

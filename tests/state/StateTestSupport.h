// Helpers for the game-state tests: a manual clock installed for one test, the log lines written
// meanwhile, and a clean save folder.
#pragma once

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "state/DataManager.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace state_test {

// Installs a manual clock for the lifetime of the object and puts the system clock back after.
class ClockScope {
 public:
  explicit ClockScope(std::int64_t start) : clock_(std::make_shared<engine::ManualClock>(start)) {
    engine::Clock::setCurrent(clock_);
  }
  ~ClockScope() { engine::Clock::setCurrent(nullptr); }
  void set(std::int64_t t) { clock_->set(t); }
  void advance(double s) { clock_->advance(s); }

 private:
  std::shared_ptr<engine::ManualClock> clock_;
};

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture() : id_(engine::Log::addSink([this](const std::string& line) { lines_.push_back(line); })) {}
  ~LogCapture() { engine::Log::removeSink(id_); }
  const std::vector<std::string>& lines() const { return lines_; }
  bool has(const std::string& line) const { return std::find(lines_.begin(), lines_.end(), line) != lines_.end(); }
  bool hasContaining(const std::string& part) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  long count(const std::string& line) const { return std::count(lines_.begin(), lines_.end(), line); }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int id_;
};

// Removes the save file and its backup copy.
inline void removeSaveFiles() {
  std::error_code ec;
  std::filesystem::remove_all(DataManager::getSavePath(), ec);
  std::filesystem::remove_all(DataManager::getBackupPath(), ec);
}

// Unlocks debtor i and lends to it until it has `loans` loans.
inline void lend(DataManager& dm, int i, int loans) {
  dm.setAreaUnlock(i);
  for (int n = 1; n < loans; ++n) dm.addAreaNum(i);
}

}  // namespace state_test

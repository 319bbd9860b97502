#include "tests/play/PlaySession.h"

#include "engine/base/Plist.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Quotes an argument for the shell the test starts the game through.
std::string shellQuoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

PlaySession::PlaySession(std::string script, std::string save, std::int64_t now)
    : script_(std::move(script)), save_(std::move(save)), now_(now) {
  const std::string name = fs::path(script_).stem().string();
  folder_ = (fs::temp_directory_path() / ("loan-office-play-" + name + "-" + std::to_string(::getpid()))).string();
  fs::remove_all(folder_);
  fs::create_directories(folder_);
  if (!save_.empty())
    fs::copy_file(fs::path(LOAN_OFFICE_FIXTURES) / "saves" / save_, fs::path(folder_) / "data.plist");
}

PlaySession::~PlaySession() {
  std::error_code ec;
  if (!::testing::Test::HasFailure()) fs::remove_all(folder_, ec);
}

int PlaySession::run(const std::vector<std::string>& extraArgs) {
  const std::string logFile = folder_ + "/run.log";
  // In its own folder, so that the screenshots and node dumps a script writes land there too.
  // In UTC, so that the local dates of the saves and the login bonus are the same everywhere.
  // Verbose: every log line to stderr, where the test reads them.
  std::string command = "cd " + shellQuoted(folder_) + " && TZ=UTC " + shellQuoted(LOAN_OFFICE_GAME) + " --headless --verbose --seed 1 --now " + std::to_string(now_) +
                        " --data-dir " + shellQuoted(folder_) + " --play " +
                        shellQuoted(std::string(LOAN_OFFICE_PLAY_SCRIPTS) + "/" + script_);
  for (const auto& arg : extraArgs) command += " " + shellQuoted(arg);
  command += " > " + shellQuoted(logFile) + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  log_ = text.str();
  savedGame_ = engine::Plist::readFile(folder_ + "/data.plist");
  if (status == -1 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string PlaySession::saved(const std::string& key) const {
  if (!savedGame_ || !savedGame_->isDictionary()) return "";
  const auto& dict = savedGame_->dict();
  const auto it = dict.find(key);
  return it == dict.end() ? "" : it->second.asString();
}

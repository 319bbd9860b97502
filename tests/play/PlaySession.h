// Runs the game headless on a script, from a save fixture, in a folder of its own, and reads the
// save it leaves: what every scripted session of tests/play shares.
//
//   PlaySession session("office-first-loans.play", "office-quiet.plist");
//   ASSERT_EQ(session.run(), 0);
//   EXPECT_EQ(session.saved("_money"), "7");
#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlaySession {
 public:
  // `save` is a file of tests/fixtures/saves, or "" for a first start.
  PlaySession(std::string script, std::string save, std::int64_t now = 1767603600);
  ~PlaySession();

  // Runs loan-office on the script with --seed 1 in the session's folder (where the files the
  // script writes go); the exit code (-1 when it could not start).
  int run(const std::vector<std::string>& extraArgs = {});

  // A field of the save the run left, as text ("" when missing).
  std::string saved(const std::string& key) const;
  const std::string& folder() const { return folder_; }
  const std::string& log() const { return log_; }

 private:
  std::string script_;
  std::string save_;
  std::int64_t now_;
  std::string folder_;
  std::string log_;
  std::optional<engine::Value> savedGame_;
};

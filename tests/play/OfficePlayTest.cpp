// Scripted sessions of the office, played by touches through the real game, and the save they
// leave, checked to the yen.
#include "engine/base/FileUtils.h"
#include "engine/base/FolderLock.h"
#include "engine/base/Plist.h"
#include "tests/play/PlaySession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(OfficePlay, TwentyTapsTwoLoansAndTwoBackPresses) {
  PlaySession session("office-first-loans.play", "office-quiet.plist");
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_money"), "7");
  EXPECT_EQ(session.saved("_totalTaped"), "20");
  EXPECT_EQ(session.saved("_areaUnlockFlg0"), "1");
  EXPECT_EQ(session.saved("_areaNum0"), "2");
  EXPECT_EQ(session.saved("_tutorialState"), "15");
}

TEST(OfficePlay, ASaveCarriedByItsCodeComesBackAsItWasAndKeepsTheStateBefore) {
  PlaySession session("office-save-code.play", "office-quiet.plist");
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_totalTaped"), "10");
  EXPECT_EQ(session.saved("_money"), "10");
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(session.folder()))
    if (entry.path().filename().string().rfind("data-20260105-", 0) == 0) kept.push_back(entry.path().string());
  ASSERT_EQ(kept.size(), 1u);
  const auto before = engine::Plist::readFile(kept[0]);
  ASSERT_TRUE(before && before->isDictionary());
  EXPECT_EQ(before->dict().at("_totalTaped").asString(), "30");
}

// The scripts that take the office's screenshots still find every button they press and every
// window they expect, and write their pictures.
TEST(OfficePlay, TheScreenshotScriptsRunToTheirEnd) {
  const struct {
    const char* script;
    const char* save;
    std::vector<std::string> pictures;
  } cases[] = {
      {"first-start-screens.play", "", {"start-splash.png", "start-loading.png", "start-opening.png", "office-first-story.png"}},
      {"office-level1-screens.play", "office-quiet.plist", {"office-level1.png", "office-unlock-window.png"}},
      {"office-screens.play", "office-busy.plist", {"office-busy-combo.png", "office-loan-window.png", "office-exit-window.png"}},
      {"office-events-screens.play", "office-quiet.plist", {"door-failed.png", "door-broken.png", "medal-cut-in.png", "settings-window.png",
                                                            "save-code-exported.png", "save-code-import.png", "save-code-refused.png"}},
      {"tutorial-screens.play", "", {"tutorial-story-line.png", "tutorial-telephone-step.png", "tutorial-intruder.png",
                                     "tutorial-intruder-defeated.png", "tutorial-door-halfway.png", "tutorial-login-bonus.png"}},
  };
  for (const auto& c : cases) {
    PlaySession session(c.script, c.save);
    ASSERT_EQ(session.run(), 0) << c.script << "\n" << session.log();
    for (const auto& picture : c.pictures)
      EXPECT_TRUE(std::filesystem::file_size(session.folder() + "/" + picture) > 10000) << picture;
  }
}

// A second copy of the game on a data folder another copy holds says so, touches nothing there
// but the end of the log, and ends with a failure code (a headless copy has no window to ask).
TEST(OfficePlay, ASecondCopyOnTheSameDataFolderLeavesItAlone) {
  PlaySession session("office-first-loans.play", "office-quiet.plist");
  std::string error;
  auto first = engine::FolderLock::acquire(session.folder(), "loan-office.lock", &error);
  ASSERT_NE(first, nullptr) << error;
  const auto before = engine::FileUtils::getInstance().getContents(session.folder() + "/data.plist");

  EXPECT_NE(session.run(), 0);

  EXPECT_NE(session.log().find("another copy is running on this data folder"), std::string::npos)
      << session.log();
  EXPECT_EQ(engine::FileUtils::getInstance().getContents(session.folder() + "/data.plist"), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(session.folder()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"data.plist", "loan-office.lock", "loan-office.log", "run.log"}));
  const auto log = engine::FileUtils::getInstance().getContents(session.folder() + "/loan-office.log");
  EXPECT_NE(log.value_or("").find("another copy is running on this data folder"), std::string::npos);
}

// Sixteen hours after the save, overnight: the office opens on the report of the time away, the
// day's login bonus after it; eight hours in the background bring the report again.
TEST(OfficePlay, AfterANightAwayTheReportComesBeforeTheLoginBonus) {
  PlaySession session("office-absence.play", "office-busy.plist", 1767603600 + 16 * 3600);
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_lastLoginBonusTime"), "20260106");
  for (const char* picture : {"absence-report.png", "absence-login-bonus.png", "absence-report-return.png"})
    EXPECT_TRUE(std::filesystem::file_size(session.folder() + "/" + picture) > 10000) << picture;
}

}  // namespace

// A scripted visit to the record screen through the real game: what reached the host, and the
// save it leaves, which differs from the one it started from only by the medal the visit awards.
#include "bridge/DesktopHost.h"
#include "engine/base/Plist.h"
#include "scenes/record/RecordScene.h"
#include "tests/play/PlaySession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

// The position of `line` in the log, or npos.
std::size_t lineAt(const std::string& log, const std::string& line) { return log.find(line + "\n"); }

TEST(RecordPlay, AVisitOpensAMedalSharesReplaysAnEpisodeAndKeepsTheSaveButForItsMedal) {
  PlaySession session("record-visit.play", "record-visit.plist");
  ASSERT_EQ(session.run(), 0) << session.log();
  const std::string& log = session.log();

  // The host heard the screen view and the interstitial on entry, then the share: the message
  // with the lifetime total written out and the game page address, and the picture.
  const std::size_t view = lineAt(log, "screen view: RecordScene");
  ASSERT_NE(view, std::string::npos) << log;
  EXPECT_GT(lineAt(log, "goodAdShowInter: no ad network on the desktop"), view);
  EXPECT_NE(log.find("share to Twitter (image /"), std::string::npos) << log;
  EXPECT_NE(log.find("/sns.jpg)\n"), std::string::npos) << log;
  const std::string tweet =
      "open https://twitter.com/intent/tweet?text=" + DesktopHost::urlEncode(RecordScene::shareMessage(98765432109ULL));
  EXPECT_NE(lineAt(log, tweet), std::string::npos) << log;
  EXPECT_GT(log.rfind("screen view: GameScene"), view) << "back in the office afterwards";

  // The save: the medal for ten medals and its count of new medals; the save time; nothing else.
  const auto before = engine::Plist::readFile(std::string(LOAN_OFFICE_FIXTURES) + "/saves/record-visit.plist");
  ASSERT_TRUE(before && before->isDictionary());
  const std::set<std::string> changed{"_achivment20", "_title", "_endTime"};
  for (const auto& [key, value] : before->dict()) {
    if (!changed.count(key)) {
      EXPECT_EQ(session.saved(key), value.asString()) << key;
    }
  }
  EXPECT_EQ(session.saved("_achivment20"), "1");
  EXPECT_EQ(session.saved("_title"), "5");
  EXPECT_GT(std::stoll(session.saved("_endTime")), 1767603600LL);
  EXPECT_EQ(session.saved("_tutorialState"), "15") << "a replay after the tutorial leaves it finished";
}

// The script that takes the record screen's pictures finds every button it presses and every
// window it expects, and writes its pictures.
TEST(RecordPlay, TheScreenshotScriptRunsToItsEnd) {
  PlaySession session("record-screens.play", "record-visit.plist");
  ASSERT_EQ(session.run(), 0) << session.log();
  for (const char* picture : {"record-top.png", "record-medals.png", "record-medal-held.png", "record-medal-veiled.png",
                              "record-stories.png", "record-replay.png"})
    EXPECT_GT(std::filesystem::file_size(session.folder() + "/" + picture), 10000u) << picture;
}

}  // namespace

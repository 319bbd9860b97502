// A new game played through the whole tutorial by touches alone, and the save it leaves.
#include "tests/play/PlaySession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TutorialPlay, ANewGamePlayedToTheEndOfTheTutorialByTouches) {
  PlaySession session("tutorial.play", "");
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_tutorialState"), "15");
  EXPECT_EQ(session.saved("_opFlg"), "1");
  EXPECT_EQ(session.saved("_areaUnlockFlg0"), "1");
  EXPECT_EQ(session.saved("_areaUnlockFlg1"), "1");
  EXPECT_EQ(session.saved("_impedimentCrushNum"), "1");
  EXPECT_EQ(session.saved("_shutterSuccessNum"), "1");
  EXPECT_NE(session.saved("_openDate0"), "0");
  EXPECT_NE(session.saved("_openDate1"), "0");
  // 15 taps pay the first unlock (15), the intruder and the door pay their least (100 each), the
  // second unlock costs 100, the reward is 2000; the two debtors' income adds a few yen.
  const long money = std::stol(session.saved("_money"));
  EXPECT_GE(money, 2100);
  EXPECT_LT(money, 2150);
  // The first login bonus: one item of the three kinds it gives.
  int items = 0;
  for (const char* key : {"_miniDefenceNum", "_defenceNum", "_miniFeverNum", "_feverNum"})
    items += std::stoi(session.saved(key));
  EXPECT_EQ(items, 1);
  EXPECT_EQ(session.saved("_feverNum"), "0");
  EXPECT_EQ(session.saved("_lastLoginBonusTime"), "20260105");
}

}  // namespace

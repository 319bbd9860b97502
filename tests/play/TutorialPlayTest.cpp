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
  // Everything credited: 15 taps of 1 yen, the intruder's and the door's least payouts (100
  // each), the 2000-yen reward, and 3 yen of the two debtors' income over the run; spent: the two
  // unlocks, 15 and 100.
  EXPECT_EQ(session.saved("_totalMoney"), "2218");
  EXPECT_EQ(session.saved("_money"), "2103");
  // The first login bonus under --seed 1 draws 31: the half guard, one in stock.
  EXPECT_EQ(session.saved("_miniDefenceNum"), "1");
  for (const char* key : {"_defenceNum", "_miniFeverNum"}) EXPECT_EQ(session.saved(key), "0") << key;
  EXPECT_EQ(session.saved("_feverNum"), "0");
  EXPECT_EQ(session.saved("_lastLoginBonusTime"), "20260105");
}

}  // namespace

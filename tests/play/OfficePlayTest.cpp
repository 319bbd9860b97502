// Scripted sessions of the office, played by touches through the real game, and the save they
// leave, checked to the yen.
#include "tests/play/PlaySession.h"

#include <gtest/gtest.h>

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

}  // namespace

// The game played from a desktop's keyboard, by scripts of keys alone (office-keyboard.play,
// tutorial-keyboard.play), and the saves they leave.
#include "tests/play/PlaySession.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardPlay, TheOfficeIsPlayedByKeysThatDoOnlyWhatATapCould) {
  PlaySession session("office-keyboard.play", "office-quiet.plist");
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_totalTaped"), "20");
  EXPECT_EQ(session.saved("_shutterSuccessNum"), "1") << "the door broken by keys";
  // 19 taps of 1 yen, the twentieth paying twenty, and the broken door's least payout of 100.
  EXPECT_EQ(session.saved("_money"), "139");
  EXPECT_EQ(session.saved("_areaUnlockFlg0"), "0") << "Enter in the debtor's window lends nothing";
}

TEST(KeyboardPlay, TheTutorialTakesEnterAndSpaceButKeepsItsFooterOff) {
  PlaySession session("tutorial-keyboard.play", "");
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_totalTaped"), "15");
  EXPECT_EQ(session.saved("_tutorialState"), "2");
}

}  // namespace

// Scripted sessions of the shop, played by touches through the real game, and the save they
// leave, checked to the yen.
#include "tests/play/PlaySession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ShopPlay, AnOfficeBuiltALevelRaisedABoostUsedAndTwoBackPresses) {
  PlaySession session("shop-session.play", "shop-session.plist");
  // run() also reads the save back, so saved() gives "" before it; a failed run stops the test
  // here and prints the game's log.
  ASSERT_EQ(session.run(), 0) << session.log();
  EXPECT_EQ(session.saved("_tapLv"), "2");
  EXPECT_EQ(session.saved("_areaLv0"), "11");
  EXPECT_EQ(session.saved("_miniFeverNum"), "1");
  EXPECT_EQ(session.saved("_miniFeverTime"), "60");
  // An exact sum can be expected because run() fixes the seed at 1 and the starting clock; it is
  // compared as text, like every saved() value.
  EXPECT_EQ(session.saved("_money"), "4850");
  EXPECT_NE(session.saved("_openDate2"), "0") << "the second office's story opened";
}

TEST(ShopPlay, TheScreenshotScriptRunsToItsEnd) {
  PlaySession session("shop-screens.play", "shop-funds.plist");
  ASSERT_EQ(session.run(), 0) << session.log();
  // The script's relative picture names land in the session's folder, where run() starts the game;
  // file_size throws if one is missing, which also fails the test.
  for (const char* picture : {"shop-top.png", "shop-review-window.png", "shop-share-window.png", "shop-item-window.png",
                              "shop-build-list.png", "shop-build-window.png", "shop-upgrades.png",
                              "shop-upgrade-window.png", "shop-upgrade-bought.png", "office-tap-level2.png"})
    EXPECT_TRUE(std::filesystem::file_size(session.folder() + "/" + picture) > 10000) << picture;
  EXPECT_EQ(session.saved("_tapLv"), "2");
  EXPECT_EQ(session.saved("_areaLv0"), "101");
}

}  // namespace

// Headless pictures of the record screen, written to the folder LOAN_OFFICE_SCREENSHOTS names
// (nothing is written without it): the page at its top, at the medal grid and at the story list,
// a held and a veiled medal's window, and a replayed story line.
#include "engine/scene/ScrollView.h"
#include "scenes/record/RecordScene.h"
#include "tests/support/ScreenTest.h"

#include <cstdlib>
#include <string>

namespace {

class RecordScreenshotsTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const char* dir = std::getenv("LOAN_OFFICE_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "set LOAN_OFFICE_SCREENSHOTS to a folder to write the pictures";
    folder = dir;
  }
  void shoot(const std::string& name) { screenshot(folder + "/" + name + ".png"); }
  void jumpTo(float percent) {
    dynamic_cast<engine::ScrollView*>(node("RecordScene/164"))->jumpToPercentVertical(percent);
    frames(1);
  }
  std::string folder;
};

TEST_F(RecordScreenshotsTest, ThePageItsWindowsAndAReplay) {
  loadSave("record-collector.plist");
  run(RecordScene::createScene());
  shoot("record-top");
  jumpTo(38);
  shoot("record-medals");
  tap("RecordScene/164/165/MedalBtn3");
  shoot("record-medal-held");
  tap("RecordScene/193/**/CloseBtn");
  tap("RecordScene/164/165/MedalBtn2");
  shoot("record-medal-veiled");
  tap("RecordScene/193/**/CloseBtn");
  jumpTo(74);
  shoot("record-stories");
  tap("RecordScene/164/165/*/StoryBtn2");
  step(0.5);
  tapAt(engine::Vec2(320, 800));
  step(0.5);
  shoot("record-replay");
}

}  // namespace

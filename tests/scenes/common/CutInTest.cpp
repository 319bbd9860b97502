// The cut-ins: in from the right in 0.3 s, a second in the middle, out to the left in 0.3 s, gone.
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/CutIn.h"
#include "tests/support/ScreenTest.h"

namespace {

// Gives every test an empty running scene, so the children found in it later come from the cut-in
// calls. The tests then move time on by frames or seconds and look at positions, tags, sounds and
// the callback at chosen moments of the slide.
class CutInTest : public screen_test::ScreenTest {
 protected:
  engine::Scene* scene_ = nullptr;
  void SetUp() override {
    ScreenTest::SetUp();
    scene_ = engine::Scene::create();
    run(scene_);
  }
};

TEST_F(CutInTest, TheMedalSlidesInStaysAndLeavesInOnePointSixSeconds) {
  // Forgets earlier sounds, as the list below must hold exactly one.
  audio().clear();
  auto* medal = CutIn::showMedal(scene_);
  ASSERT_NE(medal, nullptr);
  EXPECT_EQ(medal->getTag(), 190);
  // 400 points past the right edge of the 640 wide design; the height is 150 above its middle,
  // 1136 / 2 = 568.
  EXPECT_FLOAT_EQ(medal->getPositionX(), 640 + 400);
  EXPECT_FLOAT_EQ(medal->getPositionY(), 568 + 150);
  frames(1);
  EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/cutin_success.mp3"});
  // With the frame above this makes 18, and 18 / 60 = 0.3 s.
  frames(17);  // 0.3 s
  EXPECT_FLOAT_EQ(medal->getPositionX(), 320);
  frames(60);  // the stay
  EXPECT_FLOAT_EQ(medal->getPositionX(), 320);
  // One frame short of the end: 1 + 17 + 60 + 17 = 95. Frame 96, at 1.6 s, removes the medal, so
  // it is looked up by tag and `medal` is not used again.
  frames(17);
  EXPECT_EQ(scene_->getChildByTag(190), static_cast<engine::Node*>(medal));
  frames(1);
  EXPECT_EQ(scene_->getChildByTag(190), nullptr);
}

TEST_F(CutInTest, CutInsStartedOneAfterAnotherEachRunToTheEnd) {
  CutIn::showMedal(scene_);
  step(0.2);
  CutIn::showMedal(scene_);
  // Now at 1.7 s: the first medal ended at 1.6 s, while the second, begun at 0.2 s, lasts until
  // 1.8 s.
  step(1.5);
  EXPECT_EQ(scene_->getChildrenCount(), 1u);
  step(0.2);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(CutInTest, TheBannerCarriesItsCaptionAndCallsBackAsItLeaves) {
  int calls = 0;
  CutIn::showBanner(scene_, "cut_02.png", "1,250円回收成功", "se/cutin_success.mp3", [&] { ++calls; });
  auto* picture = scene_->getChildByTag(191);
  auto* caption = dynamic_cast<engine::Label*>(scene_->getChildByTag(192));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->getString(), "1,250円回收成功");
  EXPECT_FLOAT_EQ(caption->getPositionX(), picture->getPositionX());
  EXPECT_FLOAT_EQ(caption->getPositionY(), picture->getPositionY() - picture->getContentSize().height / 2 + 30);
  step(1.0);
  // 1.0 s falls within the stay, which runs from 0.3 s to 1.3 s.
  EXPECT_FLOAT_EQ(caption->getPositionX(), 320);
  EXPECT_EQ(calls, 0);
  step(0.6);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scene_->getChildByTag(191), nullptr);
  EXPECT_EQ(scene_->getChildByTag(192), nullptr);
}

TEST_F(CutInTest, ABannerWithoutCaptionShowsOnlyItsPicture) {
  CutIn::showBanner(scene_, "cut_01.png", "", "se/cutin_failed.wav");
  EXPECT_NE(scene_->getChildByTag(191), nullptr);
  EXPECT_EQ(scene_->getChildByTag(192), nullptr);
  frames(1);
  // Nothing was cleared here, so only the latest sound is compared.
  EXPECT_EQ(audio().effectsPlayed().back(), "se/cutin_failed.wav");
}

}  // namespace

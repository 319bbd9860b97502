// The debtor list and the figures walking to the desk.
#include "engine/runtime/Director.h"
#include "engine/scene/ScrollView.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/UILayer.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <algorithm>

namespace {

using office_test::OfficeTest;
using office_test::plusPath;

class AreaTest : public OfficeTest {
 protected:
  engine::Node* container() const { return child(GameScene::AREA_LIST_TAG)->getChildByTag(GameScene::AREA_CONTAINER_TAG); }
  std::string labelText(int tag) const {
    auto* label = dynamic_cast<engine::Label*>(container()->getChildByTag(tag));
    return label ? label->getString() : "(none)";
  }
  static void lend(DataManager& data, int i, int loans) {
    data.setAreaUnlock(i);
    while (data.getAreaNum(i) < loans) data.addAreaNum(i);
  }
};

TEST_F(AreaTest, FiguresGoOutAboutHalfOfWhatIsMissingAFrame) {
  // Ten loans: 5 leave in the first frame, 3 in the second, 1 in each of the next two.
  enterOffice([](DataManager& data) { lend(data, 4, 10); });
  // Entering the office ran its first frame already.
  const int expected[] = {5, 8, 9, 10, 10};
  EXPECT_EQ(office()->getWalkingCount(4), expected[0]);
  for (int k = 1; k < 5; ++k) {
    frames(1);
    EXPECT_EQ(office()->getWalkingCount(4), expected[k]) << "frame " << k + 1;
  }
  EXPECT_EQ(childrenWithTag(GameScene::WALKER_TAG), 10);
}

TEST_F(AreaTest, EachLoanKeepsAFigureWalkingUpToFiftyAndArrivalsAreReplaced) {
  const struct {
    int loans;
    int walking;
  } cases[] = {{3, 3}, {50, 50}, {200, 50}};  // loans, figures kept walking
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) { lend(data, 2, c.loans); });
    step(1.0);  // all are out
    for (int k = 0; k < 180; ++k) {  // three more seconds: every figure arrives at least once
      frames(1);
      // What the next frame does first: of the missing figures, half (rounded up) are sent out
      // at once, the rest in the frames after, never more than 50 on the way.
      const int before = office()->getWalkingCount(2);
      const int missing = c.loans - before;
      office()->showCharacter();
      ASSERT_EQ(office()->getWalkingCount(2), before + std::min((missing + 1) / 2, 50 - before))
          << c.loans << ", frame " << k;
    }
    // Figures that arrived in the last frame may still be missing: sent out again with no frame
    // in between, half of the missing each time, every loan has its figure, never more than 50.
    for (int k = 0; k < 8; ++k) office()->showCharacter();
    EXPECT_EQ(office()->getWalkingCount(2), c.walking) << c.loans;
    EXPECT_EQ(childrenWithTag(GameScene::WALKER_TAG), c.walking) << c.loans;
  }
}

TEST_F(AreaTest, LockedAndUnlockedStripsShowWhatTheyShould) {
  enterOffice([](DataManager& data) {
    lend(data, 0, 12);
    data.addAreaLv(0, 110);  // office levels 2 and 3
  });
  // Debtor 0: its office picture at its level, the walking character, income and loans.
  EXPECT_EQ(frameOf(container()->getChildByTag(33)), "area_m_01_02.png");
  EXPECT_NE(container()->getChildByTag(43), nullptr);
  EXPECT_EQ(container()->getChildByTag(63), nullptr);
  EXPECT_EQ(labelText(73), HeaderLayer::numberFormat(dm().getPointSecond(0)) + " /秒");
  EXPECT_EQ(labelText(93), "12回");
  // Debtor 1 is locked: the veil and the placeholder, no labels.
  EXPECT_EQ(frameOf(container()->getChildByTag(32)), "area_m_02_secret.png");
  EXPECT_NE(container()->getChildByTag(62), nullptr);
  EXPECT_EQ(container()->getChildByTag(72), nullptr);
  EXPECT_EQ(container()->getChildByTag(92), nullptr);

  dm().addAreaNum(0);  // the labels follow on the next frame
  frames(1);
  EXPECT_EQ(labelText(93), "13回");
}

TEST_F(AreaTest, ThePlusButtonOpensTheRightWindowOrNothingAtTheLoanMaximum) {
  const struct {
    const char* name;
    int loans;  // 0: locked
    bool window;
  } cases[] = {{"locked", 0, true}, {"lent to", 5, true}, {"at 1000 loans", 1000, false}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) {
      if (c.loans) lend(data, 0, c.loans);
    });
    audio().clear();
    tap(plusPath(0));
    EXPECT_EQ(effectCount("se/click.mp3"), 1) << c.name;
    EXPECT_EQ(window() != nullptr, c.window) << c.name;
    if (c.window) {
      EXPECT_NE(findNamed(window(), c.loans ? "AddNumBtn" : "UnlockBtn"), nullptr) << c.name;
    }
  }
}

TEST_F(AreaTest, DuringTheTutorialThePlusButtonsStayDisabledUntilReleased) {
  DataManager::resetForTests();
  dm().addTutorialState();  // the tapping step: no plus button is needed yet
  run(GameScene::createScene());
  for (int i = 0; i < 10; ++i)
    EXPECT_FALSE(dynamic_cast<engine::MenuItem*>(node(plusPath(i)))->isEnabled()) << i;
  office()->areaBtnEnable();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(dynamic_cast<engine::MenuItem*>(node(plusPath(i)))->isEnabled()) << i;
}

TEST_F(AreaTest, TheStripCharacterWalksALegInFourSecondsOverTheOfficeLevel) {
  const struct {
    int officeLevelFlags;  // added to the debtor's office-level digits
    float leg;
  } cases[] = {{0, 4}, {10, 2}, {1110, 1}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) {
      lend(data, 0, 1);
      data.addAreaLv(0, c.officeLevelFlags);
    });
    engine::Node* character = container()->getChildByTag(43);
    ASSERT_NE(character, nullptr);
    // Its walk starts after 0.5 s: the first leg, from the strip's right edge to x = 280.
    step(0.5 + c.leg - 0.1);
    EXPECT_GT(character->getPositionX(), 280) << c.leg;
    EXPECT_FALSE(character->isFlippedX()) << c.leg;
    step(0.2);
    EXPECT_TRUE(character->isFlippedX()) << c.leg;
    EXPECT_LT(character->getPositionX() - 280, 0.1 * 360 / c.leg + 1) << c.leg;
  }
}

TEST_F(AreaTest, OnEveryWindowShapeTheListEndsAboveTheFooterOverPavementAndStillScrolls) {
  const struct {
    const char* shape;
    float width, height;  // the window in pixels
  } cases[] = {{"design", 640, 1136}, {"tall phone", 720, 1600}, {"wider", 700, 1136}, {"too low for a list", 900, 1136}};
  for (const auto& c : cases) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(c.width, c.height);
    enterOffice();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const float footerTop = origin.y + UILayer::BAR_HEIGHT;
    const float listTop = origin.y + visible.height - 600;  // the office picture, less its 20 under the list

    auto* list = dynamic_cast<engine::ScrollView*>(child(GameScene::AREA_LIST_TAG));
    ASSERT_NE(list, nullptr) << c.shape;
    const engine::Rect box = list->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMaxY(), listTop) << c.shape;
    // The planks fill the footer's strip from the bottom of the screen, over its whole width.
    const engine::Rect base = node("GameScene/178/FooterBase")->getBoundingBox();
    EXPECT_LE(base.getMinX(), origin.x) << c.shape;
    EXPECT_GE(base.getMaxX(), origin.x + visible.width) << c.shape;
    EXPECT_LE(base.getMinY(), origin.y) << c.shape;
    EXPECT_GE(base.getMaxY(), footerTop) << c.shape;
    if (listTop < footerTop + 20) {
      EXPECT_EQ(box.size.height, 0) << c.shape;
      EXPECT_EQ(child(GameScene::LIST_FLOOR_TAG), nullptr) << c.shape;
      continue;
    }
    EXPECT_FLOAT_EQ(box.getMinY(), footerTop + 20) << c.shape;
    // The pavement fills the gap under the list, and behind it up to its top.
    const engine::Rect floor = child(GameScene::LIST_FLOOR_TAG)->getBoundingBox();
    EXPECT_NEAR(floor.getMinY(), footerTop, 0.01) << c.shape;
    // With its margin above it on a screen taller than the design.
    EXPECT_GE(floor.getMaxY() + floor.size.height, listTop) << c.shape;
    EXPECT_LE(floor.getMinX(), origin.x) << c.shape;
    EXPECT_GE(floor.getMaxX(), origin.x + visible.width) << c.shape;

    // Neither the pavement nor the planks take the touches of the list's lowest rows.
    const float before = list->getInnerContainerPosition().y;
    drag(engine::Vec2(320, box.getMinY() + 5), engine::Vec2(320, box.getMinY() + 150), 0.5);
    EXPECT_GT(list->getInnerContainerPosition().y, before + 50) << c.shape;
  }
}

TEST_F(AreaTest, TheOfficePictureFollowsTheTapLevel) {
  for (int level = 1; level <= 5; ++level) {
    enterOffice([&](DataManager& data) {
      while (data.getTapLv() < level) data.addTapLv();
    });
    engine::Node* grid = child(GameScene::OFFICE_TAG);
    EXPECT_EQ(frameOf(grid->getChildByName("MainChara")), "office0" + std::to_string(level - 1) + ".png");
  }
}

}  // namespace

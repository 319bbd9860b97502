// The exit window and the back key, the same on the office, the shop and the record screen.
#include "engine/base/FileUtils.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "scenes/common/ExitWindow.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/RecordScene.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/ScreenTest.h"

namespace {

// Presses back and taps buttons on running screens, then reads the outcome from the window node
// under the screen layer, the save file on disk, the recorded ad calls and the director's ending
// flag. Where a save is expected, the old file is removed first, so that one already there cannot
// pass for it. The loops over screens and window shapes set the fixture up anew for each case.
class ExitWindowTest : public screen_test::ScreenTest {
 protected:
  bool saved() const {
    DataManager::waitForSaves();
    return engine::FileUtils::getInstance().isFileExist(DataManager::getSavePath());
  }
  bool ending() const { return engine::Director::getInstance()->isEnding(); }
  // Compares only the start of a recorded call, so whatever follows the name does not matter.
  bool adOp(const std::string& prefix) const {
    for (const auto& op : ads().ops)
      if (op.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

// The first node of that name below `root`, depth first.
engine::Node* findNamed(engine::Node* root, const std::string& name) {
  // Lets a window that never opened pass through as null. The root's own name is not compared, and
  // a child's whole subtree is searched before its next sibling.
  if (!root) return nullptr;
  for (auto* child : root->getChildren()) {
    if (child->getName() == name) return child;
    if (auto* found = findNamed(child, name)) return found;
  }
  return nullptr;
}

engine::Scene* (*const kScreens[])() = {&GameScene::createScene, &ShopScene::createScene, &RecordScene::createScene};

TEST_F(ExitWindowTest, BackOpensTheWindowWithItsBannerAndBackAgainSavesAndEnds) {
  for (auto createScene : kScreens) {
    // The framework runs these once around the whole test, so each pass renews the fixture itself;
    // the pass before has left the director ending.
    TearDown();
    SetUp();
    loadSave("office-quiet.plist");
    run(createScene());
    // With the file gone, the first press can be seen not to save and the second to save.
    engine::FileUtils::getInstance().removeFile(DataManager::getSavePath());
    const std::string name = screenLayer()->getName();
    backKey();
    auto* window = screenLayer()->getChildByTag(ExitWindow::TAG);
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(window->getLocalZOrder(), 204) << name;
    EXPECT_TRUE(adOp("showInlineAd")) << name;
    EXPECT_FALSE(saved()) << name;
    EXPECT_FALSE(ending()) << name;
    backKey();
    EXPECT_TRUE(saved()) << name;
    EXPECT_TRUE(ending()) << name;
  }
}

TEST_F(ExitWindowTest, NoClosesTheWindowAndHidesTheBanner) {
  loadSave("office-quiet.plist");
  run(ShopScene::createScene());
  backKey();
  // Drops the calls made by opening, so the one found below comes from closing.
  ads().ops.clear();
  tap(findNamed(screenLayer()->getChildByTag(ExitWindow::TAG), "NoBtn"));
  EXPECT_EQ(screenLayer()->getChildByTag(ExitWindow::TAG), nullptr);
  EXPECT_TRUE(adOp("setInlineViewVisibility"));
  EXPECT_FALSE(ending());
  backKey();  // the next back opens it again rather than ending
  EXPECT_NE(screenLayer()->getChildByTag(ExitWindow::TAG), nullptr);
  EXPECT_FALSE(ending());
}

TEST_F(ExitWindowTest, TheBossSaysGoodbyeBetweenTheTitleAndTheButtonsOnEveryWindowShape) {
  // Where a phone shows its banner; elsewhere the window would be empty there.
  const struct {
    // Height over width is about 1.78, 2.22 and 1.62, so one frame is taller in shape than the
    // design and one is wider.
    const char* shape;
    float width, height;
  } cases[] = {{"design", 640, 1136}, {"tall phone", 720, 1600}, {"wider", 700, 1136}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    engine::Director::getInstance()->setFrameSize(c.width, c.height);
    loadSave("office-quiet.plist");
    run(GameScene::createScene());
    backKey();
    engine::Node* window = screenLayer()->getChildByTag(ExitWindow::TAG);
    ASSERT_NE(window, nullptr) << c.shape;
    engine::Node* boss = findNamed(window, "FarewellBoss");
    engine::Node* line = findNamed(window, "FarewellText");
    ASSERT_NE(boss, nullptr) << c.shape;
    ASSERT_NE(line, nullptr) << c.shape;
    const float buttonsTop = findNamed(window, "YesBtn")->getBoundingBox().getMaxY();
    // Stays 0 if no label carries the title's text, and a boss reaching above 0 then fails the
    // check.
    float titleBottom = 0;
    for (auto* child : window->getChildren().front()->getChildren())
      if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getString() == "确认结束游戏吗？")
        titleBottom = label->getBoundingBox().getMinY();
    // Heights grow upward, so from the top the strict order is title, boss, line, buttons.
    EXPECT_LT(boss->getBoundingBox().getMaxY(), titleBottom) << c.shape;
    EXPECT_GT(line->getBoundingBox().getMinY(), buttonsTop) << c.shape;
    EXPECT_GT(boss->getBoundingBox().getMinY(), line->getBoundingBox().getMaxY()) << c.shape;
    // The buttons under it still answer.
    tap(findNamed(window, "NoBtn"));
    EXPECT_EQ(screenLayer()->getChildByTag(ExitWindow::TAG), nullptr) << c.shape;
  }
}

TEST_F(ExitWindowTest, YesSavesAndEnds) {
  loadSave("office-quiet.plist");
  run(RecordScene::createScene());
  engine::FileUtils::getInstance().removeFile(DataManager::getSavePath());
  backKey();
  tap(findNamed(screenLayer()->getChildByTag(ExitWindow::TAG), "YesBtn"));
  EXPECT_TRUE(saved());
  EXPECT_TRUE(ending());
}

}  // namespace

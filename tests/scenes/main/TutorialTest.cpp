// The tutorial: what each state stages, which buttons it frees and locks, its completion points,
// and a game quit in a state coming back to that state's step.
#include "engine/scene/ScrollView.h"
#include "scenes/common/UILayer.h"
#include "state/LoginBonus.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;
using office_test::plusPath;

class TutorialTest : public OfficeTest {
 protected:
  // A new game saved at tutorial state `state`, debtors below `unlocked` lent to, restarted.
  void startAt(int state, int unlocked = 0, Money money = 0) {
    DataManager::resetForTests();
    while (dm().getTutorialState() < state) dm().addTutorialState();
    for (int i = 0; i < unlocked; ++i) dm().setAreaUnlock(i);
    dm().addCurrentMoney(money);
    dm().save();
    DataManager::resetForTests();
    dm().load();
    run(GameScene::createScene());
  }
  bool plusEnabled(int i) const { return dynamic_cast<engine::MenuItem*>(node(plusPath(i)))->isEnabled(); }
  std::string windowText() const {
    if (!window()) return "";
    for (auto* c : window()->getChildren())
      if (auto* label = dynamic_cast<engine::Label*>(c)) return label->getString();
    return "";
  }
};

TEST_F(TutorialTest, EachStateStagesItsStepWhenTheGameStartsThere) {
  const struct {
    int state;
    int unlocked;
    const char* textStart;  // "" when the step shows no window
    bool story;
    bool intruder;
    bool door;
  } cases[] = {
      {0, 0, "", true, false, false},
      {1, 0, "首先是给债务者", false, false, false},
      {2, 0, "你看，有自由职业者", false, false, false},
      {3, 1, "这家伙是我们的奴隶了。", false, false, false},
      {4, 1, "啊？外面很吵啊", false, false, false},
      {5, 1, "", false, true, false},
      {6, 1, "还有啊。", false, false, false},
      {7, 1, "这回是一个OL", false, false, false},
      {8, 1, "", false, false, false},
      {9, 2, "装的凶恶点，", false, false, false},
      {10, 2, "债务者躲着不肯还钱啊。", false, false, false},
      {11, 2, "", true, false, false},
      {12, 2, "教程结束获得奖励\n2000円", false, false, false},
  };
  for (const auto& c : cases) {
    startAt(c.state, c.unlocked);
    EXPECT_TRUE(dm().isTutorialMethod()) << c.state;
    EXPECT_EQ(windowText().rfind(c.textStart, 0), 0u) << c.state << ": " << windowText();
    EXPECT_EQ(window() != nullptr, *c.textStart != '\0') << c.state;
    EXPECT_EQ(child(GameScene::SCENARIO_TAG) != nullptr, c.story) << c.state;
    EXPECT_EQ(child(GameScene::MOB_TAG) != nullptr, c.intruder) << c.state;
    // The footer stays locked throughout.
    for (const char* name : {"GameBtn", "SpartBtn", "RecordBtn"})
      EXPECT_FALSE(dynamic_cast<UILayer*>(child(UILayer::TAG))->getButton(name)->isEnabled()) << c.state;
  }
}

// A player still drumming on the telephone when the fifteenth tap opens the lending step's
// window: its OK button lies where the telephone is, but the taps in flight do not close it
// unread. Once the window has stood for a moment, its button works as always.
TEST_F(TutorialTest, FastTapsThatOpenTheNextStepLeaveItsWindowOpen) {
  startAt(1);
  step(0.5);
  tap("GameScene/193/**/OkBtn");
  step(0.5);
  ASSERT_EQ(window(), nullptr);
  tapTelephone(16);  // a tap every two frames
  EXPECT_EQ(dm().getTutorialState(), 2);
  ASSERT_NE(window(), nullptr);
  EXPECT_NE(windowText().find("融资"), std::string::npos) << windowText();
  step(1);
  tap("GameScene/193/**/OkBtn");
  EXPECT_EQ(window(), nullptr);
}

TEST_F(TutorialTest, OnlyTheStepsDebtorCanBeLentTo) {
  const struct {
    int state;
    bool plus0, plus1;
  } cases[] = {{1, false, false}, {2, true, false}, {5, false, false}, {8, false, true}, {9, false, false}};
  for (const auto& c : cases) {
    startAt(c.state, c.state >= 3 ? 1 : 0);
    EXPECT_EQ(plusEnabled(0), c.plus0) << c.state;
    EXPECT_EQ(plusEnabled(1), c.plus1) << c.state;
    for (int i = 2; i < 10; ++i) EXPECT_FALSE(plusEnabled(i)) << c.state << " " << i;
  }
}

TEST_F(TutorialTest, LendingToDebtorZeroCompletesItsStepAndTakesItsArrowAway) {
  startAt(2, 0, 15);
  tapNamed(window(), "OkBtn");  // closing the window leaves the step in progress
  EXPECT_EQ(dm().getTutorialState(), 2);
  engine::Node* container = child(GameScene::AREA_LIST_TAG)->getChildByTag(GameScene::AREA_CONTAINER_TAG);
  ASSERT_NE(container->getChildByTag(GameScene::ARROW_TAG), nullptr);
  tap(plusPath(0));
  tapNamed(window(), "UnlockBtn");
  EXPECT_EQ(dm().getTutorialState(), 3);
  EXPECT_EQ(container->getChildByTag(GameScene::ARROW_TAG), nullptr);
  step(0.35);
  EXPECT_EQ(windowText().rfind("这家伙是我们的奴隶了。", 0), 0u);
}

TEST_F(TutorialTest, QuitInStateSevenAndRestartedTheListIsAtTenPercentWithItsWindow) {
  startAt(7, 1);
  auto* list = dynamic_cast<engine::ScrollView*>(child(GameScene::AREA_LIST_TAG));
  const engine::Size view = list->getContentSize();
  const engine::Size inner = list->getInnerContainerSize();
  // 0 % shows the top: the container's top at the view's top; 10 % is a tenth of the way down.
  EXPECT_NEAR(list->getInnerContainerPosition().y, -(inner.height - view.height) * 0.9f, 0.5f);
  EXPECT_EQ(windowText().rfind("这回是一个OL", 0), 0u);
  tapNamed(window(), "OkBtn");
  EXPECT_EQ(dm().getTutorialState(), 8);
}

TEST_F(TutorialTest, TheDoorStepAdvancesWhateverTheEventsOutcome) {
  for (const bool success : {true, false}) {
    startAt(9, 2);
    tapNamed(window(), "OkBtn");
    ASSERT_NE(child(GameScene::SHUTTER_TAG), nullptr);
    if (success)
      for (int k = 0; k < 30; ++k) tapAt(engine::Vec2(320, 600));
    else
      step(30.1);
    step(0.4);
    EXPECT_EQ(child(GameScene::SHUTTER_TAG), nullptr) << success;
    EXPECT_EQ(dm().getTutorialState(), 10) << success;
    EXPECT_EQ(frameOf(child(191)), success ? "cut_00.png" : "cut_01.png") << success;
  }
}

TEST_F(TutorialTest, TheDoorStepsButtonDoesNotStartASecondEventWhenTheClockAlreadyDid) {
  startAt(9, 2);
  step(60.1);  // the window was left open: the frame loop's own clock starts the event
  ASSERT_NE(child(GameScene::SHUTTER_TAG), nullptr);
  tapNamed(window(), "OkBtn");
  EXPECT_EQ(childrenWithTag(GameScene::SHUTTER_TAG), 1);
  EXPECT_EQ(window(), nullptr);
}

// The door step's window left open until the event the clock started has failed: the next
// step's window takes its place; there is never a second window under it.
TEST_F(TutorialTest, TheDoorStepsWindowLeftOpenGivesWayToTheNextOne) {
  startAt(9, 2);
  step(60.1);
  ASSERT_NE(child(GameScene::SHUTTER_TAG), nullptr);
  step(30.1);  // the door holds
  step(0.4);
  EXPECT_EQ(dm().getTutorialState(), 10);
  EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1);
  EXPECT_EQ(windowText().rfind("债务者躲着不肯还钱啊。", 0), 0u);
  tapNamed(window(), "OkBtn");
  EXPECT_EQ(dm().getTutorialState(), 11);
  EXPECT_EQ(window(), nullptr);
}

TEST_F(TutorialTest, AStorySkippedInItsFirstLineCompletesItsStep) {
  for (const int state : {0, 11}) {
    startAt(state, state ? 2 : 0);
    ASSERT_NE(child(GameScene::SCENARIO_TAG), nullptr);
    EXPECT_NE(dm().getOpenDate(state == 0 ? 0 : 1), 0);
    tap("GameScene/194/SkipMenu/SkipBtn");
    EXPECT_EQ(dm().getTutorialState(), state + 1) << state;
    step(0.4);
    EXPECT_NE(window(), nullptr) << state;  // the next step within 0.3 s
  }
}

TEST_F(TutorialTest, TheRewardIsPaidAsItsWindowOpensAndTheEndFreesTheOffice) {
  startAt(12, 2);
  EXPECT_EQ(dm().getCurrentMoney(), 2000u);  // before OK is pressed
  ASSERT_TRUE(LoginBonus::getInstance()->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));
  tapNamed(window(), "OkBtn");
  step(0.35);
  // States 13 and 14 pass at once: the first login bonus is on screen and the tutorial is over.
  EXPECT_EQ(dm().getTutorialState(), 15);
  EXPECT_FALSE(LoginBonus::getInstance()->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));
  EXPECT_NE(findText(window(), "登陆奖励"), nullptr);
  EXPECT_EQ(dm().getMiniDefenceItem() + dm().getDefenceItem() + dm().getMiniFeverItem(), 1);
  EXPECT_FALSE(host().callsOf("sendView").empty());
  EXPECT_EQ(host().callsOf("sendView").back().args[0], NativeArg(std::string("TutorialEnd")));
  tapNamed(window(), "OkBtn");
  EXPECT_FALSE(dm().isTutorialMethod());
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(plusEnabled(i)) << i;
  auto* footer = dynamic_cast<UILayer*>(child(UILayer::TAG));
  EXPECT_FALSE(footer->getButton("GameBtn")->isEnabled());
  EXPECT_TRUE(footer->getButton("SpartBtn")->isEnabled());
  EXPECT_TRUE(footer->getButton("RecordBtn")->isEnabled());
  step(1.0);  // nothing is staged again
  EXPECT_EQ(window(), nullptr);
}

// The reward is paid once: a game that ends while its window is up and is started again goes on
// from the login bonus, without the 2,000 yen a second time.
TEST_F(TutorialTest, TheRewardIsPaidOnceWhateverRestartsComeWhileItsWindowIsUp) {
  startAt(12, 2, 100);
  EXPECT_EQ(dm().getCurrentMoney(), 2100u);
  DataManager::resetForTests();
  dm().load();
  run(GameScene::createScene());
  step(0.35);
  EXPECT_EQ(dm().getCurrentMoney(), 2100u);
  EXPECT_EQ(dm().getTutorialState(), 15);
  EXPECT_NE(findText(window(), "登陆奖励"), nullptr);
}

}  // namespace

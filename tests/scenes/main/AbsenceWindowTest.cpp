// The report of a time away on entering the office or returning to it: its texts, when it is not
// shown, what it waits for, and the login bonus after it.
#include "app/AppDelegate.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <functional>
#include <vector>

namespace {

using office_test::OfficeTest;
using screen_test::kStart;

constexpr std::int64_t HOUR = 3600;
const char* const kTitle = "你不在的时候";

class AbsenceWindowTest : public OfficeTest {
 protected:
  // Debtor 1 with 20 loans: 10 yen a second.
  static void earnTen(DataManager& d) {
    d.setAreaUnlock(1);
    for (int n = 1; n < 20; ++n) d.addAreaNum(1);
  }
  // The office entered `away` seconds after the quiet save was made, as at a cold start.
  void enterAfter(std::int64_t away, const std::function<void(DataManager&)>& prepare = earnTen) {
    enterOffice([&](DataManager& d) {
      prepare(d);
      clock().set(kStart + away);
      d.addSleepMoney();
    });
  }
  // The application sent to the background and back `away` seconds later.
  void leaveAndReturn(std::int64_t away) {
    app.applicationDidEnterBackground();
    clock().set(clock().now() + away);
    app.applicationWillEnterForeground();
    frames(1);
  }
  // The open window's title, then its rows top to bottom, each caption and value joined by a space.
  std::vector<std::string> windowTexts() const {
    std::vector<std::string> texts;
    if (!window()) return texts;
    int labels = 0;
    for (auto* c : window()->getChildren()) {
      auto* label = dynamic_cast<engine::Label*>(c);
      if (!label) continue;
      if (labels == 0 || labels % 2 == 1) texts.push_back(label->getString());  // the title, a caption
      else texts.back() += " " + label->getString();                           // a value
      ++labels;
    }
    return texts;
  }
  bool reportShown() const { return findText(window(), kTitle) != nullptr; }
  AppDelegate app;
};

TEST_F(AbsenceWindowTest, TheReportTellsTheTimeAwayTheIncomeAndTheThefts) {
  const struct {
    const char* name;
    bool foreground;  // a return to the office from the background, else a cold start
    int defence, miniDefence, fever;
    std::int64_t away;
    std::vector<std::string> texts;
  } cases[] = {
      {"a theft, at a cold start", false, 0, 0, 0, 8 * HOUR + 12 * 60,
       {kTitle, "离开了 8小时12分", "回收了 295,200円", "凶恶犯来了 1回", "被夺走 72,000円", "实际到手 223,200円"}},
      {"a theft, on a return", true, 0, 0, 0, 8 * HOUR + 12 * 60,
       {kTitle, "离开了 8小时12分", "回收了 295,200円", "凶恶犯来了 1回", "被夺走 72,000円", "实际到手 223,200円"}},
      {"the full guard", false, 1, 0, 0, 8 * HOUR,
       {kTitle, "离开了 8小时", "回收了 288,000円", "凶恶犯来了 1回", "被夺走 0円", "警备员挡住了 1回", "保住了 72,000円"}},
      {"a boost, the half guard, three visits", false, 0, 1, 60, 14 * HOUR + 30 * 60,
       {kTitle, "离开了 14小时30分", "回收了 524,400円", "　其中加速 3,000円", "凶恶犯来了 3回", "被夺走 180,000円",
        "警备奴隶挡住了一半 1回", "保住了 36,000円", "实际到手 344,400円"}},
      {"no intruder yet", false, 0, 0, 0, 5 * 60, {kTitle, "离开了 5分", "回收了 3,000円"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto prepare = [&c](DataManager& d) {
      earnTen(d);
      d.setDefenceState(c.defence);
      d.setMiniDefenceState(c.miniDefence);
      d.setFeverTime(c.fever);
    };
    clock().set(kStart);
    if (c.foreground) {
      enterOffice(prepare);
      EXPECT_EQ(window(), nullptr);
      leaveAndReturn(c.away);
    } else {
      enterAfter(c.away, prepare);
    }
    EXPECT_EQ(windowTexts(), c.texts);
    EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1);
    EXPECT_FALSE(dm().getAbsenceReport().pending);

    audio().clear();
    tapNamed(window(), "OkBtn");
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(effectCount("se/click.mp3"), 1);
    frames(2);
    EXPECT_EQ(window(), nullptr) << "told once";
  }
}

TEST_F(AbsenceWindowTest, NoReportAfterAShortAbsenceOrDuringTheTutorial) {
  enterAfter(299);
  EXPECT_EQ(window(), nullptr);
  EXPECT_FALSE(dm().getAbsenceReport().pending);
  leaveAndReturn(299);
  EXPECT_EQ(window(), nullptr);

  // The tutorial at its third step: its own window, never the report, not even after it.
  DataManager::resetForTests();
  for (int k = 0; k < 3; ++k) dm().addTutorialState();
  earnTen(dm());
  clock().set(kStart);
  dm().save();
  clock().set(kStart + 8 * HOUR);
  dm().addSleepMoney();
  run(GameScene::createScene());
  ASSERT_NE(window(), nullptr);
  EXPECT_FALSE(reportShown());
  EXPECT_FALSE(dm().getAbsenceReport().pending);
  tapNamed(window(), "OkBtn");
  step(1);
  EXPECT_FALSE(reportShown());
}

TEST_F(AbsenceWindowTest, TheReportWaitsForTheWindowStoryOrDoorEventBeforeIt) {
  const struct {
    const char* name;
    void (*open)(GameScene*);
    int tag;
  } cases[] = {
      {"the settings window", [](GameScene* o) { o->showSettingWindow(); }, GameScene::WINDOW_TAG},
      {"a story", [](GameScene* o) { o->showScenario(2); }, GameScene::SCENARIO_TAG},
      {"the door event", [](GameScene* o) { o->startShutter(); }, GameScene::SHUTTER_TAG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    enterOffice(earnTen);
    c.open(office());
    leaveAndReturn(HOUR);
    step(1);
    EXPECT_FALSE(reportShown());
    EXPECT_TRUE(dm().getAbsenceReport().pending);
    office()->removeChildByTag(c.tag);
    dm().setShutterFlg(false);
    frames(2);
    EXPECT_TRUE(reportShown());
    EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1);
  }
}

// At the largest amounts (ten years away at the highest rate: an income past 2^64 - 1) every
// caption and value stays inside the frame, and no value runs into its caption.
TEST_F(AbsenceWindowTest, EveryRowStaysInsideTheFrameAtTheLargestAmounts) {
  enterAfter(10LL * 365 * 86400, [](DataManager& d) {
    d.setAreaUnlock(9);
    for (int n = 1; n < 1000; ++n) d.addAreaNum(9);
    d.addAreaLv(9, 1110);
  });
  ASSERT_TRUE(reportShown());
  EXPECT_NE(findText(window(), "18,446,744,073,709,551,615円"), nullptr);
  const engine::Rect frame = window()->getChildren().front()->getBoundingBox();
  std::vector<engine::Rect> boxes;
  for (auto* c : window()->getChildren())
    if (dynamic_cast<engine::Label*>(c)) boxes.push_back(c->getBoundingBox());
  ASSERT_GT(boxes.size(), 9u);
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_GE(boxes[k].getMinX(), frame.getMinX() + 40);
    EXPECT_LE(boxes[k].getMaxX(), frame.getMaxX() - 40);
    EXPECT_GT(boxes[k].getMinY(), frame.getMinY());
    EXPECT_LT(boxes[k].getMaxY(), frame.getMaxY());
    if (k > 0 && k % 2 == 0) {
      EXPECT_GT(boxes[k].getMinX(), boxes[k - 1].getMaxX());  // a value right of its caption
    }
  }
}

// Away overnight: the office opens on the report, and the day's login bonus comes after it.
TEST_F(AbsenceWindowTest, TheLoginBonusComesAfterTheReport) {
  enterAfter(16 * HOUR);
  EXPECT_TRUE(reportShown());
  EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1);
  tapNamed(window(), "OkBtn");
  EXPECT_NE(findText(window(), "登陆奖励"), nullptr);
  EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1);
  tapNamed(window(), "OkBtn");
  EXPECT_EQ(window(), nullptr);
  frames(2);
  EXPECT_EQ(window(), nullptr);
}

}  // namespace

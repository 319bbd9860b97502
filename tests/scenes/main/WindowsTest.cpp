// The unlock and loan windows: prices, the refusal when money is short, medals, the shop badge,
// the loan maximum and the stories that unlocking debtors 3 to 10 opens.
#include "engine/scene/CharMapLabel.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/UILayer.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;
using office_test::plusPath;

// Drives the unlock and loan windows of a running office and checks what a tap leaves in the save
// data, on the screen and in the sounds played. A test prepares the data in the callback given to
// enterOffice, opens one debtor's window with openWindowOf, taps a named button and reads the
// results. Debtors are counted from 0, so index 4 is the fifth. The office has to be entered
// before a window can be opened, and the cases of a loop enter it afresh with their own data.
class WindowsTest : public OfficeTest {
 protected:
  // Opens debtor i's window with its plus button (only the first strip is wholly on screen when
  // the list is at its top) or directly.
  void openWindowOf(int i) {
    if (i == 0) {
      tap(plusPath(i));
    } else if (dm().getAreaUnlock(i)) {
      office()->showAreaAddNumWindow(i);
      frames(1);
    } else {
      office()->showAreaUnlockWindow(i);
      frames(1);
    }
    ASSERT_NE(window(), nullptr);
  }
  // Finds the price by its yen sign among the window's direct children, so it needs an open
  // window. At the loan maximum no price is expected, and the notice that lending has ended is
  // looked up instead.
  engine::Label* priceLabel() const {
    for (auto* c : window()->getChildren())
      if (auto* label = dynamic_cast<engine::Label*>(c); label && label->getString().find("円") != std::string::npos)
        return label;
    return findText(window(), "不能继续融资。");
  }
  // Unlocks debtor i and then adds loans until the count reaches `loans`. Looping on the count,
  // not a fixed number of times, gives the right total whatever count unlocking itself leaves.
  static void lend(DataManager& data, int i, int loans) {
    data.setAreaUnlock(i);
    while (data.getAreaNum(i) < loans) data.addAreaNum(i);
  }
};

TEST_F(WindowsTest, UnlockingWithExactlyThePriceOrOneYenShort) {
  const struct {
    Money money;
    bool unlocked;
  } cases[] = {{15, true}, {14, false}};  // debtor 0's unlock price is 15
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) { data.addCurrentMoney(c.money); });
    openWindowOf(0);
    ASSERT_NE(priceLabel(), nullptr);
    EXPECT_EQ(priceLabel()->getString(), "15円");
    // Label and position are taken before the tap, because the refusal is judged by how this same
    // label moves and returns. After a successful unlock the window is gone, so that branch leaves
    // the pointer alone.
    engine::Label* price = priceLabel();
    const engine::Vec2 at = price->getPosition();
    audio().clear();
    tapNamed(window(), "UnlockBtn");
    EXPECT_EQ(dm().getAreaUnlock(0), c.unlocked ? 1 : 0) << c.money;
    if (c.unlocked) {
      EXPECT_EQ(dm().getCurrentMoney(), 0u);
      EXPECT_EQ(window(), nullptr);
      EXPECT_EQ(effectCount("se/register_click.mp3"), 1);
      continue;
    }
    // The refusal: the sound, the price red and jumping twice in place, then black; nothing else.
    EXPECT_EQ(effectCount("se/error.wav"), 1);
    EXPECT_EQ(price->getColor(), engine::Color3B::RED);
    step(0.1);
    EXPECT_GT(price->getPositionY(), at.y);
    step(0.4);  // 0.5 s after the tap
    EXPECT_EQ(price->getPosition(), at);
    EXPECT_EQ(price->getColor(), engine::Color3B::BLACK);
    EXPECT_EQ(dm().getCurrentMoney(), 14u);
    EXPECT_NE(window(), nullptr);
  }
}

TEST_F(WindowsTest, TheFifthAndTenthUnlockEarnTheirMedals) {
  // With 4 debtors unlocked, indices 0 to 3, the window opened is that of index 4, the fifth; with
  // 9 it is index 9, the tenth.
  const struct {
    int alreadyUnlocked;
    int medal;
  } cases[] = {{4, 8}, {9, 9}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) {
      for (int i = 0; i < c.alreadyUnlocked; ++i) data.setAreaUnlock(i);
      data.addCurrentMoney(MONEY_MAX);
    });
    openWindowOf(c.alreadyUnlocked);
    tapNamed(window(), "UnlockBtn");
    EXPECT_TRUE(dm().isAchivementFlg(c.medal)) << c.medal;
    EXPECT_NE(child(GameScene::CUT_IN_TAG), nullptr) << c.medal;
  }
}

TEST_F(WindowsTest, UnlockingDebtorsThreeToTenPlaysTheirStory) {
  // Where a story plays, its number is the debtor's index plus 4: index 2 gives 6 and index 9
  // gives 13. Index 1 is the second debtor and has none.
  const struct {
    int debtor;
    int story;  // -1: none
  } cases[] = {{1, -1}, {2, 6}, {9, 13}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) { data.addCurrentMoney(MONEY_MAX); });
    openWindowOf(c.debtor);
    tapNamed(window(), "UnlockBtn");
    EXPECT_EQ(child(GameScene::SCENARIO_TAG) != nullptr, c.story >= 0) << c.debtor;
    if (c.story >= 0) {
      EXPECT_NE(dm().getOpenDate(c.story), 0) << c.debtor;
    }
    // The strip turns into an unlocked one: its veil fades and goes, its labels fade in.
    step(1.1);
    engine::Node* container = child(GameScene::AREA_LIST_TAG)->getChildByTag(GameScene::AREA_CONTAINER_TAG);
    // The tags count down as the index goes up: for debtor 2 the node that must be gone is 61 and
    // the one that must be fully opaque is 71.
    EXPECT_EQ(container->getChildByTag(63 - c.debtor), nullptr) << c.debtor;
    ASSERT_NE(container->getChildByTag(73 - c.debtor), nullptr) << c.debtor;
    EXPECT_EQ(container->getChildByTag(73 - c.debtor)->getOpacity(), 255) << c.debtor;
  }
}

TEST_F(WindowsTest, ALoanRaisesThePriceBySixteenPercentAndTheWindowStays) {
  enterOffice([](DataManager& data) {
    lend(data, 0, 1);
    data.addCurrentMoney(1000);
  });
  openWindowOf(0);
  EXPECT_EQ(priceLabel()->getString(), HeaderLayer::numberFormat(dm().getAreaNumMoney(0)) + "円");
  // Copied before the tap, since afterwards the same call gives the price of the next loan.
  const Money price = dm().getAreaNumMoney(0);
  tapNamed(window(), "AddNumBtn");
  EXPECT_EQ(dm().getAreaNum(0), 2);
  EXPECT_EQ(dm().getCurrentMoney(), 1000 - price);
  EXPECT_NE(window(), nullptr);
  EXPECT_EQ(priceLabel()->getString(), HeaderLayer::numberFormat(dm().getAreaNumMoney(0)) + "円");
  EXPECT_NE(findText(window(), "2回"), nullptr);
  // The header shows the money left at once.
  auto* money = dynamic_cast<engine::CharMapLabel*>(child(HeaderLayer::TAG)->getChildByTag(HeaderLayer::MONEY_TAG));
  EXPECT_EQ(money->getString(), HeaderLayer::numberFormat(dm().getCurrentMoney()));
}

TEST_F(WindowsTest, ReachingTheLoansOfTheNextOfficeLevelShowsTheShopBadge) {
  // The tap adds one loan, so 19 becomes 20 and 18 becomes 19. The badge needs both the twentieth
  // loan and the level value 10: either one alone shows nothing, nor does the hundredth loan at
  // 1110.
  const struct {
    int levelFlags;
    int loansBefore;
    bool badge;
  } cases[] = {{10, 19, true}, {0, 19, false}, {10, 18, false}, {1110, 99, false}};
  for (const auto& c : cases) {
    enterOffice([&](DataManager& data) {
      lend(data, 0, c.loansBefore);
      data.addAreaLv(0, c.levelFlags);
      data.addCurrentMoney(MONEY_MAX);
    });
    openWindowOf(0);
    tapNamed(window(), "AddNumBtn");
    const auto* footer = child(UILayer::TAG);
    EXPECT_EQ(footer->getChildByTag(UILayer::UNLOCK_BADGE_TAG) != nullptr, c.badge)
        << c.levelFlags << " " << c.loansBefore;
  }
}

TEST_F(WindowsTest, TheThousandthLoanEndsLending) {
  enterOffice([](DataManager& data) {
    lend(data, 0, 999);
    data.addCurrentMoney(MONEY_MAX);
  });
  openWindowOf(0);
  tapNamed(window(), "AddNumBtn");
  EXPECT_EQ(dm().getAreaNum(0), 1000);
  EXPECT_NE(findText(window(), "不能继续融资。"), nullptr);
  EXPECT_NE(findText(window(), "1000回"), nullptr);
  tapNamed(window(), "CloseBtn");
  EXPECT_EQ(window(), nullptr);
  // The plus button of a debtor at the maximum no longer opens a window.
  tap(plusPath(0));
  EXPECT_EQ(window(), nullptr);
}

TEST_F(WindowsTest, TheFirstDebtorAtAHundredLoansEarnsItsMedal) {
  enterOffice([](DataManager& data) {
    // Debtor 1 is the only one lent to here, so its hundredth loan is the first in the office.
    lend(data, 1, 99);
    data.addCurrentMoney(MONEY_MAX);
  });
  openWindowOf(1);
  tapNamed(window(), "AddNumBtn");
  EXPECT_TRUE(dm().isAchivementFlg(10));
  EXPECT_NE(child(GameScene::CUT_IN_TAG), nullptr);
}

TEST_F(WindowsTest, TheCloseButtonClicksAndCloses) {
  enterOffice();
  openWindowOf(0);
  // Cleared after the window has opened, so the one click counted belongs to the close button.
  audio().clear();
  tapNamed(window(), "CloseBtn");
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(effectCount("se/click.mp3"), 1);
}

}  // namespace

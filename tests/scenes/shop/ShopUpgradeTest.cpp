// The debtors' office levels in the shop: the rows and their covers, the level window under the
// loan conditions, purchases in any order with their stamps, medals and the level-4 story.
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/main/AreaCharacter.h"
#include "tests/scenes/shop/ShopTestSupport.h"

#include <cstdio>

namespace {

// The pattern must take the name first and the number second, as both messages below do.
std::string text(const char* pattern, const std::string& name, int n) {
  char out[256];
  std::snprintf(out, sizeof out, pattern, name.c_str(), n);
  return out;
}

// The window's message when the loans are enough, and when `missing` loans are still missing.
std::string gainText(int area, int factor) { return text("%s的毎秒回收额是\n现在的%d倍", AreaCharacter::NAME[area], factor); }
// The number is the count still missing, not the loans made: with 1 loan of 20 it is 19.
std::string missingText(int area, int missing) { return text("%s已经融资%d回了", AreaCharacter::NAME[area], missing); }

class ShopUpgradeTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    loadSave("office-quiet.plist");
  }
  // Rows and covers have a tag of their own per debtor, counting down from the base, while the
  // cells share one tag and are told apart by their order.
  engine::Node* row(int area) const { return onPage(ShopScene::AREA_ROW_TAG - area); }
  engine::Node* cover(int area) const { return onPage(ShopScene::AREA_COVER_TAG - area); }
  // Buys office level cell + 1 of `area` through its window and ends the story it may start.
  void buy(int area, int cell) {
    // The parameter hides the method of the same name, so this-> is needed to call it.
    tapOnPage(this->cell(area, cell));
    tapInWindow("UnlockBtn");
    // Not every level starts a story, so finding none is normal. One that did start is ended here,
    // so that the caller can go on with the window, which stays open after a purchase.
    if (auto* story = shop()->getChildByTag(ShopScene::SCENARIO_TAG)) {
      tap(named(story, "SkipBtn"));
      frames(1);
    }
  }
};

TEST_F(ShopUpgradeTest, EachRowShowsItsDebtorAndCoversTheLevelsItsLoansDoNotReachYet) {
  // The cover changes at 20 loans and is gone at 100: 19 loans still show the first cover, 20 the
  // second. In these cases debtors 0 and 2 use the sim01 covers, 1 and 3 the sim02 ones. A row
  // without a cover yields "" because picture gives an empty string for null.
  const struct {
    int area;
    int loans;  // 0: not unlocked
    const char* row;
    const char* cover;  // "" for none
  } cases[] = {{0, 0, "sim01_secret.png", ""},         {0, 1, "sim01.png", "sim01_secret01.png"},
               {1, 1, "sim02.png", "sim02_secret01.png"}, {2, 19, "sim03.png", "sim01_secret01.png"},
               {2, 20, "sim03.png", "sim01_secret02.png"}, {3, 99, "sim04.png", "sim02_secret02.png"},
               {9, 100, "sim10.png", ""}};
  for (const auto& c : cases) {
    DataManager::resetForTests();
    if (c.loans > 0) unlockArea(c.area, c.loans);
    openShop();
    EXPECT_EQ(picture(row(c.area)), c.row) << c.area << "/" << c.loans;
    EXPECT_EQ(picture(cover(c.area)), c.cover) << c.area << "/" << c.loans;
    // All four cells react as soon as the debtor is unlocked, even those under the cover; their
    // window then says how many loans are missing.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(enabled(cell(c.area, k)), c.loans > 0) << c.area << "/" << c.loans;
    EXPECT_TRUE(stamps().size() == 1) << "only office 0's stamp";
  }

  // Uses the state of the last case, where debtor 9 alone was unlocked, so debtor 5 is locked and
  // debtor 9 can show that its first cell clicks without opening a window.
  tapOnPage(cell(5, 2));
  EXPECT_EQ(window(), nullptr) << "a locked debtor's cells open nothing";
  audio().clear();
  tapOnPage(cell(9, 0));
  EXPECT_EQ(window(), nullptr) << "level 1 has no window";
  EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/click.mp3"});
}

TEST_F(ShopUpgradeTest, TheLevelsHeldAreStamped) {
  unlockArea(4, 100);
  // Levels held are decimal digits of one number: 10 stands for level 2 and 1000 for level 4. The
  // sum 1010 must stamp cells 1 and 3 and leave cells 0 and 2 bare.
  dm().addAreaLv(4, 10);
  dm().addAreaLv(4, 1000);
  openShop();
  EXPECT_FALSE(stamped(cell(4, 0)));
  EXPECT_TRUE(stamped(cell(4, 1)));
  EXPECT_FALSE(stamped(cell(4, 2)));
  EXPECT_TRUE(stamped(cell(4, 3)));
}

TEST_F(ShopUpgradeTest, TheWindowSaysWhatALevelGivesOrHowManyLoansAreMissing) {
  // Cell 1 needs 1 loan, cell 2 needs 20 and cell 3 needs 100, so 1 loan leaves 19 missing for
  // cell 2 and 20 loans leave 80 for cell 3. The last case already holds level 4 through 1000: its
  // button is off because the level is owned, not because it is locked.
  const struct {
    int loans;
    int cell;
    int heldLevels;  // added to the level number
    std::string message;
    const char* picture;
    const char* button;
    bool buyable;
    bool locked;
    std::string price;
  } cases[] = {
      {1, 1, 0, gainText(0, 2), "m_01_1_secret.png", "btn_summons.png", true, false, "150" "円"},
      {1, 2, 0, missingText(0, 19), "m_01_1_secret.png", "btn_summons_g.png", false, true, "15,000" "円"},
      {20, 3, 0, missingText(0, 80), "m_01_1_secret.png", "btn_summons_g.png", false, true, "100,000,000" "円"},
      {100, 3, 1000, gainText(0, 100), "m_01_4.png", "btn_summons_g.png", false, false, "100,000,000" "円"},
  };
  for (const auto& c : cases) {
    DataManager::resetForTests();
    unlockArea(0, c.loans);
    dm().addAreaLv(0, c.heldLevels);
    openShop();
    tapOnPage(cell(0, c.cell));
    ASSERT_NE(window(), nullptr) << c.cell;
    EXPECT_NE(labelWith(window(), c.message), nullptr) << c.message;
    EXPECT_NE(labelWith(window(), AreaCharacter::NAME[0]), nullptr);
    EXPECT_NE(labelWith(window(), "◆费用:"), nullptr);
    EXPECT_NE(labelWith(window(), c.price), nullptr) << c.price;
    EXPECT_TRUE(holdsPicture(window(), c.picture)) << c.picture;
    EXPECT_EQ(picture(named(window(), "UnlockBtn")), c.button) << c.cell;
    EXPECT_EQ(enabled(named(window(), "UnlockBtn")), c.buyable) << c.cell;
    // The grey button looks the same for a locked level and an owned one; the lock node and the
    // stamp tell them apart.
    EXPECT_EQ(named(window(), "Lock") != nullptr, c.locked) << c.cell;
    EXPECT_EQ(holdsPicture(window(), "sumi.png"), c.heldLevels != 0) << c.cell;
  }
}

TEST_F(ShopUpgradeTest, LevelsBoughtInAnyOrderMultiplyTheDebtorsIncome) {
  unlockArea(0, 100);
  // The sum of the three prices, 100,015,150 yen, so the balance ends at 0 only if each purchase
  // takes its exact price.
  dm().addCurrentMoney(100000000 + 150 + 15000);
  // As during a door event, the header credits no income, so the balance shows only the purchases.
  dm().setShutterFlg(true);
  openShop();
  // Read before the first purchase, so that it is the income at factor 1 which every later factor
  // multiplies.
  const double base = dm().getPointSecond(0);
  // The factors multiply: level 4 gives 100, level 2 doubles it to 200, and level 3 makes it five
  // times that, 1000. Buying the highest level first shows that no lower one is required.
  const struct {
    int cell;
    int factor;
  } purchases[] = {{3, 100}, {1, 200}, {2, 1000}};
  for (const auto& p : purchases) {
    tapOnPage(cell(0, p.cell));
    audio().clear();
    tapInWindow("UnlockBtn");
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/register_click.mp3"}) << p.cell;
    EXPECT_TRUE(dm().isGetAreaUnlockLv(0, p.cell + 1)) << p.cell;
    EXPECT_EQ(dm().getMagnification(0), p.factor) << p.cell;
    EXPECT_DOUBLE_EQ(dm().getPointSecond(0), base * p.factor) << p.cell;
    EXPECT_TRUE(stamped(cell(0, p.cell))) << p.cell;
    // Must be checked before the story is skipped below, while the player is still on its first
    // line.
    EXPECT_EQ(playsEpisode(14), p.cell == 3) << p.cell;

    // The window stays open: its button is off and the big stamp shrinks onto it in a second.
    ASSERT_NE(window(), nullptr);
    // picture would report the normal image, so the cast is needed to reach the one shown while
    // the button is off.
    auto* buyButton = dynamic_cast<engine::MenuItemSprite*>(named(window(), "UnlockBtn"));
    ASSERT_NE(buyButton, nullptr);
    EXPECT_FALSE(buyButton->isEnabled());
    EXPECT_EQ(picture(buyButton->getDisabledImage()), "btn_summons_g.png");
    // The stamp is the newest node in the window and therefore the last child.
    engine::Node* stamp = window()->getChildren().back();
    EXPECT_EQ(picture(stamp), "sumi.png");
    // The tolerance allows for the shrinking already done: at an even pace from 2.5 to 1 in a
    // second, a sixtieth of a second takes off 0.025.
    EXPECT_NEAR(stamp->getScale(), 2.5f, 0.05f) << "a frame after the purchase";
    if (auto* story = shop()->getChildByTag(ShopScene::SCENARIO_TAG)) {
      tap(named(story, "SkipBtn"));
      frames(1);
    }
    step(1.0);
    EXPECT_FLOAT_EQ(stamp->getScale(), 1.0f);
    tapInWindow("CloseBtn");
  }
  EXPECT_EQ(dm().getCurrentMoney(), 0u) << "each purchase took exactly its price";
  EXPECT_NE(dm().getOpenDate(14), 0);
  // Loads the save into a separate object to show that the combined factor was stored and not just
  // held in memory.
  DataManager saved;
  saved.load();
  EXPECT_EQ(saved.getMagnification(0), 1000);
}

TEST_F(ShopUpgradeTest, OneYenShortChangesNothing) {
  unlockArea(0, 1);
  // Level 2 costs 150 yen and its single loan is met, so money is the only thing missing.
  dm().addCurrentMoney(149);
  openShop();
  tapOnPage(cell(0, 1));
  engine::Label* price = labelWith(window(), "150" "円");
  ASSERT_NE(price, nullptr);
  audio().clear();
  tapInWindow("UnlockBtn");
  EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/error.wav"});
  EXPECT_EQ(price->getColor(), engine::Color3B::RED);
  EXPECT_EQ(dm().getCurrentMoney(), 149u);
  EXPECT_EQ(dm().getMagnification(0), 1);
  // The refusal leaves the button on, so the player can try again in the same window.
  EXPECT_TRUE(enabled(named(window(), "UnlockBtn")));
  EXPECT_FALSE(stamped(cell(0, 1)));
  step(0.5);
  EXPECT_EQ(price->getColor(), engine::Color3B::BLACK);
}

TEST_F(ShopUpgradeTest, TheFifthAndTheTenthCompleteDebtorsEarnTheirMedals) {
  const struct {
    int complete;  // debtors holding every level before the purchase
    int medal;
  } cases[] = {{4, 13}, {9, 14}};
  for (const auto& c : cases) {
    DataManager::resetForTests();
    // Debtors below c.complete get 1110, that is levels 2, 3 and 4. The last one gets 110 and
    // lacks just level 4, so a single purchase brings 4 complete debtors to 5, or 9 to 10.
    for (int a = 0; a <= c.complete; ++a) {
      unlockArea(a, 100);
      dm().addAreaLv(a, a < c.complete ? 1110 : 110);
    }
    // The price index is one below the cell number: 2 goes with cell 3, which is bought next.
    dm().addCurrentMoney(dm().getAreaLvMoney(c.complete, 2));
    openShop();
    buy(c.complete, 3);
    EXPECT_EQ(dm().getLvMaxAreaNum(), c.complete + 1);
    EXPECT_TRUE(dm().isAchivementFlg(c.medal)) << c.medal;
    // Story numbers follow the debtors from 14 on, so debtor 4 opens number 18.
    EXPECT_NE(dm().getOpenDate(c.complete + 14), 0) << "the debtor's story opened";
    // A level purchase keeps its window open, so the medal waits for this same window to close,
    // without a second one as in the office list.
    ASSERT_TRUE(shop()->isCutInPending());
    EXPECT_EQ(shop()->getChildByTag(190), nullptr) << "not before the window closes";
    tapInWindow("CloseBtn");
    EXPECT_NE(shop()->getChildByTag(190), nullptr);
  }
}

}  // namespace

// The office build list of the shop: which offices show and open, the build window's rules, the
// build itself with its stamp, medals and story, and the list button that tells a tap from a drag.
#include "engine/base/FileUtils.h"
#include "engine/scene/OnScreen.h"
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "scenes/main/GameScene.h"
#include "state/GameTexts.h"
#include "tests/scenes/shop/ShopTestSupport.h"

namespace {

// What the build window says when `n` lifetime taps are still missing.
std::string tapsMissing(long long n) {
  // The result has to match the label character for character, since labelWith compares whole
  // strings; n = 1 gives "还需1次点击即可增建".
  char text[128];
  std::snprintf(text, sizeof text, "还需%lld次点击即可增建", n);
  return text;
}

// Each case calls startAt, which builds a fresh game and a fresh shop, so a case or a loop pass
// does not depend on what the one before it bought.
class ShopOfficeTest : public ShopTest {
 protected:
  // The tags count down from the base, so office 2 has its button at OFFICE_BUTTON_TAG - 2.
  // Pictures follow the same scheme from a base of their own.
  engine::Node* officeButton(int i) const { return onPage(ShopScene::OFFICE_BUTTON_TAG - i); }
  engine::Node* officePicture(int i) const { return onPage(ShopScene::OFFICE_PICTURE_TAG - i); }
  // A game at tap level `tapLv` with `taps` lifetime taps and `money` yen, in the shop.
  void startAt(int tapLv, std::uint64_t taps, Money money) {
    // The state is dropped before the save is loaded because the steps below can only raise
    // values: a tap level or tap count left higher by an earlier case would stay.
    DataManager::resetForTests();
    loadSave("office-quiet.plist");
    while (dm().getTapLv() < tapLv) dm().addTapLv();
    setTotalTaps(taps);
    // The money is added to what the save holds. The exact balances checked below, such as 4999
    // after a refused build, rely on that save holding none.
    dm().addCurrentMoney(money);
    // The shop is opened last, so the scene is built from the finished state.
    openShop();
  }
  // Ends a story the build started, as the skip button does.
  void skipStory() {
    tap(named(shop()->getChildByTag(ShopScene::SCENARIO_TAG), "SkipBtn"));
    frames(1);
  }
};

// At tap level 1 office 0 is built, office 1 is next and offices 2 to 4 are veiled. In general the
// office whose index equals the tap level is the one on offer.
TEST_F(ShopOfficeTest, ANewGameShowsOfficeZeroBuiltOfficeOneOpenAndTheRestVeiled) {
  startAt(1, 0, 0);
  const struct {
    const char* picture;
    bool open;
    bool stamped;
  } offices[] = {{"sic01.png", true, true},
                 {"sic02.png", true, false},
                 {"sic03_secret.png", false, false},
                 {"sic04_secret.png", false, false},
                 {"sic05_secret.png", false, false}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(picture(officePicture(i)), offices[i].picture) << i;
    EXPECT_EQ(enabled(officeButton(i)), offices[i].open) << i;
    EXPECT_EQ(stamped(officeButton(i)), offices[i].stamped) << i;
  }
  // The loop only looks for stamps at the five buttons; the total also rules out a stamp lying
  // anywhere else on the page.
  EXPECT_EQ(stamps().size(), 1u);

  tapOnPage(officeButton(2));
  EXPECT_EQ(window(), nullptr) << "a veiled office opens nothing";

  // The sounds so far are dropped, so the exact list below holds only what this tap played.
  audio().clear();
  tapOnPage(officeButton(1));
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/click.mp3"});
  EXPECT_NE(labelWith(window(), "5,000" "円"), nullptr);
  EXPECT_NE(labelWith(window(), "◆増建费用:"), nullptr);
  EXPECT_NE(labelWith(window(), GameTexts::getOfficeName(1)), nullptr);
  EXPECT_EQ(picture(named(window(), "UnlockBtn")), "btn_build_0.png");
  // The button is enabled although the player has no money: the price is checked when the button
  // is tapped, not when the window opens.
  EXPECT_TRUE(enabled(named(window(), "UnlockBtn")));
  EXPECT_TRUE(holdsPicture(window(), "shop_office01.png"));
  // The absence matters here because the same picture is expected below in the window of office 0,
  // which is built.
  EXPECT_FALSE(holdsPicture(window(), "sumi.png"));

  tapInWindow("CloseBtn");
  EXPECT_EQ(window(), nullptr);
  tapOnPage(officeButton(0));
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(holdsPicture(window(), "sumi.png")) << "a built office's window carries the stamp";
  EXPECT_TRUE(holdsPicture(window(), "shop_office00.png"));
  EXPECT_EQ(picture(named(window(), "UnlockBtn")), "btn_build_2.png");
  EXPECT_FALSE(enabled(named(window(), "UnlockBtn")));
  EXPECT_NE(labelWith(window(), GameTexts::getOfficeDescript(0)), nullptr);
}

// The cases sit on both sides of the 500 taps office 2 needs: 499 leaves one missing, shown in red
// with the button off, and 500 turns the text black and the button on. Money is 0 in both, so taps
// alone decide.
TEST_F(ShopOfficeTest, TheNextOfficeWaitsForEnoughLifetimeTaps) {
  const struct {
    std::uint64_t taps;
    std::string text;
    engine::Color3B colour;
    const char* button;
    bool buildable;
  } cases[] = {{499, tapsMissing(1), engine::Color3B::RED, "btn_build_1.png", false},
               {500, GameTexts::TAP_DESCRIPT[2], engine::Color3B::BLACK, "btn_build_0.png", true}};
  for (const auto& c : cases) {
    startAt(2, c.taps, 0);
    tapOnPage(officeButton(2));
    engine::Label* text = labelWith(window(), c.text);
    ASSERT_NE(text, nullptr) << c.taps;
    EXPECT_EQ(text->getColor(), c.colour) << c.taps;
    EXPECT_EQ(picture(named(window(), "UnlockBtn")), c.button) << c.taps;
    EXPECT_EQ(enabled(named(window(), "UnlockBtn")), c.buildable) << c.taps;
  }
}

// The price is 5000, so the two amounts are the exact price and one yen less. The first must leave
// a balance of 0, the second must leave money, level, stamps and save file as they were.
TEST_F(ShopOfficeTest, BuildingTakesTheWholePriceOrChangesNothing) {
  for (const Money money : {Money{5000}, Money{4999}}) {
    startAt(1, 0, money);
    tapOnPage(officeButton(1));
    engine::Label* price = labelWith(window(), "5,000" "円");
    ASSERT_NE(price, nullptr);
    // The position is read before the tap, while the label is at rest, to be compared once the
    // refusal's animation is over.
    const engine::Vec2 priceAt = price->getPosition();
    // With the file gone, a save found after the tap can only come from the tap itself: the paid
    // build must write one, the refused build must not.
    engine::FileUtils::getInstance().removeFile(DataManager::getSavePath());
    audio().clear();
    tapInWindow("UnlockBtn");

    if (money == 5000) {
      EXPECT_EQ(dm().getCurrentMoney(), 0u);
      EXPECT_EQ(dm().getTapLv(), 2);
      EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/register_click.mp3"});
      EXPECT_EQ(window(), nullptr);
      EXPECT_TRUE(stamped(officeButton(1)));
      EXPECT_EQ(picture(officePicture(2)), "sic03.png") << "the next office is revealed";
      EXPECT_TRUE(enabled(officeButton(2)));
      EXPECT_EQ(picture(officePicture(3)), "sic04_secret.png");
      EXPECT_TRUE(playsEpisode(2));
      EXPECT_NE(dm().getOpenDate(2), 0);
      // A second DataManager reads the file back, so these checks cover what was written and not
      // just the state in memory.
      DataManager saved;
      saved.load();
      EXPECT_EQ(saved.getTapLv(), 2);
      EXPECT_EQ(saved.getCurrentMoney(), 0u);
    } else {
      EXPECT_EQ(dm().getCurrentMoney(), 4999u);
      EXPECT_EQ(dm().getTapLv(), 1);
      EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/error.wav"});
      ASSERT_NE(window(), nullptr) << "the window stays open";
      // The label found before the tap may still be used because the window stayed open. The paid
      // branch leaves it alone, as its window is gone by then.
      EXPECT_EQ(price->getColor(), engine::Color3B::RED);
      EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(DataManager::getSavePath()));
      // Half a second is enough for the price to turn black again and come back to its place.
      step(0.5);
      EXPECT_EQ(price->getColor(), engine::Color3B::BLACK);
      EXPECT_EQ(price->getPosition(), priceAt) << "the price jumps in place";
      EXPECT_EQ(stamps().size(), 1u);
      EXPECT_EQ(shop()->getChildByTag(ShopScene::SCENARIO_TAG), nullptr);
    }
  }
}

// Both cases have exactly the taps and money the build needs. The tap level doubles as the index
// of the office to build, and the episode is that level plus one: building office 2 at level 2
// plays episode 3.
TEST_F(ShopOfficeTest, OfficesTwoAndFourBringTheirMedalsAndEpisodes) {
  const struct {
    int tapLv;
    std::uint64_t taps;
    Money price;
    int medal;
    int episode;
  } cases[] = {{2, 500, 500000, 6, 3}, {4, 2000, 5000000000ULL, 7, 5}};
  for (const auto& c : cases) {
    startAt(c.tapLv, c.taps, c.price);
    tapOnPage(officeButton(c.tapLv));
    tapInWindow("UnlockBtn");
    EXPECT_EQ(dm().getTapLv(), c.tapLv + 1);
    EXPECT_TRUE(dm().isAchivementFlg(c.medal)) << c.medal;
    EXPECT_TRUE(playsEpisode(c.episode)) << c.episode;
    // The medal is already earned but its cut-in is held back while the story plays; it stays
    // pending until a window is closed.
    EXPECT_TRUE(shop()->isCutInPending());
    EXPECT_EQ(shop()->getChildByTag(ShopScene::WINDOW_TAG), nullptr);

    // The medal shows when the player next closes a build window.
    skipStory();
    // Any office's window will do for this; office 0 is built in both cases, so its window can be
    // opened and closed without buying anything.
    tapOnPage(officeButton(0));
    audio().clear();
    tapInWindow("CloseBtn");
    EXPECT_NE(shop()->getChildByTag(190), nullptr);
    EXPECT_FALSE(shop()->isCutInPending());
    // The order counts: the click of the close button comes first, then the cut-in.
    EXPECT_EQ(audio().effectsPlayed(), (std::vector<std::string>{"se/click.mp3", "se/cutin_success.mp3"}));
  }

  // At tap level 5 every office is built, and none can be built again.
  EXPECT_EQ(dm().getTapLv(), 5);
  for (int i = 0; i < 5; ++i) {
    tapOnPage(officeButton(i));
    EXPECT_EQ(picture(named(window(), "UnlockBtn")), "btn_build_2.png") << i;
    EXPECT_FALSE(enabled(named(window(), "UnlockBtn"))) << i;
    tapInWindow("CloseBtn");
  }
}

// The limit itself already counts as a drag: 4.5 points still open the window, 5 do not. A
// distance of 0 is a plain tap.
TEST_F(ShopOfficeTest, AListButtonOpensOnlyWhenThePageMovedLessThanFivePoints) {
  const struct {
    float drag;
    bool opens;
  } cases[] = {{0, true}, {4.5f, true}, {5, false}, {40, false}};
  for (const auto& c : cases) {
    startAt(1, 0, 0);
    // The button is touched where it lies, without tapOnPage, which would scroll the page first
    // and then tap with no movement.
    const engine::Vec2 from = engine::OnScreen::worldCenter(officeButton(1));
    drag(from, from + engine::Vec2(0, c.drag), 1.0 / 60);  // one move: the page moves by exactly that much
    EXPECT_EQ(window() != nullptr, c.opens) << c.drag;
  }
}

TEST_F(ShopOfficeTest, TheOfficeScreenShowsTheNewOfficeNextTimeItIsBuilt) {
  startAt(1, 0, 5000);
  tapOnPage(officeButton(1));
  tapInWindow("UnlockBtn");
  // The build starts an episode on top of the shop, so it is ended before the button that leads to
  // the office is tapped.
  skipStory();
  tap("ShopScene/178/180/GameBtn");
  ASSERT_NE(screen<GameScene>(), nullptr);
  EXPECT_EQ(picture(named(screenLayer(), "MainChara")), "office01.png");
}

}  // namespace

// The item section of the shop: the four items, their windows, what using each one does, the
// review reward, the share reward and its four-hour spacing, and the boost labels' countdown.
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "tests/scenes/shop/ShopTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace {

// The tests drive the shop page as a player would: a tap on an item opens its window, a tap in
// that window acts, and the results are read back from the game state, the save file, the played
// sounds and the recorded host calls. The table of items carries the pictures and state accessors,
// so one loop can put every item through the same steps. Game state is shared through DataManager,
// so loops that need a clean case reset it and then open the shop again.
std::string held(int n) {
  char text[128];
  std::snprintf(text, sizeof text, "所持数:%d个(最大%d个)", n, 9);
  return text;
}

std::string secondsLeft(int n) {
  char text[64];
  std::snprintf(text, sizeof text, "剩余%d秒", n);
  return text;
}

// Each part is padded to two digits: 3, 59, 58 gives 再投稿03:59:58.
std::string shareWait(int h, int m, int s) {
  char text[64];
  std::snprintf(text, sizeof text, "再投稿%02d:%02d:%02d", h, m, s);
  return text;
}

// The four items in list order.
constexpr int kFever = 0, kMiniFever = 1, kGuard = 2, kHalfGuard = 3;

// Member pointers let the loop add, count and check an item without a switch on its index. The
// lambdas behind `started` capture nothing, which is what lets them convert to plain function
// pointers.
struct Item {
  int index;
  const char* windowPicture;
  const char* useButton;       // enabled
  const char* disabledButton;  // nothing held, or the same boost running
  void (DataManager::*add)();
  int (DataManager::*stock)() const;
  bool (*started)(const DataManager&);
};

// A boost counts as started when its flag is on and its time reads exactly 60, so the check has to
// follow the tap directly, before time runs. A guard has no clock, only a state of 1.
const Item kItems[] = {
    {kFever, "w_fever_5.png", "btn_review_use_0.png", "btn_review_use_1.png", &DataManager::addFeverItem,
     &DataManager::getFeverItem, [](const DataManager& d) { return d.getFeverTimeFlg() && d.getFeverTime() == 60; }},
    {kMiniFever, "w_fever_3.png", "btn_use.png", "btn_use_g.png", &DataManager::addMiniFeverItem,
     &DataManager::getMiniFeverItem,
     [](const DataManager& d) { return d.getMiniFeverTimeFlg() && d.getMiniFeverTime() == 60; }},
    {kGuard, "w_sii_shield100.png", "btn_use.png", "btn_use_g.png", &DataManager::addDefenceItem,
     &DataManager::getDefenceItem, [](const DataManager& d) { return d.getDefenceItemState() == 1; }},
    {kHalfGuard, "w_sii_shield50.png", "btn_use.png", "btn_use_g.png", &DataManager::addMiniDefenceItem,
     &DataManager::getMiniDefenceItem, [](const DataManager& d) { return d.getMiniDefenceItemState() == 1; }},
};

class ShopItemTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    loadSave("office-quiet.plist");
  }
  // Review mode is set by a static call and outlives the fixture. Putting it back here also covers
  // a test that stops early at a failed ASSERT.
  void TearDown() override {
    KestoAdManager::setReviewForTests(false);
    ShopTest::TearDown();
  }
  void openItem(int k) { tapOnPage(ShopScene::ITEM_BUTTON_TAG[k]); }
  // Null when the page has no such node or the node is not a label.
  engine::Label* itemLabel(int k) const { return dynamic_cast<engine::Label*>(onPage(ShopScene::ITEM_LABEL_TAG[k])); }
  // Looked up afresh on each call, because a use closes the window and the next opening has its
  // own button. Null while a guard is active, when the window has no button by this name.
  engine::Node* useButton() const { return named(window(), "UseBtn"); }
  // Waits for outstanding saves first; a look at the disk before that could miss a file still
  // being written.
  bool saved() const {
    DataManager::waitForSaves();
    return engine::FileUtils::getInstance().isFileExist(DataManager::getSavePath());
  }
  // Called before an action, so that a save file found afterwards can only come from that action.
  void forgetSave() const { engine::FileUtils::getInstance().removeFile(DataManager::getSavePath()); }
};

TEST_F(ShopItemTest, TheSectionShowsTheFourItemsAndReviewModeLeavesOutTheFiveStarBoost) {
  const char* const names[] = {ShopScene::FEVER_ITEM_NAME, ShopScene::MINI_FEVER_ITEM_NAME,
                               ShopScene::DEFENCE_ITEM_NAME, ShopScene::MINI_DEFENCE_ITEM_NAME};
  const char* const icons[] = {"sii_fever_5.png", "sii_fever_3.png", "sii_shield100.png", "sii_shield50.png"};
  for (const bool review : {false, true}) {
    KestoAdManager::setReviewForTests(review);
    openShop();
    const int first = review ? 1 : 0;
    EXPECT_EQ(onPage(ShopScene::ITEM_ICON_TAG[0]) != nullptr, !review);
    for (int k = first; k < 4; ++k) {
      engine::Node* icon = onPage(ShopScene::ITEM_ICON_TAG[k]);
      ASSERT_NE(icon, nullptr) << k;
      EXPECT_EQ(picture(icon), icons[k]);
      // Places are counted from the first item shown, so leaving one out closes the gap. The last
      // item (k = 3) stands at 75 + 150 * 3 = 525 normally and at 75 + 150 * 2 = 375 in review
      // mode.
      EXPECT_FLOAT_EQ(icon->getPositionX(), 75.0f + 150.0f * static_cast<float>(k - first)) << review << k;
      ASSERT_NE(itemLabel(k), nullptr);
      EXPECT_EQ(itemLabel(k)->getString(), names[k]);
      EXPECT_EQ(itemLabel(k)->getColor(), engine::Color3B::BLACK);
    }
  }
}

TEST_F(ShopItemTest, UsingAnItemTakesOneFromTheStockAndStartsIt) {
  for (const Item& item : kItems) {
    // Drops what the previous item left running and the save loaded in SetUp, so the stock is
    // exactly the one added next.
    DataManager::resetForTests();
    (dm().*item.add)();
    openShop();
    openItem(item.index);
    ASSERT_NE(window(), nullptr) << item.index;
    EXPECT_TRUE(holdsPicture(window(), item.windowPicture));
    EXPECT_NE(labelWith(window(), held(1)), nullptr) << item.index;
    EXPECT_EQ(picture(useButton()), item.useButton);
    forgetSave();
    // Opening the window may have made sounds of its own; from here only the use button's click is
    // counted.
    audio().clear();
    tap(useButton());
    EXPECT_EQ((dm().*item.stock)(), 0) << item.index;
    EXPECT_TRUE(item.started(dm())) << item.index;
    EXPECT_TRUE(saved()) << item.index;
    EXPECT_EQ(window(), nullptr) << item.index;
    EXPECT_EQ(audio().effectsPlayed(), std::vector<std::string>{"se/click.mp3"}) << item.index;

    // None left, or already running: the use button is off.
    openItem(item.index);
    EXPECT_NE(labelWith(window(), held(0)), nullptr) << item.index;
    // Indexes from kGuard up are the two guards, those below it the two boosts.
    if (item.index >= kGuard) {
      EXPECT_EQ(useButton(), nullptr) << "an active guard shows a picture, not a button";
      EXPECT_TRUE(holdsPicture(window(), "btn_use_y.png"));
    } else {
      EXPECT_EQ(picture(useButton()), item.disabledButton) << item.index;
      EXPECT_FALSE(enabled(useButton())) << item.index;
    }
    tapInWindow("CloseBtn");
    EXPECT_EQ(window(), nullptr);
  }
}

TEST_F(ShopItemTest, BothBoostsTogetherMultiplyTapsAndIncomeByEight) {
  unlockArea(3, 10);
  dm().addFeverItem();
  // A second one stays in stock, so the button found disabled at the end is off because the boost
  // runs, not because nothing is held.
  dm().addFeverItem();
  dm().addMiniFeverItem();
  openShop();
  // Both base values are taken before any boost starts, since the later checks are multiples of
  // them.
  const int tapValue = dm().getTapPoint();
  const double income = dm().getTotalPointSecond();

  openItem(kMiniFever);
  tap(useButton());
  EXPECT_EQ(dm().getTapPoint(), 3 * tapValue);
  openItem(kFever);
  EXPECT_TRUE(enabled(useButton())) << "a x5 boost may join a running x3 boost";
  tap(useButton());
  // The boosts add up instead of multiplying each other: 3 + 5 = 8, not 15.
  EXPECT_EQ(dm().getPointMag(), 8);
  EXPECT_EQ(dm().getTapPoint(), 8 * tapValue);
  EXPECT_DOUBLE_EQ(dm().getTotalPointSecond(), 8 * income);
  openItem(kFever);
  EXPECT_FALSE(enabled(useButton())) << "not a second x5 boost while one runs";
  EXPECT_EQ(dm().getFeverItem(), 1);
}

TEST_F(ShopItemTest, AGuardSpendsItselfOnTheNextTheftOfAnAbsenceOnly) {
  unlockArea(2, 5);
  dm().addDefenceItem();
  dm().addMiniDefenceItem();
  openShop();
  openItem(kGuard);
  tap(useButton());
  ASSERT_EQ(dm().getDefenceItemState(), 1);
  openItem(kHalfGuard);
  EXPECT_TRUE(enabled(useButton())) << "the half guard is still offered beside an active guard";
  tapInWindow("CloseBtn");

  const Money theft = dm().getImpedimentMoneyNonShield();
  EXPECT_GT(theft, 0u);
  EXPECT_EQ(dm().getDefenceItemState(), 1) << "a theft while playing does not spend the guard";
  // Asking for this amount is not a plain read: it spends the active guard. The order of these
  // checks therefore matters, and the same call two lines on returns the full theft.
  EXPECT_EQ(dm().getImpedimentMoney(), 0u) << "the guard blocks the next theft of an absence";
  EXPECT_EQ(dm().getDefenceItemState(), 0);
  EXPECT_EQ(dm().getImpedimentMoney(), theft) << "and only that one";
}

TEST_F(ShopItemTest, TheReviewRewardIsTakenOnceAndHoldsAtNine) {
  // From 0 the reward gives 5; from 7 it would give 12 and is held at 9.
  for (const int before : {0, 7}) {
    DataManager::resetForTests();
    for (int i = 0; i < before; ++i) dm().addFeverItem();
    openShop();
    openItem(kFever);
    EXPECT_EQ(picture(named(window(), "ReviewBtn")), "btn_review_0.png");
    EXPECT_EQ(enabled(useButton()), before > 0);
    // The loop runs twice against the same host record, so the earlier pass must not count towards
    // the single call expected below.
    host().calls.clear();
    forgetSave();
    tapInWindow("ReviewBtn");
    EXPECT_EQ(dm().getFeverItem(), std::min(before + 5, 9)) << before;
    EXPECT_EQ(dm().getReviewFlg(), 1);
    EXPECT_TRUE(saved());
    EXPECT_EQ(window(), nullptr);
    const auto reviews = host().callsOf("openReview");
    ASSERT_EQ(reviews.size(), 1u);
    EXPECT_EQ(reviews[0].args, std::vector<NativeArg>{std::string(settings::APP_PACKAGE_ID)});

    openItem(kFever);
    EXPECT_NE(labelWith(window(), held(std::min(before + 5, 9))), nullptr);
    EXPECT_EQ(picture(named(window(), "ReviewBtn")), "btn_review_1.png");
    EXPECT_FALSE(enabled(named(window(), "ReviewBtn")));
    EXPECT_TRUE(enabled(useButton()));
    tapInWindow("CloseBtn");
  }
}

TEST_F(ShopItemTest, AShareIsRewardedOnceEveryFourHoursWhenTheHostReportsIt) {
  openShop();
  openItem(kMiniFever);
  ASSERT_NE(named(window(), "TwitterBtn"), nullptr) << "a new game has never shared";
  ASSERT_NE(named(window(), "FacebookBtn"), nullptr);
  audio().clear();
  tapInWindow("TwitterBtn");
  EXPECT_TRUE(audio().effectsPlayed().empty()) << "the share buttons make no click";
  EXPECT_EQ(window(), nullptr);
  const auto tweets = host().callsOf("openTweetDialogWithItem");
  ASSERT_EQ(tweets.size(), 1u);
  EXPECT_EQ(tweets[0].args, (std::vector<NativeArg>{ShopScene::getShareText(), ShopScene::getSnsFileName()}));
  EXPECT_EQ(ShopScene::getShareText(), std::string(ShopScene::SHARE_MESSAGE) + settings::GAME_PAGE_URL);
  EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(ShopScene::getSnsFileName()));
  EXPECT_EQ(dm().getMiniFeverItem(), 0) << "nothing for pressing the button";

  // The host reports the finished share from its own thread; the state changes on the game's.
  forgetSave();
  // The join guarantees the callback is already posted when the stock is checked next. It is still
  // 0 there, which shows that posting alone changes nothing until a frame runs.
  std::thread([] { engine::MainThread::post([] { NativeLauncher::snsCallBack(); }); }).join();
  EXPECT_EQ(dm().getMiniFeverItem(), 0);
  frames(1);
  EXPECT_EQ(dm().getMiniFeverItem(), 1);
  EXPECT_EQ(dm().getSnsItemTime(), clock().now());
  EXPECT_TRUE(saved());

  // Two seconds off the four hours leave the 3:59:58 expected below.
  step(2);
  openItem(kMiniFever);
  EXPECT_EQ(named(window(), "TwitterBtn"), nullptr);
  EXPECT_EQ(named(window(), "FacebookBtn"), nullptr);
  ASSERT_NE(named(window(), "ShareWait"), nullptr);
  EXPECT_EQ(dynamic_cast<engine::Label*>(named(window(), "ShareWait"))->getString(), shareWait(3, 59, 58));
  tapInWindow("CloseBtn");

  // 14400 - 2 seconds, which with the two already stepped reaches exactly four hours, the first
  // moment sharing is offered again.
  clock().advance(4 * 3600 - 2);
  openItem(kMiniFever);
  ASSERT_NE(named(window(), "FacebookBtn"), nullptr) << "four hours later";
  tapInWindow("FacebookBtn");
  const auto shares = host().callsOf("openFacebookDialogWithItem");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].args, std::vector<NativeArg>{std::string(settings::STORE_PAGE_URL)});
}

TEST_F(ShopItemTest, ABoostsLabelCountsDownAndTurnsBackToItsName) {
  dm().addFeverItem();
  openShop();
  openItem(kFever);
  tap(useButton());
  step(0.5);
  ASSERT_NE(itemLabel(kFever), nullptr);
  EXPECT_EQ(itemLabel(kFever)->getString(), secondsLeft(dm().getFeverTime()));
  EXPECT_EQ(itemLabel(kFever)->getColor(), engine::Color3B::ORANGE);
  step(20);
  EXPECT_EQ(itemLabel(kFever)->getString(), secondsLeft(dm().getFeverTime()));
  // The label is compared with the live time, which would also match if the clock stood still.
  // This bound shows it moved: 60 - 0.5 - 20 leaves about 39.5.
  EXPECT_LT(dm().getFeverTime(), 41);
  EXPECT_EQ(itemLabel(kMiniFever)->getString(), ShopScene::MINI_FEVER_ITEM_NAME);

  // A page built while the boost runs starts with the countdown.
  openShop();
  EXPECT_EQ(itemLabel(kFever)->getString(), secondsLeft(dm().getFeverTime()));
  EXPECT_EQ(itemLabel(kFever)->getColor(), engine::Color3B::ORANGE);

  // The frame limit makes a boost that never ends fail the next ASSERT instead of hanging the
  // test.
  for (int i = 0; i < 60 * 60 && dm().getFeverTimeFlg(); ++i) frames(1);
  ASSERT_FALSE(dm().getFeverTimeFlg());
  // Gives the label time to notice that the boost is over.
  step(0.5);
  EXPECT_EQ(itemLabel(kFever)->getString(), ShopScene::FEVER_ITEM_NAME);
  EXPECT_EQ(itemLabel(kFever)->getColor(), engine::Color3B::BLACK);
}

}  // namespace

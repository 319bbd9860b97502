// The header bar: amounts and rates as the counters write them, the income credited every frame
// with its fraction carried, the pause during a door event, the boost colour and music, and the
// balance medals, and the counters kept inside the fields drawn behind them at every value.
#include "audio/AudioManager.h"
#include "engine/runtime/Director.h"
#include "engine/render/Image.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Scene.h"
#include "scenes/common/HeaderLayer.h"
#include "tests/support/ScreenTest.h"

#include <vector>

namespace {

class HeaderLayerTest : public screen_test::ScreenTest {
 protected:
  // A scene holding only a header, entered with one frame of dt.
  HeaderLayer* runHeader(float dt = 1.0f / 60) {
    // A fresh start: an earlier header must not run on against a later case's state.
    auto* director = engine::Director::getInstance();
    director->reset();
    auto* scene = engine::Scene::create();
    header_ = HeaderLayer::create();
    scene->addChild(header_, HeaderLayer::TAG, HeaderLayer::TAG);
    director->runWithScene(scene);
    frames(1, dt);
    return header_;
  }
  std::string counterText(int tag) const {
    auto* label = header_->getChildByTag<engine::CharMapLabel>(tag);
    return label ? label->getString() : "(none)";
  }
  int musicPlays(const std::string& path) const {
    int n = 0;
    for (const auto& c : audio().calls())
      if (c.op == "playBackgroundMusic" && c.path == path) ++n;
    return n;
  }
  // A field of the header picture where the header stands.
  engine::Rect field(const engine::Rect& inPicture) const {
    const engine::Vec2 origin = header_->getChildByTag(HeaderLayer::BACKGROUND_TAG)->getBoundingBox().origin;
    return engine::Rect(origin + inPicture.origin, inPicture.size);
  }
  HeaderLayer* header_ = nullptr;
};

TEST(HeaderNumberFormat, AmountsAreWrittenInFullWithGroupsOfThree) {
  const struct {
    Money value;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {1001, "1,001"},
               {1234567, "1,234,567"},
               {1000000, "1,000,000"},
               {18446744073709551615ULL, "18,446,744,073,709,551,615"}};
  for (const auto& c : cases) EXPECT_EQ(HeaderLayer::numberFormat(c.value), c.text) << c.value;
}

TEST(HeaderNumberFormat, RatesHaveOneDecimalRoundedAsPrintfDoes) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0.0"}, {0.5, "0.5"}, {1234.56, "1,234.6"}, {2.97, "3.0"}, {999.96, "1,000.0"}, {0.25, "0.2"},
               {1234567.0, "1,234,567.0"}};
  for (const auto& c : cases) EXPECT_EQ(HeaderLayer::numberFormat(c.value), c.text) << c.value;
}

TEST_F(HeaderLayerTest, HalfAYenASecondCreditsOneYenEveryTwoSecondsAt60Frames) {
  dm().setAreaUnlock(1);  // debtor 1 earns 0.5 a second with one loan
  ASSERT_DOUBLE_EQ(dm().getTotalPointSecond(), 0.5);
  runHeader();
  frames(118);  // 119 frames: just short of 2 s
  EXPECT_EQ(dm().getCurrentMoney(), 0u);
  frames(1);
  EXPECT_EQ(dm().getCurrentMoney(), 1u);
  frames(120);
  EXPECT_EQ(dm().getCurrentMoney(), 2u);
  EXPECT_EQ(counterText(HeaderLayer::MONEY_TAG), "2");
  EXPECT_EQ(counterText(HeaderLayer::RATE_TAG), "0.5 /;");
}

TEST_F(HeaderLayerTest, LongFramesCarryTheFractionToo) {
  dm().setAreaUnlock(1);
  runHeader(0.75f);
  // After n frames of 0.75 s, 0.375 n yen have been earned; whole yen are credited at once.
  const struct {
    int frames;
    Money money;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {8, 3}};
  int done = 1;
  for (const auto& c : cases) {
    frames(c.frames - done, 0.75f);
    done = c.frames;
    EXPECT_EQ(dm().getCurrentMoney(), c.money) << c.frames << " frames";
  }
}

TEST_F(HeaderLayerTest, ADoorEventPausesIncomeAndCountersButNotTheBoostClock) {
  dm().setAreaUnlock(1);
  dm().addCurrentMoney(50);
  runHeader();
  const std::string rate = counterText(HeaderLayer::RATE_TAG);
  dm().setShutterFlg(true);
  dm().setFeverTimeFlg(true);
  dm().setFeverTime(60);
  step(2.5);
  EXPECT_EQ(dm().getCurrentMoney(), 50u);
  EXPECT_EQ(counterText(HeaderLayer::MONEY_TAG), "50");
  EXPECT_EQ(counterText(HeaderLayer::RATE_TAG), rate);  // the boost's higher rate is not shown yet
  EXPECT_EQ(dm().getFeverTime(), 58);

  dm().setShutterFlg(false);
  frames(1);
  EXPECT_EQ(counterText(HeaderLayer::RATE_TAG), "2.5 /;");  // 0.5 times the x5 boost
}

TEST_F(HeaderLayerTest, TheMoneyCounterTurnsRedAndBlack) {
  runHeader();
  auto* money = header_->getChildByTag(HeaderLayer::MONEY_TAG);
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->getColor(), engine::Color3B::BLACK);
  header_->changeLabelColor(true);
  EXPECT_EQ(money->getColor(), engine::Color3B::RED);
  header_->changeLabelColor(false);
  EXPECT_EQ(money->getColor(), engine::Color3B::BLACK);
}

TEST_F(HeaderLayerTest, ABoostTurnsTheRateOrangeWithItsMusicOnceAndBackWhenItEnds) {
  AudioManager::getInstance()->playBgm("bgm/main.mp3");  // whatever an earlier test left playing
  runHeader();
  audio().clear();
  dm().setMiniFeverTimeFlg(true);
  dm().setMiniFeverTime(2);
  frames(1);
  auto* rate = header_->getChildByTag(HeaderLayer::RATE_TAG);
  EXPECT_EQ(rate->getColor(), engine::Color3B::ORANGE);
  EXPECT_EQ(musicPlays("bgm/fever.mp3"), 1);
  step(1.5);
  EXPECT_EQ(musicPlays("bgm/fever.mp3"), 1);
  step(1.0);  // two whole seconds of boost have run out
  EXPECT_FALSE(dm().getMiniFeverTimeFlg());
  frames(1);
  EXPECT_EQ(rate->getColor(), engine::Color3B::BLACK);
  EXPECT_EQ(musicPlays("bgm/main.mp3"), 1);
  EXPECT_EQ(AudioManager::getInstance()->getCurrentBgm(), "bgm/main.mp3");
}

TEST_F(HeaderLayerTest, TheHundredMillionMedalShowsItsCutInOnlyWhenNewlyEarned) {
  dm().addCurrentMoney(100000000);
  runHeader();
  EXPECT_TRUE(dm().isAchivementFlg(18));
  EXPECT_FALSE(dm().isAchivementFlg(19));
  ASSERT_NE(header_->getChildByTag(HeaderLayer::CUT_IN_TAG), nullptr);
  step(1.7);  // the cut-in has slid across and gone; later frames bring no other
  EXPECT_EQ(header_->getChildByTag(HeaderLayer::CUT_IN_TAG), nullptr);
  EXPECT_EQ(counterText(HeaderLayer::MONEY_TAG), "100,000,000");
}

TEST_F(HeaderLayerTest, TheLastBalanceMedalCheckDecidesTheCutIn) {
  const struct {
    const char* name;
    Money money;
    bool atMaximum;
    std::vector<int> held;
    bool cutIn;
  } cases[] = {
      {"only 18 checked, new", 100000000, false, {}, true},
      {"18 new but 19 held and checked last", 1000000000000ULL, false, {19}, false},
      {"18 and 19 held, 24 new", MONEY_MAX, true, {18, 19}, true},
  };
  for (const auto& c : cases) {
    DataManager::resetForTests();
    for (int medal : c.held) dm().setAchivement(medal);
    dm().addCurrentMoney(c.money);
    if (c.atMaximum) dm().addCurrentMoney(1);
    runHeader();
    EXPECT_EQ(header_->getChildByTag(HeaderLayer::CUT_IN_TAG) != nullptr, c.cutIn) << c.name;
    EXPECT_TRUE(dm().isAchivementFlg(18)) << c.name;
  }
}

TEST_F(HeaderLayerTest, TheFieldsAreWhereThePictureDrawsThem) {
  runHeader();
  engine::Image drawn;
  ASSERT_TRUE(picture(drawn));
  auto light = [&](float x, float y) {
    const std::uint8_t* p = drawn.pixel(static_cast<int>(x), static_cast<int>(1136 - y));
    return 0.30 * p[0] + 0.59 * p[1] + 0.11 * p[2] > 170;  // the paper and cream fields, not ink or bar
  };
  for (const engine::Rect& f : {field(HeaderLayer::MONEY_FIELD), field(HeaderLayer::RATE_FIELD)}) {
    const float x = f.getMinX() + 20, y = f.getMidY();
    EXPECT_TRUE(light(f.getMinX() + 2, y) && light(f.getMaxX() - 2, y)) << f.getMinX() << "," << f.getMinY();
    EXPECT_TRUE(light(x, f.getMaxY() - 2) && light(x, f.getMinY() + 2)) << f.getMinX() << "," << f.getMinY();
    // Beyond each edge: the ink outline, the coin or the dark bar.
    EXPECT_FALSE(light(f.getMinX() - 4, y) || light(f.getMaxX() + 4, y)) << f.getMinX() << "," << f.getMinY();
    EXPECT_FALSE(light(x, f.getMaxY() + 4) || light(x, f.getMinY() - 4)) << f.getMinX() << "," << f.getMinY();
  }
}

TEST_F(HeaderLayerTest, CountersShrinkToStayInsideTheirFieldsUpToTheLargestValues) {
  const struct {
    const char* name;
    Money money;
    int loans;          // of every debtor
    int officeLevels;   // added to every debtor's office level flags
    bool boosts;        // both running
    const char* rate;
    bool shrunk[2];     // the balance, the income
  } cases[] = {
      {"nothing", 0, 0, 0, false, "0.0 /;", {false, false}},
      // The widest texts that always fitted look as they always did.
      {"10^17 - 1, 140 loans each at x10", 99999999999999999ULL, 140, 110, false, "155,784,440.0 /;", {false, false}},
      {"10^9, 140 loans each at x200", 1000000000ULL, 140, 1009, false, "3,115,688,800.0 /;", {false, true}},
      {"10^15, 1000 loans each at x1000", 1000000000000000ULL, 1000, 1110, false, "111,274,600,000.0 /;",
       {false, true}},
      {"2^64 - 1, the largest income there is", MONEY_MAX, 1000, 1110, true, "890,196,800,000.0 /;", {true, true}},
  };
  struct Counter {
    int tag;
    engine::Rect inPicture;
    float scale;
  };
  const Counter counters[] = {{HeaderLayer::MONEY_TAG, HeaderLayer::MONEY_FIELD, HeaderLayer::MONEY_SCALE},
                              {HeaderLayer::RATE_TAG, HeaderLayer::RATE_FIELD, HeaderLayer::RATE_SCALE}};
  float rightEnds[2] = {};  // where each counter ends at 0: its right end stays there
  for (const auto& c : cases) {
    DataManager::resetForTests();
    dm().addCurrentMoney(c.money);
    for (int i = 0; i < 10 && c.loans > 0; ++i) {
      dm().setAreaUnlock(i);
      for (int n = 1; n < c.loans; ++n) dm().addAreaNum(i);
      dm().addAreaLv(i, c.officeLevels);
    }
    dm().setFeverTimeFlg(c.boosts);
    dm().setMiniFeverTimeFlg(c.boosts);
    runHeader(0);
    EXPECT_EQ(counterText(HeaderLayer::MONEY_TAG), HeaderLayer::numberFormat(c.money)) << c.name;
    EXPECT_EQ(counterText(HeaderLayer::RATE_TAG), c.rate) << c.name;
    for (int k = 0; k < 2; ++k) {
      const Counter& counter = counters[k];
      auto* label = header_->getChildByTag(counter.tag);
      const engine::Rect box = label->getBoundingBox();
      const engine::Rect inside = field(counter.inPicture);
      EXPECT_GE(box.getMinX(), inside.getMinX() - 1e-3) << c.name << " " << counter.tag;
      EXPECT_LE(box.getMaxX(), inside.getMaxX() + 1e-3) << c.name << " " << counter.tag;
      EXPECT_GE(box.getMinY(), inside.getMinY() - 1e-3) << c.name << " " << counter.tag;
      EXPECT_LE(box.getMaxY(), inside.getMaxY() + 1e-3) << c.name << " " << counter.tag;
      EXPECT_EQ(label->getScaleX(), label->getScaleY()) << c.name << " " << counter.tag;
      EXPECT_GE(label->getScaleX(), counter.scale * HeaderLayer::COUNTER_MIN_SIZE) << c.name << " " << counter.tag;
      EXPECT_EQ(label->getScaleX() < counter.scale, c.shrunk[k]) << c.name << " " << counter.tag;
      if (c.money == 0) rightEnds[k] = box.getMaxX();
      EXPECT_NEAR(box.getMaxX(), rightEnds[k], 1e-3) << c.name << " " << counter.tag;
    }
  }
}

TEST_F(HeaderLayerTest, AShrunkCounterGrowsBackWhenItsTextIsShortAgain) {
  dm().addCurrentMoney(MONEY_MAX);
  runHeader();
  auto* money = header_->getChildByTag(HeaderLayer::MONEY_TAG);
  EXPECT_LT(money->getScaleX(), HeaderLayer::MONEY_SCALE);
  dm().useMoney(MONEY_MAX - 5000);
  frames(1);
  EXPECT_EQ(counterText(HeaderLayer::MONEY_TAG), "5,000");
  EXPECT_EQ(money->getScaleX(), HeaderLayer::MONEY_SCALE);
}

}  // namespace

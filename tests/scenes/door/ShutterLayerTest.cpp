// The door-breaking event on a plain scene through the real engine: the door, the plea, the
// counter panel, taps against the 30-second limit, the close and its music, and who pleads.
#include "audio/AudioManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/door/ShutterLayer.h"
#include "tests/support/ScreenTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

using engine::Vec2;

class ShutterLayerTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine::Random::instance().seed(7);
    // The normal music is on before the event, as in the office.
    AudioManager::getInstance()->playBgm("bgm/main.mp3");
    audio().clear();
  }

  // Starts the event as the office does, over a button that must not see its taps.
  ShutterLayer* start() {
    auto* scene = engine::Scene::create();
    auto* under = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("collect_btn.png"),
                                                 engine::Sprite::createWithSpriteFrameName("collect_btn.png"),
                                                 [this](engine::Ref*) { ++pressedBelow; });
    under->setPosition(kTapPoint);
    scene->addChild(engine::Menu::create(under), 10);
    run(scene);
    dm().setShutterFlg(true);
    auto* layer = ShutterLayer::create();
    EXPECT_NE(layer, nullptr);
    scene->addChild(layer, 183, 183);
    return layer;
  }

  // A finger that goes down and up before the next frame, then that frame.
  void tapNow(Vec2 at = kTapPoint) {
    auto* input = engine::Director::getInstance()->getEventDispatcher();
    input->dispatchTouchBegan(0, at);
    input->dispatchTouchEnded(0, at);
    frames(1);
  }

  std::string number(int tag) const {
    auto* label = dynamic_cast<engine::CharMapLabel*>(node("183/193/" + std::to_string(tag)));
    return label ? label->getString() : "(none)";
  }
  std::vector<engine::Node*> tagged(int tag) const {
    std::vector<engine::Node*> out;
    if (engine::Node* overlay = node("183/193"))
      for (engine::Node* child : overlay->getChildren())
        if (child->getTag() == tag) out.push_back(child);
    return out;
  }
  long doorTapSounds() const {
    const auto played = audio().effectsPlayed();
    return std::count(played.begin(), played.end(), "se/door_tap.mp3");
  }
  float visibleTop() const {
    auto* d = engine::Director::getInstance();
    return d->getVisibleOrigin().y + d->getVisibleSize().height;
  }
  void shot(const std::string& name) {
    const char* dir = std::getenv("LOAN_OFFICE_SCREENSHOTS");
    screenshot((dir && *dir ? std::string(dir) + "/" : engine::FileUtils::getInstance().getWritablePath()) + name);
  }

  static constexpr Vec2 kTapPoint{320, 200};
  int pressedBelow = 0;
};

TEST_F(ShutterLayerTest, TheDoorSlidesInAndTheDebtorPleadsForTwoSeconds) {
  dm().setAreaUnlock(0);
  dm().setAreaUnlock(1);
  ShutterLayer* layer = start();
  EXPECT_EQ(audio().currentMusic(), "bgm/impediment.mp3");
  EXPECT_NE(dynamic_cast<ModalLayer*>(node("183/193")), nullptr);
  engine::Node* door = node("183/193/196");
  ASSERT_NE(door, nullptr);
  EXPECT_FLOAT_EQ(door->getBoundingBox().getMaxY(), visibleTop() + 1500);
  EXPECT_EQ(number(202), "30");
  EXPECT_EQ(number(201), "30.0");
  std::vector<std::string> words;
  for (auto* w : tagged(200)) words.push_back(static_cast<engine::Label*>(w)->getString());
  EXPECT_EQ(words, (std::vector<std::string>{"还有", "点击", "剩余", "秒"}));
  EXPECT_TRUE(tagged(199).empty());

  step(0.1);
  frames(1);
  EXPECT_FLOAT_EQ(door->getBoundingBox().getMaxY(), visibleTop());
  EXPECT_NE(node("183/193/197"), nullptr);
  ASSERT_EQ(tagged(199).size(), 3u);  // portrait, bubble, plea
  shot("door-start.png");

  step(2.0);
  EXPECT_TRUE(tagged(199).empty());
  EXPECT_EQ(node("183/193/196"), door);
  EXPECT_NE(node("183/193/197"), nullptr);

  // Halfway: 15 taps at a finger's pace, one every 0.2 s, end 15 seconds in.
  step(12.0 - layer->getDoorElapsed());
  for (int i = 0; i < 15; ++i) {
    frames(11);
    tapNow(Vec2(180 + 20 * i, 250 + 10 * i));
  }
  EXPECT_EQ(number(201), "15.0");
  EXPECT_EQ(number(202), "15");
  shot("door-halfway.png");
  EXPECT_EQ(pressedBelow, 0);
}

TEST_F(ShutterLayerTest, TheSecondsLeftCountDownFromThirty) {
  ShutterLayer* layer = start();
  const struct {
    int frame;
    const char* text;
  } cases[] = {{0, "30.0"}, {1, "30.0"}, {30, "29.5"}, {900, "15.0"}, {1790, "0.2"}};
  int at = 0;
  for (const auto& c : cases) {
    frames(c.frame - at);
    at = c.frame;
    EXPECT_EQ(number(201), c.text) << "after " << c.frame << " frames, " << layer->getDoorElapsed() << " s";
  }
}

TEST_F(ShutterLayerTest, ThirtyTapsBreakTheDoorWithAnEffectOnEveryThirdTap) {
  dm().setAreaUnlock(0);
  ShutterLayer* layer = start();
  for (int n = 1; n <= 30; ++n) {
    SCOPED_TRACE(n);
    tapNow(Vec2(100 + 10 * n, 400));
    EXPECT_EQ(number(202), std::to_string(std::max(1, 30 - n)));
    EXPECT_EQ(static_cast<int>(tagged(203).size()), (n + 2) / 3) << "effects on the 1st, 4th, 7th ... tap";
    EXPECT_EQ(doorTapSounds(), n);
  }
  // The first effect stood with its bottom-left corner 20 points left of and below the finger.
  engine::Node* effect = tagged(203).front();
  EXPECT_EQ(effect->getBoundingBox().origin, Vec2(110 - 20, 400 - 20));
  EXPECT_EQ(effect->getOpacity(), 0) << "faded out after 0.4 s";

  EXPECT_TRUE(dm().getShutterClear());
  EXPECT_EQ(dm().getShutterSuccessNum(), 1);
  EXPECT_TRUE(layer->isEnded());
  // Taps during the close count for nothing.
  tapNow();
  EXPECT_EQ(doorTapSounds(), 30);
  EXPECT_EQ(dm().getShutterSuccessNum(), 1);
  EXPECT_EQ(number(202), "1");

  // The event leaves in 0.1 s, and only then gives the normal music back and clears the flag.
  EXPECT_TRUE(dm().getShutterFlg());
  step(0.1);
  EXPECT_FALSE(dm().getShutterFlg());
  EXPECT_EQ(node("183"), nullptr);
  EXPECT_EQ(audio().currentMusic(), "bgm/main.mp3");
  const auto& calls = audio().calls();
  const auto stop = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.op == "stopBackgroundMusic"; });
  ASSERT_NE(stop, calls.end());
  EXPECT_TRUE(std::any_of(stop, calls.end(), [](const auto& c) {
    return c.op == "playBackgroundMusic" && c.path == "bgm/main.mp3";
  })) << "the normal music comes after the stop";
  EXPECT_EQ(pressedBelow, 0);
}

TEST_F(ShutterLayerTest, TheThirtiethTapMustComeBeforeThirtySeconds) {
  const struct {
    const char* name;
    int taps;
    double lastTapAt;  // seconds since the start; the other taps come first, one a frame
    bool success;
  } cases[] = {
      {"29 taps", 29, 31.0, false},
      {"30th tap at 29.9 s", 30, 29.9, true},
      {"30th tap at 30.0 s", 30, 30.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataManager::resetForTests();
    start();
    const int early = std::min(c.taps, 29);
    for (int i = 0; i < early; ++i) tapNow();
    frames(static_cast<int>(std::lround(c.lastTapAt * 60)) - early);
    if (c.taps == 30) tapNow();
    EXPECT_EQ(dm().getShutterClear(), c.success);
    EXPECT_EQ(dm().getShutterSuccessNum(), c.success ? 1 : 0);
    EXPECT_EQ(doorTapSounds(), c.success ? 30 : 29);
    step(0.2);
    EXPECT_FALSE(dm().getShutterFlg());
    EXPECT_EQ(node("183"), nullptr);
    audio().clear();
  }
}

TEST_F(ShutterLayerTest, OnlyAnUnlockedDebtorPleads) {
  const struct {
    std::set<int> unlocked, pleading;
  } cases[] = {{{}, {0}}, {{4}, {4}}, {{1, 7}, {1, 7}}};
  for (const auto& c : cases) {
    DataManager::resetForTests();
    for (int i : c.unlocked) dm().setAreaUnlock(i);
    std::set<int> seen;
    for (int k = 0; k < 100; ++k) seen.insert(ShutterLayer::pickDebtor());
    EXPECT_EQ(seen, c.pleading);
  }

  // Ten unlocked: each about a tenth of the time.
  for (int i = 0; i < 10; ++i) dm().setAreaUnlock(i);
  std::map<int, int> picks;
  for (int k = 0; k < 10000; ++k) ++picks[ShutterLayer::pickDebtor()];
  ASSERT_EQ(picks.size(), 10u);
  for (const auto& [debtor, count] : picks) EXPECT_NEAR(count, 1000, 150) << "debtor " << debtor;

  // On the door: the one unlocked debtor's portrait and plea.
  DataManager::resetForTests();
  dm().setAreaUnlock(4);
  start();
  step(0.2);
  std::set<std::string> shown;
  for (auto* n : tagged(199)) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(n)) shown.insert(sprite->getPictureName());
    if (auto* label = dynamic_cast<engine::Label*>(n)) shown.insert(label->getString());
  }
  EXPECT_EQ(shown, (std::set<std::string>{"top_left_05.png", "d_talk.png", ShutterLayer::COMMENT[4]}));
}

}  // namespace

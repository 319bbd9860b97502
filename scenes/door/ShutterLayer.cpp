// The door-breaking event.
#include "scenes/door/ShutterLayer.h"

#include "audio/AudioManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/KeyTap.h"
#include "engine/input/Touch.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/ModalLayer.h"
#include "state/DataManager.h"

#include <cstdio>
#include <utility>
#include <vector>

// Runs a timed tapping contest on one overlay that covers the screen. init builds the door and the
// counter panel and starts the clock; from then on update adds frame time and each lifted finger
// adds a tap. Whichever reaches its limit first calls shutterEnd, which sets ended so that both
// inputs are ignored while the overlay slides off. The outcome travels through DataManager, and
// the success flag must be set before the shutter flag is cleared, because clearing it announces
// the end.
const char* const ShutterLayer::COMMENT[10] = {
    "对不起对不起对不起",
    "这回的旅费！拜托了！会回来的！",
    "什么…什么都可以…吗？",
    "我已经不想再吃芥末了！！",
    "拜托了！请让我跳吧！！",
    "啊啊啊钱啊…没有了！请原谅我吧！",
    "今天不可能了！等明天吧！",
    "明天一定会还钱的，请宽容一点吧？",
    "啊啊啊，借了黑钱也是要还的啊。",
    "啊？我要叫警察了！",
};

namespace {

using engine::Size;
using engine::Vec2;


// Tags inside the overlay; each is also the z-order.
constexpr int kTagOverlay = 193;
// Only the two numbers are looked up by tag later, so the plea pieces and the words can share
// theirs. The values must keep rising from the door to the burst, or the door would cover the
// rest.
constexpr int kTagDoor = 196;
constexpr int kTagHeader = 197;
constexpr int kTagPanel = 198;
constexpr int kTagPlea = 199;
constexpr int kTagWords = 200;
constexpr int kTagSeconds = 201;
constexpr int kTagTaps = 202;
constexpr int kTagEffect = 203;

// The door and the whole event stand this far above the visible top when off screen.
constexpr float kOffScreen = 1500;
// Used for the slide in, the slide out and the wait before the clean-up in shutterEnd, so the
// three stay in step when it changes.
constexpr float kSlideTime = 0.1f;
constexpr float kPleaTime = 2.0f;

// The digit fonts: 66 x 99 glyphs from ".", shown at 0.7.
constexpr int kGlyphWidth = 66;
constexpr int kGlyphHeight = 99;
constexpr float kNumberScale = 0.7f;
constexpr float kWordSize = 45;

const engine::Color4B kBlack(0, 0, 0, 255);

// The fixed words of the counter panel, white on its dark face.
engine::Label* makeWord(const char* text, const Vec2& anchor, const Vec2& position) {
  auto* label = engine::Label::createWithTTF(text, GAME_FONT, kWordSize);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  return label;
}

// Counts down from the goal: with a goal of 30, the first tap gives "29". showLabel returns before
// using it once the goal is reached, so the panel never shows 0.
std::string tapsLeftText(int taps) { return std::to_string(DataManager::SHUTTER_TAP_GOAL - taps); }

// One decimal, rounded: 12.34 seconds gone of 30 leaves 17.66, shown as "17.7". The text needs
// only digits and a point, which the digit font has because its first glyph is the point.
std::string secondsLeftText(double elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", DataManager::SHUTTER_TIME_LIMIT - elapsed);
  return text;
}

}  // namespace

ShutterLayer* ShutterLayer::create() { return engine::makeRef<ShutterLayer>(); }

bool ShutterLayer::init() {
  if (!ScreenLayer::init()) return false;

  // Everything visible hangs on this overlay, so a single move in shutterEnd carries it all away
  // while the layer itself runs the clean-up.
  overlayLayer = ModalLayer::create();
  addChild(overlayLayer, kTagOverlay, kTagOverlay);

  AudioManager::getInstance()->playBgm("bgm/impediment.mp3");

  // Every touch anywhere on the screen is one tap when the finger lifts.
  auto* tapLayer = engine::Layer::create();
  overlayLayer->addChild(tapLayer);
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // Together with onTouchBegan accepting every touch, this keeps taps from reaching listeners
  // beneath the event.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
  listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, tapLayer);
  // On a keyboard, Space or Enter is a tap too (at the screen's centre).
  engine::KeyTap::add(tapLayer, {engine::KeyCode::SPACE, engine::KeyCode::ENTER});

  // The panel is built at once, while the door is still sliding in. The header and the plea wait
  // for the slide's callback, but the clock does not, so the slide and the plea use up part of the
  // time limit.
  showBg();
  showLabel();
  scheduleUpdate();
  return true;
}

void ShutterLayer::showBg() {
  auto* door = engine::Sprite::create("main_bg/door.jpg");
  const float centreX = visibleCentre().x;
  // The door is anchored at its top edge, so this height is its resting place and kOffScreen above
  // it is its start.
  const float top = visibleOrigin.y + visibleSize.height;
  door->setAnchorPoint(Vec2(0.5f, 1));
  door->setPosition(centreX, top + kOffScreen);
  door->followScreen(Vec2(0.5f, 1));
  ScreenFrame::addBleed(door, "main_bg/door.jpg");
  overlayLayer->addChild(door, kTagDoor, kTagDoor);
  // showDoor comes second in the sequence, so the header and the debtor appear only when the door
  // is in place.
  door->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideTime, Vec2(centreX, top)),
                                           engine::CallFunc::create([this] { showDoor(); })));
}

Vec2 ShutterLayer::visibleCentre() const {
  return Vec2(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
}

int ShutterLayer::pickDebtor() {
  DataManager* dm = DataManager::getInstance();
  // Holds debtor indices, not flags, so the entry drawn can be returned as it is and used to index
  // COMMENT.
  std::vector<int> unlocked;
  for (int i = 0; i < 10; ++i)
    if (dm->getAreaUnlock(i) == 1) unlocked.push_back(i);
  if (unlocked.empty()) {
    engine::log("door event: no debtor is unlocked; the first debtor pleads");
    return 0;
  }
  auto& random = engine::Random::instance();
  // Each entry p swaps with a random entry from 0 to p, itself included, which gives every debtor
  // the same chance of ending in front. With {0, 2, 5}, a draw of 0 at p = 1 gives {2, 0, 5}, a
  // draw of 2 at p = 2 changes nothing, and debtor 2 is returned. A single unlocked debtor skips
  // the loop.
  for (std::size_t p = 1; p < unlocked.size(); ++p)
    std::swap(unlocked[p], unlocked[static_cast<std::size_t>(random.next48()) % (p + 1)]);
  return unlocked.front();
}

void ShutterLayer::showDoor() {
  const auto [centreX, centreY] = visibleCentre();
  auto* header = engine::Sprite::createWithSpriteFrameName("door_hdr_txt.png");
  header->setAnchorPoint(Vec2(0.5f, 0));
  header->setPosition(centreX, centreY + 100);
  header->followScreen(Vec2(0.5f, 0.5f));
  overlayLayer->addChild(header, kTagHeader, kTagHeader);

  const int debtor = pickDebtor();
  char portraitName[32];
  // Picture numbers start at 1 while debtor indices start at 0: debtor 0 uses top_left_01.png and
  // debtor 9 uses top_left_10.png.
  std::snprintf(portraitName, sizeof portraitName, "top_left_%02d.png", debtor + 1);
  auto* portrait = engine::Sprite::createWithSpriteFrameName(portraitName);
  auto* bubble = engine::Sprite::createWithSpriteFrameName("d_talk.png");
  portrait->setAnchorPoint(Vec2(0, 0.5f));
  portrait->setPosition(0, centreY + 40);
  const float lineY = portrait->getPositionY();
  // The portrait is anchored at its left edge, so its full width is added here; the bubble is
  // placed by its centre, hence the half widths below.
  const float portraitRight = portrait->getPositionX() + portrait->getContentSize().width;
  const Size bubbleSize = bubble->getContentSize();
  // The bubble overlaps the portrait by 50 points. With a portrait 200 wide and a bubble 500 wide,
  // its centre is at 400, its left edge at 150 and the plea starts at 210.
  bubble->setPosition(portraitRight + bubbleSize.width / 2 - 50, lineY);
  const float bubbleLeft = bubble->getPositionX() - bubbleSize.width / 2;
  // The text box is as tall as the bubble and centred vertically, so a plea of one line or several
  // stays in the bubble's middle. Lines wrap at 400 points.
  auto* plea = engine::Label::createWithTTF(COMMENT[debtor], GAME_FONT, 27, Size(400, bubbleSize.height),
                                            engine::TextAlign::Left, engine::VerticalAlign::Center);
  plea->setTextColor(kBlack);
  plea->setAnchorPoint(Vec2(0, 0.5f));
  plea->setPosition(bubbleLeft + 60, lineY);

  for (engine::Node* node : {static_cast<engine::Node*>(portrait), static_cast<engine::Node*>(bubble),
                             static_cast<engine::Node*>(plea)}) {
    node->followScreen(Vec2(0.5f, 0.5f));
    overlayLayer->addChild(node, kTagPlea, kTagPlea);
    // Each of the three removes itself, so nothing has to find them by their shared tag; the
    // header and the door stay.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kPleaTime), engine::RemoveSelf::create()));
  }
}

void ShutterLayer::showLabel() {
  // The last tap leaves the number at 1, since the event ends in the same call of onTouchEnded.
  if (DataManager::isShutterBroken(doorTapCount)) return;
  if (panelBuilt) {
    if (auto* taps = overlayLayer->getChildByTag<engine::CharMapLabel>(kTagTaps))
      taps->setString(tapsLeftText(doorTapCount));
    return;
  }
  panelBuilt = true;
  const auto [centreX, centreY] = visibleCentre();

  auto* panel = engine::Sprite::createWithSpriteFrameName("door_no_bg.png");
  panel->setAnchorPoint(Vec2(0.5f, 1));
  panel->setPosition(centreX, centreY + 30);
  panel->followScreen(Vec2(0.5f, 0.5f));
  overlayLayer->addChild(panel, kTagPanel, kTagPanel);
  // The panel hangs from its top edge, so its centre lies half its height lower.
  const Vec2 panelCentre(centreX, panel->getPositionY() - panel->getContentSize().height / 2);
  const float numberHeight = kGlyphHeight * kNumberScale;

  // A number of the digit font, bottom-centre anchored, and the edges the words are set against.
  // The edges are those of the number's unscaled box (each glyph 66 wide, drawn at 0.7), so the
  // words clear the digits: "剩余" and "秒", which reach 30 points inside those edges, would
  // cover the first and last digit if the edges were taken as drawn.
  struct Placed {
    float left, right, bottom;
  };
  // The edges are worked out once from the first text. When the number later gets shorter, the
  // words stay where they are and the number shrinks around its own centre.
  auto placeNumber = [&](const std::string& text, const char* font, const Vec2& at, int tag) {
    auto* number = engine::CharMapLabel::create(text, font, kGlyphWidth, kGlyphHeight, '.');
    number->setScale(kNumberScale);
    number->setAnchorPoint(Vec2(0.5f, 0));
    number->setPosition(at);
    number->followScreen(Vec2(0.5f, 0.5f));
    overlayLayer->addChild(number, tag, tag);
    const float half = number->getContentSize().width / 2;
    return Placed{at.x - half, at.x + half, at.y};
  };

  auto centred = [](engine::Node* node) {
    node->followScreen(Vec2(0.5f, 0.5f));
    return node;
  };
  // The taps line stands on the panel's centre line, and the seconds line one drawn digit height
  // (99 x 0.7 = 69.3) below it, so the rows meet without overlapping.
  const Placed taps = placeNumber(tapsLeftText(doorTapCount), "d_number00.png", Vec2(panelCentre.x - 40, panelCentre.y),
                                  kTagTaps);
  overlayLayer->addChild(centred(makeWord("还有", Vec2(1, 0), Vec2(taps.left, taps.bottom))), kTagWords, kTagWords);
  overlayLayer->addChild(centred(makeWord("点击", Vec2(0, 0), Vec2(taps.right, taps.bottom))), kTagWords, kTagWords);

  const Placed seconds = placeNumber(secondsLeftText(doorElapsed), "d_number01.png",
                                     Vec2(panelCentre.x, panelCentre.y - numberHeight), kTagSeconds);
  // For "30.0" the unscaled half width is 4 x 66 / 2 = 132, so the word ends 102 points from the
  // centre, while the drawn digits reach only 92.4.
  overlayLayer->addChild(centred(makeWord("剩余", Vec2(1, 0), Vec2(seconds.left + 30, seconds.bottom))), kTagWords, kTagWords);
  overlayLayer->addChild(centred(makeWord("秒", Vec2(0, 0), Vec2(seconds.right - 30, seconds.bottom))), kTagWords, kTagWords);
}

void ShutterLayer::updateTime() {
  // Once the limit is passed the label keeps its last text, so no negative time is shown.
  if (DataManager::isShutterTimeOver(doorElapsed)) return;
  if (auto* seconds = overlayLayer->getChildByTag<engine::CharMapLabel>(kTagSeconds))
    seconds->setString(secondsLeftText(doorElapsed));
}

void ShutterLayer::showEffect(const Vec2& position) {
  char name[32];
  // The remainder is 0 to 2, so the burst is one of effect1.png to effect3.png.
  std::snprintf(name, sizeof name, "effect%u.png", engine::Random::instance().next32() % 3 + 1);
  auto* effect = engine::Sprite::createWithSpriteFrameName(name);
  effect->setAnchorPoint(Vec2(0, 0));
  // The touch comes in world points, while the burst is a child of the overlay. Anchored at its
  // lower left corner and moved back by 20, it has the finger 20 points inside that corner.
  effect->setPosition(overlayLayer->convertToNodeSpace(position) - Vec2(20, 20));
  overlayLayer->addChild(effect, kTagEffect, kTagEffect);
  effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.3f), engine::FadeOut::create(0.1f)));
}

// A touch must be accepted here, or its end would not be reported and the tap would not count.
bool ShutterLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ShutterLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
  if (ended) return;
  // The count rises before the label, the burst and the goal test, which all rely on the new
  // value.
  ++doorTapCount;
  showLabel();
  AudioManager::getInstance()->playSound("se/door_tap.mp3");
  if (doorTapCount % 3 == 1) showEffect(touch->getLocation());
  if (DataManager::isShutterBroken(doorTapCount)) {
    DataManager* dm = DataManager::getInstance();
    // The outcome is recorded before shutterEnd, because the shutter flag it clears tells the main
    // scene to read the outcome.
    dm->setShutterClear(true);
    dm->addShutterSuccessNum();
    shutterEnd();
  }
}

void ShutterLayer::update(float dt) {
  if (ended) return;
  doorElapsed += dt;
  updateTime();
  if (DataManager::isShutterTimeOver(doorElapsed)) {
    // After a timeout getDoorElapsed reads 0, while a success leaves the time used. The clock
    // cannot start again, because shutterEnd sets ended.
    doorElapsed = 0;
    shutterEnd();
  }
}

void ShutterLayer::shutterEnd() {
  if (ended) return;
  // Set before the actions start, so a tap or a frame during the slide cannot start a second
  // ending.
  ended = true;
  overlayLayer->runAction(
      engine::MoveTo::create(kSlideTime, Vec2(visibleCentre().x, visibleOrigin.y + visibleSize.height + kOffScreen)));
  // Runs on the layer, not on the overlay. The removal comes last, so the callback still has a
  // live layer when it resets the tap count.
  runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime), engine::CallFunc::create([this] {
                                       AudioManager* audio = AudioManager::getInstance();
                                       audio->stopBgm();
                                       audio->playBgm("bgm/main.mp3");
                                       doorTapCount = 0;
                                       DataManager::getInstance()->setShutterFlg(false);
                                     }),
                                     engine::RemoveSelf::create()));
}

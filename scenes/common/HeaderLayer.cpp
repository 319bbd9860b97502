/*
 * Draws the balance and the income rate over the header picture and drives the game's money and
 * boost clocks from the frame update. Each frame first matches the rate's colour and the music to
 * the boosts, then credits income and rewrites both counters, then hands elapsed whole seconds to
 * the boost countdowns. The amounts and flags live in DataManager; the layer itself keeps just the
 * fractions left between frames. The counters are found by tag and come into being at the first
 * showMoney, so the colour methods do nothing before that.
 */
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ScreenFrame.h"

#include "audio/AudioManager.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/FitToBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/CutIn.h"
#include "scenes/common/GameFont.h"
#include "state/DataManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

// One of the two counters: its tag, anchor, place (from the top centre of the visible area) and
// normal scale; its field in the header picture and how far a shrunk counter keeps from the
// field's left outline; and the black unit text created with it.
struct HeaderLayer::Counter {
  int tag;
  // Both counters have x = 1 here: the right end stays put and added digits push the text left,
  // towards the outline that `margin` guards.
  engine::Vec2 anchor;
  engine::Vec2 offset;
  float scale;
  engine::Rect field;
  float margin;
  const char* unit;
  float unitSize;
  engine::Vec2 unitAnchor;
  engine::Vec2 unitOffset;
};

// The balance's digits would touch the ink at once without their 8 points; the income keeps the
// 2 points its widest unshrunk text has.
const HeaderLayer::Counter HeaderLayer::MONEY_COUNTER{MONEY_TAG, {1, 1}, {250, -20}, MONEY_SCALE, MONEY_FIELD, 8,
                                                      "円", 30, {1, 1}, {290, -18}};
const HeaderLayer::Counter HeaderLayer::RATE_COUNTER{RATE_TAG, {1, 0}, {130, -83}, RATE_SCALE, RATE_FIELD, 2,
                                                     "回收中。", 24, {0.5f, 0.5f}, {220, -70}};

namespace {

// Writes the digits of an integer part with "," between groups of three.
std::string groupDigits(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in when the digits still to come, this one included, are a multiple of three:
    // for "1234567" before indexes 1 and 4. The test i > 0 keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

HeaderLayer* HeaderLayer::create() { return engine::makeRef<HeaderLayer>(); }

bool HeaderLayer::init() {
  if (!ScreenLayer::init()) return false;
  dataManager = DataManager::getInstance();

  const float top = visibleOrigin.y + visibleSize.height;
  auto* bar = engine::Sprite::createWithSpriteFrameName("top_f_header.png");
  bar->setAnchorPoint(engine::Vec2(0.5f, 1));
  bar->setPosition(visibleOrigin.x + visibleSize.width / 2, top);
  bar->followScreen(engine::Vec2(0.5f, 1));
  ScreenFrame::addPlainEdges(bar, true, false);
  addChild(bar, BACKGROUND_TAG, BACKGROUND_TAG);
  auto* right = engine::Sprite::createWithSpriteFrameName("top_right.png");
  right->setAnchorPoint(engine::Vec2(1, 0.5f));
  right->setPosition(visibleOrigin.x + visibleSize.width, top - 150);
  right->followScreen(engine::Vec2(0.5f, 1));
  addChild(right, RIGHT_PICTURE_TAG, RIGHT_PICTURE_TAG);
  scheduleUpdate();
  return true;
}

void HeaderLayer::update(float dt) {
  changeLabelFever();
  // A set shutter flag stops the income and the counters' refresh, but the boost countdowns below
  // go on.
  if (!dataManager->getShutterFlg()) {
    addMoney(dt);
    showMoney();
  }
  if (dataManager->getFeverTimeFlg()) {
    feverTick += dt;
    if (feverTick >= 1) {
      // The countdown takes whole seconds, so the fraction stays in the tick: 0.4 left over plus a
      // slow frame of 2.3 gives 2.7, which takes off 2 and keeps 0.7.
      const int n = static_cast<int>(std::floor(feverTick));
      dataManager->decFeverTime(n);
      feverTick -= static_cast<float>(n);
    }
  }
  if (dataManager->getMiniFeverTimeFlg()) {
    miniFeverTick += dt;
    if (miniFeverTick >= 1) {
      const int n = static_cast<int>(std::floor(miniFeverTick));
      dataManager->decMiniFeverTime(n);
      miniFeverTick -= static_cast<float>(n);
    }
  }
}

void HeaderLayer::addMoney(float dt) { dataManager->addIncomeMoney(static_cast<double>(dt), incomeCarry); }

void HeaderLayer::showCounter(const Counter& c, const std::string& text) {
  const float centre = visibleOrigin.x + visibleSize.width / 2;
  const float top = visibleOrigin.y + visibleSize.height;
  auto* label = getChildByTag<engine::CharMapLabel>(c.tag);
  const bool created = !label;
  if (created) {
    // The map's first character is ',', and in ASCII order '.', '/', the digits and ';' come after
    // it, so the texts built in showMoney find their characters there.
    label = engine::CharMapLabel::create(text, "number01.png", 22, 33, ',');
    label->setAnchorPoint(c.anchor);
    label->setScale(c.scale);
    label->setPosition(engine::Vec2(centre + c.offset.x, top + c.offset.y));
    label->followScreen(engine::Vec2(0.5f, 1));
    label->setColor(engine::Color3B::BLACK);
    addChild(label, c.tag, c.tag);
  } else {
    label->setString(text);
  }
  // The header picture stands with its top centre at the top centre of the visible area.
  const engine::Vec2 picture(centre - HEADER_SIZE.width / 2, top - HEADER_SIZE.height);
  // The margin moves the left edge and comes off the width, so the right edge stays on the
  // field's. With a visible area of 640 x 960 at origin 0 the balance's room runs from x = 129.75
  // to 618.25.
  const engine::Rect room(picture.x + c.field.getMinX() + c.margin, picture.y + c.field.getMinY(),
                          c.field.size.width - c.margin, c.field.size.height);
  // Runs after every text change, since a longer text may need shrinking and a shorter one may
  // return to its normal scale. The balance's scale thus lies between 0.54 and 0.9.
  engine::fitInside(label, room, c.scale, c.scale * COUNTER_MIN_SIZE);
  if (created) {
    auto* unit = engine::Label::createWithTTF(c.unit, GAME_FONT, c.unitSize);
    unit->setColor(engine::Color3B::BLACK);
    unit->setAnchorPoint(c.unitAnchor);
    unit->setPosition(centre + c.unitOffset.x, top + c.unitOffset.y);
    unit->followScreen(engine::Vec2(0.5f, 1));
    addChild(unit, UNIT_LABEL_TAG, UNIT_LABEL_TAG);
  }
}

void HeaderLayer::showMoney() {
  showCounter(MONEY_COUNTER, numberFormat(dataManager->getCurrentMoney()));
  if (dataManager->setMoneyAchivement()) showAchivementCutIn();
  showCounter(RATE_COUNTER, numberFormat(dataManager->getTotalPointSecond()) + " /;");
}

void HeaderLayer::changeLabelColor(bool red) {
  // The colour lasts through later updates because showCounter sets it only when it creates the
  // label.
  if (auto* label = getChildByTag(MONEY_TAG)) label->setColor(red ? engine::Color3B::RED : engine::Color3B::BLACK);
}

void HeaderLayer::changeLabelFever() {
  auto* label = getChildByTag(RATE_TAG);
  if (!label) return;
  const bool fever = dataManager->getFeverTimeFlg() || dataManager->getMiniFeverTimeFlg();
  const engine::Color3B target = fever ? engine::Color3B::ORANGE : engine::Color3B::BLACK;
  // The label's colour doubles as the record of which music was last asked for, so nothing else
  // may recolour it. It starts black, so a header made during a boost asks for the boost music
  // once its label exists. With both boosts running, the change back waits for the second to end.
  if (label->getColor() == target) return;
  AudioManager::getInstance()->playBgm(fever ? "bgm/fever.mp3" : "bgm/main.mp3");
  label->setColor(target);
}

void HeaderLayer::showAchivementCutIn() { CutIn::showMedal(this); }

std::string HeaderLayer::numberFormat(Money v) {
  std::vector<unsigned> groups;
  while (v >= 1000) {
    // Collects the groups lowest first, and the loop below reads them backwards: 1234567 gives 567
    // and 234 and leaves 1. The "%03u" there keeps inner zeros, so 1005 becomes "1,005".
    groups.push_back(static_cast<unsigned>(v % 1000));
    v /= 1000;
  }
  std::string out = std::to_string(v);
  char group[8];
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    std::snprintf(group, sizeof group, ",%03u", *it);
    out += group;
  }
  return out;
}

std::string HeaderLayer::numberFormat(double x) {
  // The first call only measures; the buffer then gets one more byte for the terminator, which the
  // resize drops. Rounding comes before grouping, so 999.96 becomes "1000.0" and then "1,000.0".
  const int length = std::snprintf(nullptr, 0, "%.1f", x);
  if (length <= 0) return "0.0";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.1f", x);
  text.resize(static_cast<std::size_t>(length));
  const std::size_t dot = text.find('.');
  // Text without a point, such as "inf", is returned ungrouped.
  if (dot == std::string::npos) return text;
  return groupDigits(text.substr(0, dot)) + text.substr(dot);
}

#include "scenes/common/HeaderLayer.h"

#include "audio/AudioManager.h"
#include "engine/platform/Director.h"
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

namespace {


// How far a shrunk counter keeps from its field's outline on the left: the balance's digits
// would touch the ink at once; the income keeps the 2 points its widest unshrunk text has.
constexpr float kMoneyMargin = 8;
constexpr float kRateMargin = 2;

// Writes the digits of an integer part with "," between groups of three.
std::string groupDigits(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

HeaderLayer* HeaderLayer::create() { return engine::makeRef<HeaderLayer>(); }

bool HeaderLayer::init() {
  if (!engine::Layer::init()) return false;
  engine::Director::getInstance()->getScreenArea(visibleSize, winSize, visibleOrigin);
  dataManager = DataManager::getInstance();

  const float top = visibleOrigin.y + visibleSize.height;
  auto* bar = engine::Sprite::createWithSpriteFrameName("top_f_header.png");
  bar->setAnchorPoint(engine::Vec2(0.5f, 1));
  bar->setPosition(visibleOrigin.x + visibleSize.width / 2, top);
  addChild(bar, BACKGROUND_TAG, BACKGROUND_TAG);
  auto* right = engine::Sprite::createWithSpriteFrameName("top_right.png");
  right->setAnchorPoint(engine::Vec2(1, 0.5f));
  right->setPosition(visibleOrigin.x + visibleSize.width, top - 150);
  addChild(right, RIGHT_PICTURE_TAG, RIGHT_PICTURE_TAG);
  scheduleUpdate();
  return true;
}

void HeaderLayer::update(float dt) {
  changeLabelFever();
  if (!dataManager->getShutterFlg()) {
    addMoney(dt);
    showMoney();
  }
  if (dataManager->getFeverTimeFlg()) {
    feverTick += dt;
    if (feverTick >= 1) {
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

engine::CharMapLabel* HeaderLayer::counter(const std::string& text, engine::Vec2 anchor, engine::Vec2 position,
                                           float scale, int tag) {
  auto* label = engine::CharMapLabel::create(text, "number01.png", 22, 33, ',');
  label->setAnchorPoint(anchor);
  label->setScale(scale);
  label->setPosition(position);
  label->setColor(engine::Color3B::BLACK);
  addChild(label, tag, tag);
  return label;
}

void HeaderLayer::fitCounter(engine::Node* label, const engine::Rect& field, float margin, float scale) {
  // The header picture stands with its top centre at the top centre of the visible area.
  const engine::Vec2 picture(visibleOrigin.x + visibleSize.width / 2 - HEADER_SIZE.width / 2,
                             visibleOrigin.y + visibleSize.height - HEADER_SIZE.height);
  const engine::Rect room(picture.x + field.getMinX() + margin, picture.y + field.getMinY(), field.size.width - margin,
                          field.size.height);
  engine::fitInside(label, room, scale, scale * COUNTER_MIN_SIZE);
}

void HeaderLayer::showMoney() {
  const Money money = dataManager->getCurrentMoney();
  const std::string text = numberFormat(money);
  const float centre = visibleOrigin.x + visibleSize.width / 2;
  const float top = visibleOrigin.y + visibleSize.height;
  if (auto* label = getChildByTag<engine::CharMapLabel>(MONEY_TAG)) {
    label->setString(text);
    fitCounter(label, MONEY_FIELD, kMoneyMargin, MONEY_SCALE);
  } else {
    fitCounter(counter(text, engine::Vec2(1, 1), engine::Vec2(centre + 250, top - 20), MONEY_SCALE, MONEY_TAG),
               MONEY_FIELD, kMoneyMargin, MONEY_SCALE);
    auto* yen = engine::Label::createWithTTF("円", GAME_FONT, 30);
    yen->setColor(engine::Color3B::BLACK);
    yen->setAnchorPoint(engine::Vec2(1, 1));
    yen->setPosition(centre + 290, top - 18);
    addChild(yen, UNIT_LABEL_TAG, UNIT_LABEL_TAG);
  }

  if (dataManager->setMoneyAchivement()) showAchivementCutIn();

  const std::string rate = numberFormat(dataManager->getTotalPointSecond()) + " /;";
  if (auto* label = getChildByTag<engine::CharMapLabel>(RATE_TAG)) {
    label->setString(rate);
    fitCounter(label, RATE_FIELD, kRateMargin, RATE_SCALE);
  } else {
    fitCounter(counter(rate, engine::Vec2(1, 0), engine::Vec2(centre + 130, top - 83), RATE_SCALE, RATE_TAG),
               RATE_FIELD, kRateMargin, RATE_SCALE);
    auto* collecting = engine::Label::createWithTTF("回收中。", GAME_FONT, 24);
    collecting->setColor(engine::Color3B::BLACK);
    collecting->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    collecting->setPosition(centre + 220, top - 70);
    addChild(collecting, UNIT_LABEL_TAG, UNIT_LABEL_TAG);
  }
}

void HeaderLayer::changeLabelColor(bool red) {
  if (auto* label = getChildByTag(MONEY_TAG)) label->setColor(red ? engine::Color3B::RED : engine::Color3B::BLACK);
}

void HeaderLayer::changeLabelFever() {
  auto* label = getChildByTag(RATE_TAG);
  if (!label) return;
  const bool fever = dataManager->getFeverTimeFlg() || dataManager->getMiniFeverTimeFlg();
  const engine::Color3B target = fever ? engine::Color3B::ORANGE : engine::Color3B::BLACK;
  if (label->getColor() == target) return;
  AudioManager::getInstance()->playBgm(fever ? "bgm/fever.mp3" : "bgm/main.mp3");
  label->setColor(target);
}

void HeaderLayer::showAchivementCutIn() { CutIn::showMedal(this); }

std::string HeaderLayer::numberFormat(Money v) {
  std::vector<unsigned> groups;
  while (v >= 1000) {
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
  const int length = std::snprintf(nullptr, 0, "%.1f", x);
  if (length <= 0) return "0.0";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.1f", x);
  text.resize(static_cast<std::size_t>(length));
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return text;
  return groupDigits(text.substr(0, dot)) + text.substr(dot);
}

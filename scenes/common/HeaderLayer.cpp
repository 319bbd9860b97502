#include "scenes/common/HeaderLayer.h"

#include "audio/AudioManager.h"
#include "engine/platform/Director.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/CutIn.h"
#include "state/DataManager.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const char* const kFont = "fonts/DShirkg5.ttc";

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
  if (auto* bar = engine::Sprite::createWithSpriteFrameName("top_f_header.png")) {
    bar->setAnchorPoint(engine::Vec2(0.5f, 1));
    bar->setPosition(visibleOrigin.x + visibleSize.width / 2, top);
    addChild(bar, BACKGROUND_TAG, BACKGROUND_TAG);
  }
  if (auto* right = engine::Sprite::createWithSpriteFrameName("top_right.png")) {
    right->setAnchorPoint(engine::Vec2(1, 0.5f));
    right->setPosition(visibleOrigin.x + visibleSize.width, top - 150);
    addChild(right, RIGHT_PICTURE_TAG, RIGHT_PICTURE_TAG);
  }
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

void HeaderLayer::showMoney() {
  const Money money = dataManager->getCurrentMoney();
  const std::string text = numberFormat(money);
  const float centre = visibleOrigin.x + visibleSize.width / 2;
  const float top = visibleOrigin.y + visibleSize.height;
  if (auto* label = getChildByTag<engine::CharMapLabel>(MONEY_TAG)) {
    label->setString(text);
  } else {
    counter(text, engine::Vec2(1, 1), engine::Vec2(centre + 250, top - 20), 0.9f, MONEY_TAG);
    auto* yen = engine::Label::createWithTTF("円", kFont, 30);
    yen->setColor(engine::Color3B::BLACK);
    yen->setAnchorPoint(engine::Vec2(1, 1));
    yen->setPosition(centre + 290, top - 18);
    addChild(yen, UNIT_LABEL_TAG, UNIT_LABEL_TAG);
  }

  if (dataManager->setMoneyAchivement()) showAchivementCutIn();

  const std::string rate = numberFormat(dataManager->getTotalPointSecond()) + " /;";
  if (auto* label = getChildByTag<engine::CharMapLabel>(RATE_TAG)) {
    label->setString(rate);
  } else {
    counter(rate, engine::Vec2(1, 0), engine::Vec2(centre + 130, top - 83), 0.7f, RATE_TAG);
    auto* collecting = engine::Label::createWithTTF("回收中。", kFont, 24);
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

// The office's telephone: a tap collects one repayment, consecutive taps form a combo whose every
// 20th tap pays the tap value times the combo, with a comment, a ripple over the office and
// debtors flying off; the amounts float up from the telephone.
#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/KeyTap.h"
#include "engine/runtime/Director.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace {

// Resting opacity out of 255. showConstantTap lifts the button to 255 on a tap and then fades it
// back to this value.
constexpr std::uint8_t kIdleOpacity = 90;

}  // namespace

// Nests the button as layer, menu, item. showConstantTap and the tutorial's arrow find it again by
// TAP_LAYER_TAG, TAP_MENU_TAG and the name "TapBtn", and both skip quietly when a lookup yields
// null, so a changed tag or name shows up only as a missing effect.
void GameScene::showTapBtn() {
  auto* normal = engine::Sprite::createWithSpriteFrameName("collect_btn.png");
  auto* pressed = engine::Sprite::createWithSpriteFrameName("collect_btn.png");
  // Both states use the same picture, so this slight shrink is what makes a press visible.
  pressed->setScale(0.95f);
  auto* item = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { tapTelephone(); });
  item->setName("TapBtn");
  // On a keyboard, Space or Enter is a tap at its centre (nothing while a window covers it).
  engine::KeyTap::add(item, {engine::KeyCode::SPACE, engine::KeyCode::ENTER});
  item->setOpacity(kIdleOpacity);
  item->setPosition(visibleOrigin.x + visibleSize.width / 2, officeY(winSize.height / 2 - TAP_BUTTON_BELOW_MIDDLE));
  item->followScreen(engine::Vec2(0.5f, 1));
  auto* menu = engine::Menu::create(item);
  menu->setPosition(0, 0);
  auto* layer = engine::Layer::create();
  layer->addChild(menu, TAP_MENU_TAG, TAP_MENU_TAG);
  addChild(layer, TAP_LAYER_TAG, TAP_LAYER_TAG);
}

// Runs one tap from sound to payment. showConstantTap has to come before getTapMoney because it
// raises tapCount: with 19 taps behind it, this tap is priced as number 20 and earns the combo
// bonus. Swapped, the money would lag one tap behind the counter on screen.
void GameScene::tapTelephone() {
  audioManager->playSound("se/collect.wav");
  showConstantTap();

  const Money amount = dataManager->getTapMoney(tapCount);

  if (dataManager->setTapMoneyAchivement(amount)) showAchivementCutIn();

  dataManager->addCurrentMoney(amount);
  dataManager->addTotalTaped();
  showTapPoint(amount);

  // Asked after addTotalTaped, so the tap just made is already counted when the step is judged.
  if (dataManager->isTutorialTapStepDone()) completeTutorialStep();
}

// Raises the combo by one and refreshes everything that shows it, without paying anything itself.
// endShutter also calls it after putting a combo back, so the restored count goes up by one there
// and the counter returns with a new time limit.
void GameScene::showConstantTap() {
  ++tapCount;
  if (auto* layer = getChildByTag(TAP_LAYER_TAG))
    if (auto* menu = layer->getChildByTag(TAP_MENU_TAG))
      if (auto* button = menu->getChildByName("TapBtn")) {
        // A fade left over from the previous tap would go on darkening the button after it is lit
        // again, so it is stopped by its tag before the new one starts.
        button->stopActionByTag(TAP_DIM_ACTION_TAG);
        button->setOpacity(255);
        auto* dim = engine::Sequence::create(engine::DelayTime::create(TAP_DIM_DELAY_SECONDS),
                                             engine::FadeTo::create(TAP_DIM_SECONDS, kIdleOpacity));
        dim->setTag(TAP_DIM_ACTION_TAG);
        button->runAction(dim);
      }
  // A count of 1 gets no counter and no time limit; both begin with the second tap.
  if (tapCount <= 1) return;

  const std::string text = std::to_string(tapCount);
  engine::Node* counter = getChildByTag(COMBO_TAG);
  if (counter) {
    auto* number = counter->getChildByTag<engine::CharMapLabel>(COMBO_NUMBER_TAG);
    if (number) {
      number->setString(text);
      // The number is anchored at its left edge and widens to the right, as from 99 to 100, so the
      // word beside it is moved after every change of text.
      if (auto* combo = counter->getChildByTag(COMBO_TEXT_TAG))
        combo->setPosition(number->getPositionX() + number->getContentSize().width + 5, number->getPositionY() - 5);
    }
    // Cancels the pending end of the combo; the sequence at the bottom starts the full time again.
    // Without this the older sequence would zero tapCount and remove the counter in the middle of
    // a running combo.
    counter->stopAllActions();
    if (DataManager::isComboBonus(tapCount)) {
      showTapComment();
      auto* bonus = engine::Sprite::create("bonus_txt.png");
      bonus->setAnchorPoint(engine::Vec2(0.5f, 1));
      if (number)
        bonus->setPosition(number->getPositionX() + number->getContentSize().width, number->getPositionY() - 20);
      // As a child of the counter, the bonus picture disappears with it if the combo ends first.
      counter->addChild(bonus, COMBO_BONUS_TAG, COMBO_BONUS_TAG);
      bonus->runAction(engine::Sequence::create(engine::DelayTime::create(COMBO_BONUS_SECONDS), engine::RemoveSelf::create()));
      showTapEffect();
    }
  } else {
    counter = engine::Layer::create();
    counter->followScreen(engine::Vec2(0.5f, 1));
    addChild(counter, COMBO_TAG, COMBO_TAG);
    auto* number = engine::CharMapLabel::create(text, "tap_number.png", 27, 39, '0');
    number->setAnchorPoint(engine::Vec2(0, 0.5f));
    number->setPosition(winSize.width / 2 + 100, officeY(winSize.height / 2 + 70));
    counter->addChild(number, COMBO_NUMBER_TAG, COMBO_NUMBER_TAG);
    auto* combo = engine::Sprite::create("combo_txt.png");
    combo->setAnchorPoint(engine::Vec2(0, 0.5f));
    combo->setPosition(number->getPositionX() + number->getContentSize().width + 5, number->getPositionY() - 5);
    counter->addChild(combo, COMBO_TEXT_TAG, COMBO_TEXT_TAG);
  }

  if (dataManager->setComboAchivement(tapCount)) showAchivementCutIn();

  // The combo ends with the counter.
  const float comboEnd = static_cast<float>(DataManager::COMBO_SECONDS);
  // Reached with a new counter and with a reused one, so each tap from the second on renews the
  // limit. The count is zeroed before the node removes itself, and the next tap then starts again
  // at 1.
  counter->runAction(engine::Sequence::create(engine::DelayTime::create(comboEnd),
                                              engine::CallFunc::create([this] { tapCount = 0; }),
                                              engine::RemoveSelf::create()));
}

// Lets the amount rise by 100 in half a second and fade in another 0.2. Each label removes itself,
// so quick taps may have several up under the same tag. The longest 64-bit amount has 20 digits,
// which with the plus sign and the terminator fits the 32 bytes.
void GameScene::showTapPoint(Money amount) {
  char text[32];
  std::snprintf(text, sizeof text, "+%" PRIu64, amount);
  auto* label = engine::Label::createWithTTF(text, GAME_FONT, 32);
  label->enableOutline(engine::Color4B(0, 0, 0, 255), 5);
  label->setPosition(winSize.width / 2 + 10, officeY(winSize.height / 2 - 70));
  label->followScreen(engine::Vec2(0.5f, 1));
  addChild(label, TAP_POINT_TAG, TAP_POINT_TAG);
  label->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 100)),
                                            engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
}

// Sends the debtors off and shakes the office. A Spawn lasts as long as its longest part, here the
// ripple's 0.5 seconds, so three rounds take 1.5 seconds with a short hop at the start of each.
void GameScene::showTapEffect() {
  showTapEffectChara();
  if (auto* grid = getChildByTag(OFFICE_TAG))
    grid->runAction(engine::Repeat::create(
        engine::Spawn::create(engine::Liquid::create(0.5f, engine::Size(5, 5), 1, 5),
                              engine::JumpBy::create(0.1f, engine::Vec2(0, 0), 5, 1)),
        3));
}

// Throws out up to five sprites for each of the ten kinds that has debtors walking in the office.
// They all start from one point below the office picture's position; the walking debtors
// themselves are not touched.
void GameScene::showTapEffectChara() {
  engine::Node* office = officePicture();
  if (!office) return;
  const engine::Vec2 start(office->getPositionX(), office->getPositionY() - 250);
  // Away beyond the edges of the whole screen, however wide it is.
  const engine::Rect canvas = engine::Director::getInstance()->getCanvasRect();
  const float top = visibleOrigin.y + visibleSize.height;
  auto& random = engine::Random::instance();
  char frame[32];
  for (int k = 1; k <= 10; ++k) {
    const int walking = walkingCount[k - 1];
    if (walking <= 0) continue;
    std::snprintf(frame, sizeof frame, "area_s_chara%02d_00.png", k);
    // Higher kinds start sooner, and sprites of one kind follow 0.05 seconds apart. Three walkers
    // of kind 2 leave after 0.25, 0.30 and 0.35 seconds.
    float delay = 0.5f / static_cast<float>(k);
    for (int n = 0; n < std::min(walking, 5); ++n) {
      auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
      sprite->setPosition(start);
      // Hidden until its delay has run out; otherwise the waiting sprites would be seen piled up
      // at the starting point.
      sprite->setVisible(false);
      sprite->followScreen(engine::Vec2(0.5f, 1));
      addChild(sprite, TAP_EFFECT_TAG, TAP_EFFECT_TAG);
      const engine::Size size = sprite->getContentSize();
      const float farRight = canvas.getMaxX() + size.width + 100;
      const float farLeft = canvas.getMinX() - 100 - size.width;
      const float high = top + size.height + 100;
      const float middle = visibleOrigin.y + visibleSize.height / 2;
      engine::Vec2 target;
      // The two low bits pick one of four ways out: upper right, upper left, middle right or
      // middle left.
      switch (random.next32() & 3) {
        case 0: target = engine::Vec2(farRight, high); break;
        case 1: target = engine::Vec2(farLeft, high); break;
        case 2: target = engine::Vec2(farRight, middle); break;
        default: target = engine::Vec2(farLeft, middle); break;
      }
      // The flight and the spin both take one second: ten turns of 180 degrees at 0.1 seconds each
      // make five full rotations.
      sprite->runAction(engine::Sequence::create(
          engine::DelayTime::create(delay), engine::Show::create(),
          engine::Spawn::create(engine::MoveTo::create(1, target),
                                engine::Repeat::create(engine::RotateBy::create(0.1f, 180), 10)),
          engine::RemoveSelf::create()));
      delay += 0.05f;
    }
  }
}

// Shows a debtor's remark for two seconds on a bonus tap, but not before the tutorial is done. Of
// the sets returned the first is used: entry 0 names the picture's frame, entries 1 and 2 are the
// two possible remarks, so a set with fewer than three entries shows nothing.
void GameScene::showTapComment() {
  if (!dataManager->isTutorialDone()) return;
  const auto sets = dataManager->getTapComment();
  if (sets.empty() || sets.front().size() < 3) return;
  const auto& set = sets.front();
  // Builds a new sequence on each call, since a running action keeps its own target and elapsed
  // time and cannot be shared by the three nodes.
  auto removeLater = [] { return engine::Sequence::create(engine::DelayTime::create(2), engine::RemoveSelf::create()); };

  engine::Node* picture = getChildByTag(COMMENT_PICTURE_TAG);
  if (!picture) {
    picture = engine::Sprite::createWithSpriteFrameName(set[0]);
    picture->setAnchorPoint(engine::Vec2(0, 0.5f));
    picture->setPosition(0, officeY(winSize.height / 2 + 225));
    picture->followScreen(engine::Vec2(0.5f, 1));
    addChild(picture, COMMENT_PICTURE_TAG, COMMENT_PICTURE_TAG);
  }
  engine::Node* strip = getChildByTag(COMMENT_STRIP_TAG);
  if (!strip) {
    strip = engine::Sprite::createWithSpriteFrameName("top_f_footer.png");
    strip->setAnchorPoint(engine::Vec2(0.5f, 1));
    strip->setPosition(visibleOrigin.x + visibleSize.width / 2, officeY(winSize.height / 2 + 200));
    strip->followScreen(engine::Vec2(0.5f, 1));
    addChild(strip, COMMENT_STRIP_TAG, COMMENT_STRIP_TAG);
  }
  // The random bit gives index 1 or 2, never the frame name at 0.
  const std::string& comment = set[1 + (engine::Random::instance().next32() & 1)];
  auto* text = getChildByTag<engine::Label>(COMMENT_TEXT_TAG);
  if (text) {
    text->setString(comment);
  } else {
    text = engine::Label::createWithTTF(comment, GAME_FONT, 32);
    text->setColor(engine::Color3B::BLACK);
    text->setAnchorPoint(engine::Vec2(0, 0.5f));
    text->setPosition(30, officeY(winSize.height / 2 + 120));
    text->followScreen(engine::Vec2(0.5f, 1));
    addChild(text, COMMENT_TEXT_TAG, COMMENT_TEXT_TAG);
  }
  for (engine::Node* node : {picture, strip, static_cast<engine::Node*>(text)})
    if (node) node->runAction(removeLater());
}

// Lays an invisible button over the area of the background picture; pressing it only writes a log
// line.
void GameScene::showDummyBtn() {
  auto* background = getChildByTag(BACKGROUND_TAG);
  auto* image = engine::Sprite::create();
  const engine::Size size = background ? background->getContentSize() : engine::Size();
  // The sprite has no picture of its own, so this rectangle gives the button its size.
  image->setTextureRect(engine::Rect(0, 0, size.width, size.height));
  image->setOpacity(0);
  auto* item = engine::MenuItemSprite::create(image, nullptr, [](engine::Ref*) { engine::log("逃跑控制"); });
  item->setName("DummyBtn");
  item->setAnchorPoint(engine::Vec2(0.5f, 1));
  item->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height);
  item->followScreen(engine::Vec2(0.5f, 1));
  auto* menu = engine::Menu::create(item);
  menu->setPosition(0, 0);
  addChild(menu, DUMMY_BTN_TAG, DUMMY_BTN_TAG);
}

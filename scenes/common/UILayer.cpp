/*
 * Builds the bottom bar and carries out the switch between its three screens. The button names,
 * the destinations and the button pictures share one index from 0 to 2, so their orders must
 * match, and a press hands only that number to switchTo. From there the game is saved, the next
 * screen's textures are prepared and the scene is replaced. The destinations are shared by every
 * footer and outlive each of them. Badges are found by their tags, which keeps each kind to one at
 * a time.
 */
#include "scenes/common/UILayer.h"

#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/action/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/input/KeyTap.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/ScreenTextures.h"
#include "state/DataManager.h"

#include <cmath>

namespace {

const char* const kButtons[3] = {"GameBtn", "SpartBtn", "RecordBtn"};

// The array is made on first use, so setting it does not depend on the order in which static
// objects are built. Its pointers start as null, which switchTo checks.
std::array<UILayer::Destination, 3>& destinations() {
  static std::array<UILayer::Destination, 3> screens;
  return screens;
}

}  // namespace

void UILayer::setDestinations(const std::array<Destination, 3>& screens) { destinations() = screens; }

UILayer* UILayer::create() { return engine::makeRef<UILayer>(); }

// Marking finds the buttons by name, so it relies on init having built them, but not on the footer
// being on the screen yet.
UILayer* UILayer::addTo(engine::Node* screen, void (UILayer::*markCurrent)()) {
  auto* footer = create();
  (footer->*markCurrent)();
  screen->addChild(footer, TAG, TAG);
  return footer;
}

void UILayer::onScreenChanged() {
  ScreenLayer::onScreenChanged();
  // The box reaches from the layer's own y = 0 to the top of the bar: with visibleOrigin.y at 40
  // its height is 253.
  setContentSize(engine::Size(visibleSize.width, visibleOrigin.y + BAR_HEIGHT));
}

bool UILayer::init() {
  if (!ScreenLayer::init()) return false;
  dataManager = DataManager::getInstance();
  audioManager = AudioManager::getInstance();
  setContentSize(engine::Size(visibleSize.width, visibleOrigin.y + BAR_HEIGHT));
  showBtn();
  return true;
}

void UILayer::switchTo(int index) {
  // Pressed again before the screen it asked for is up: that screen is coming.
  if (switching) return;
  const Destination destination = destinations()[index];
  if (!destination.createScene || !destination.textures) {
    engine::log("footer: %s opens no screen (none was set)", kButtons[index]);
    return;
  }
  // Set only once a destination is known, so a button without one does not block the others.
  // Nothing here clears it again: this footer starts one switch at most.
  switching = true;
  audioManager->playSound("se/click.mp3");
  if (index == 0)  // the office shows the icon ad, the other two hide it
    NativeLauncher::showNendAdIcon();
  else
    NativeLauncher::hiddenNendAdIcon();
  dataManager->save();
  // The next screen's pictures are made behind this one, which goes on meanwhile.
  engine::WeakRef<engine::Ref> self(this);
  // The footer may be gone by the time the textures are ready; then no scene is built and whatever
  // screen is up stays. The destination is captured by value, so a later setDestinations does not
  // alter a switch under way.
  ScreenTextures::prepare(destination.textures(), [self, destination] {
    if (self.get()) engine::Director::getInstance()->replaceScene(destination.createScene());
  });
}

void UILayer::showBtn() {
  const float base = visibleOrigin.y + 100;
  // Under the bar, down to the bottom of the screen (on a phone the banner ad's strip), so no
  // screen shows bare black there. A picture only: touches pass it by.
  auto* under = engine::Sprite::createWithSpriteFrameName("menu_bg_base.png");
  const engine::Size size = under->getContentSize();
  under->setName("FooterBase");
  under->setAnchorPoint(engine::Vec2(0.5f, 0));
  under->setPosition(winSize.width / 2, visibleOrigin.y);
  // Width and height are stretched separately, to the design's width and the full bar height. For
  // a design 640 wide, a picture of 320 by 71 would get the scales 2 and 3.
  under->setScale(winSize.width / size.width, BAR_HEIGHT / size.height);
  under->followScreen(engine::Vec2(0.5f, 0));
  ScreenFrame::addBleed(under, "menu_bg_base.png", false, true);
  addChild(under, BASE_Z);
  auto* background = engine::Sprite::createWithSpriteFrameName("menu_bg.png");
  background->setAnchorPoint(engine::Vec2(0.5f, 0));
  background->setPosition(winSize.width / 2, base);
  background->followScreen(engine::Vec2(0.5f, 0));
  ScreenFrame::addPlainEdges(background);
  addChild(background, BACKGROUND_TAG, BACKGROUND_TAG);

  const char* const frames[3] = {"menu0_b.png", "menu1_b.png", "menu2_b.png"};
  auto* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  float left = visibleOrigin.x + 10;
  for (int i = 0; i < 3; ++i) {
    auto* normal = engine::Sprite::createWithSpriteFrameName(frames[i]);
    auto* pressed = engine::Sprite::createWithSpriteFrameName(frames[i]);
    pressed->setColor(engine::Color3B::GRAY);
    pressed->setScale(0.95f);
    auto* item = engine::MenuItemSprite::create(normal, pressed, [this, i](engine::Ref*) { switchTo(i); });
    item->setName(kButtons[i]);
    // On a keyboard, 1, 2 and 3 press the three buttons, in their order on the screen.
    engine::KeyTap::add(item, {static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::DIGIT_1) + i)});
    item->setAnchorPoint(engine::Vec2(0.5f, 0));
    const float width = item->getContentSize().width;
    // Items are anchored at their bottom centre, so half the width is added to the left edge. With
    // visibleOrigin.x at 0 and buttons 200 wide, the centres fall at 110, 320 and 530, with gaps
    // of 10.
    item->setPosition(left + width / 2, base + 15);
    item->followScreen(engine::Vec2(0.5f, 0));
    left += width + 10;
    menu->addChild(item);
  }
  addChild(menu, MENU_TAG, MENU_TAG);
}

engine::MenuItem* UILayer::getButton(const std::string& name) const {
  auto* menu = getChildByTag(MENU_TAG);
  return menu ? menu->getChildByName<engine::MenuItem>(name) : nullptr;
}

// Disabling the current button keeps a press from reopening the screen already shown. Enabling the
// others also undoes setTutorialMode. An unknown name leaves the buttons as they are.
void UILayer::showCurrent(const std::string& current) {
  if (auto* button = getButton(current)) {
    button->setEnabled(false);
    button->setColor(engine::Color3B::WHITE);
    for (const char* name : kButtons) {
      if (current == name) continue;
      if (auto* other = getButton(name)) {
        other->setColor(engine::Color3B::GRAY);
        other->setEnabled(true);
      }
    }
  }
  // Cleared whichever screen is marked, so the badge must be asked for again after each marking.
  removeUnlockBadge();
}

void UILayer::showGameBtn() { showCurrent("GameBtn"); }
void UILayer::showShopBtn() { showCurrent("SpartBtn"); }
void UILayer::showRecordBtn() { showCurrent("RecordBtn"); }

void UILayer::setTutorialMode() {
  for (const char* name : kButtons)
    if (auto* button = getButton(name)) button->setEnabled(false);
}

void UILayer::showBadge(const std::string& buttonName, int tag) {
  // A badge already up keeps its blinking; adding another would leave two under one tag, and
  // removal takes one.
  if (getChildByTag(tag)) return;
  auto* button = getButton(buttonName);
  if (!button) return;
  auto* badge = engine::Sprite::createWithSpriteFrameName("exclamation.png");
  const engine::Size size = button->getContentSize();
  badge->setAnchorPoint(engine::Vec2(1, 1));
  // The button's position is its bottom edge, so this sets the badge's top right corner from
  // there. A button 120 high at y = 115 puts it at y = 225, 10 below the button's top.
  badge->setPosition(button->getPositionX() + size.width / 2, button->getPositionY() + size.height / 2 + 50);
  addChild(badge, tag, tag);
  badge->runAction(engine::RepeatForever::create(engine::Blink::create(3, 5)));
}

void UILayer::showUnlockBadge() { showBadge("SpartBtn", UNLOCK_BADGE_TAG); }
void UILayer::showMobBadge() { showBadge("GameBtn", MOB_BADGE_TAG); }
void UILayer::removeUnlockBadge() { removeChildByTag(UNLOCK_BADGE_TAG); }
void UILayer::removeMobBadge() { removeChildByTag(MOB_BADGE_TAG); }

void UILayer::update(float dt) {
  badgeTimer += dt;
  if (badgeTimer < 1) return;
  if (dataManager->isImpediment() || dataManager->getImpedimentState() == 1) showMobBadge();
  const auto now = engine::Clock::current().now();
  // This has to follow the check above: state 1 alone puts the badge up, so for a stay that is
  // over it is taken down in the same pass.
  if (dataManager->isImpedimentStayOver(now) && dataManager->getImpedimentState() == 1) removeMobBadge();
  // Keeps the fraction, so checks do not drift: 1.3 leaves 0.3. After a long frame of 3.4 seconds
  // there is one check, not three, and 0.4 remains.
  badgeTimer -= std::floor(badgeTimer);
}

// The office's dialogs: the login bonus window, the medal cut-in, the settings window with its
// sound switches, save-code buttons and cross-promotion ads, the spacing of the full-screen ad, the exit window.
#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/base/Clock.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/TouchGuard.h"
#include "scenes/common/AdItem.h"
#include "scenes/common/CutIn.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/main/GameScene.h"
#include "scenes/main/SaveCodeWindows.h"
#include "scenes/shop/ShopScene.h"

#include <algorithm>
#include "state/DataManager.h"

namespace {

// Picture and name of each kind of login bonus item.
struct BonusItem {
  const char* frame;
  // Points to the shop's constant rather than to its text, so the name is read when the window
  // opens and this table does not depend on the constant being initialised first.
  const char* const* name;
};
// Indexed by the bonus kind, 0 to 3, so the order of the entries matters.
const BonusItem kBonusItems[4] = {
    {"w_sii_shield50.png", &ShopScene::MINI_DEFENCE_ITEM_NAME},
    {"w_sii_shield100.png", &ShopScene::DEFENCE_ITEM_NAME},
    {"w_fever_3.png", &ShopScene::MINI_FEVER_ITEM_NAME},
    {"w_fever_5.png", &ShopScene::FEVER_ITEM_NAME},
};

// Hangs the line by its upper edge and returns it, so the caller can go on laying out from its
// lower edge with bottomOf.
engine::Node* addBorder(engine::Node* parent, float x, float topY) {
  auto* border = engine::Sprite::createWithSpriteFrameName("border.png");
  border->setAnchorPoint(engine::Vec2(0.5f, 1));
  border->setPosition(x, topY);
  parent->addChild(border);
  return border;
}

// Taken from the bounding box, so it holds for whatever anchor the node has. The result is in the
// parent's coordinates and fits only nodes laid out in the same parent.
float bottomOf(const engine::Node* node) { return node->getBoundingBox().getMinY(); }

// A two-state switch: "off.png" in state 0, "on.png" in state 1.
engine::MenuItemToggle* soundSwitch(int state, engine::MenuItem::Callback callback) {
  // Builds a fresh pair of sprites per call, because a node can have only one parent. Both looks
  // use the same picture, so a press shows no change until the switch flips.
  auto state0 = [](const char* frame) -> engine::MenuItem* {
    auto* normal = engine::Sprite::createWithSpriteFrameName(frame);
    auto* pressed = engine::Sprite::createWithSpriteFrameName(frame);
    return engine::MenuItemSprite::create(normal, pressed);
  };
  engine::MenuItem* off = state0("off.png");
  engine::MenuItem* on = state0("on.png");
  // The order of the items gives the index: off is 0, on is 1. A state other than 0 counts as on.
  auto* toggle = engine::MenuItemToggle::createWithCallback(std::move(callback), off, on);
  toggle->setSelectedIndex(state == 0 ? 0 : 1);
  return toggle;
}

}  // namespace

// Shows which item the bonus brought; nothing here adds it to the player's stock. If another
// window is open, waitForWindow keeps the kind and this returns, and showAbsenceWindow calls it
// again with that kind once the way is free. The content is stacked downwards, each piece placed
// from the lower edge of the one before, so a taller picture pushes the text down.
void GameScene::showLoginBonusWindow(int kind) {
  if (waitForWindow(kind)) return;
  // A kind outside 0 to 3 falls back to the first entry, so 7 shows the same item as 0 instead of
  // reading past the table.
  const BonusItem& item = kBonusItems[kind >= 0 && kind < 4 ? kind : 0];
  engine::Node* frame = nullptr;
  engine::Node* overlay =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, engine::Size(530, 590), 20, &frame);
  TouchGuard::holdBack(overlay);  // it opens by itself, maybe under a tapping finger
  const float centreX = frame->getPositionX();

  auto* title = WindowFrame::text("登陆奖励", 26, 0, engine::TextAlign::Center);
  title->setAnchorPoint(engine::Vec2(0.5f, 1));
  title->setPosition(centreX, WindowFrame::top(frame) - 40);
  overlay->addChild(title);
  engine::Node* border = addBorder(overlay, centreX, bottomOf(title) - 10);
  float y = bottomOf(border) - 20;

  auto* picture = engine::Sprite::createWithSpriteFrameName(item.frame);
  picture->setAnchorPoint(engine::Vec2(0, 1));
  picture->setPosition(WindowFrame::left(frame) + 90, y);
  overlay->addChild(picture);
  auto* name = WindowFrame::text(*item.name, 32);
  name->setAnchorPoint(engine::Vec2(0, 0.5f));
  // Anchored at its left middle and set to the picture's mid height, so the two stay level
  // whatever the picture's size.
  name->setPosition(picture->getBoundingBox().getMaxX() + 40, picture->getBoundingBox().getMidY());
  overlay->addChild(name);
  y = picture->getBoundingBox().getMinY() - 20;

  auto* text = WindowFrame::text("每天登录可以获得奖励。\n明天再确认。\n\n※道具最大所持为9个。", 26, 450);
  text->setAnchorPoint(engine::Vec2(0, 1));
  text->setPosition(WindowFrame::left(frame) + 60, y);
  overlay->addChild(text);

  auto* ok = WindowFrame::addDefaultButton(overlay, "ok_btn.png", engine::Vec2(0.5f, 0),
                                    engine::Vec2(centreX, WindowFrame::bottom(frame) + 30), [this](engine::Ref*) {
                                      audioManager->playSound("se/click.mp3");
                                      if (dataManager->isTutorialDone()) dataManager->setTutorialFlg(false);
                                      // The save happens on the press of OK, before the window
                                      // goes, and so includes the flag set just above.
                                      dataManager->save();
                                      removeChildByTag(WINDOW_TAG);
                                    });
  ok->setName("OkBtn");
}

void GameScene::showAchivementCutIn() { CutIn::showMedal(this); }

// Lays the window out from the top: title, the two sound rows, a second border, then either the
// catalogue's ads or a hint in the space left. The switches act on the audio manager at once, and
// their positions are read from it again at each opening.
void GameScene::showSettingWindow() {
  engine::Node* frame = nullptr;
  engine::Node* overlay =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, engine::Size(570, 530), 0, &frame);
  const float centreX = frame->getPositionX();
  const float left = WindowFrame::left(frame);

  auto* title = WindowFrame::text("设定", 40, 0, engine::TextAlign::Center);
  title->setAnchorPoint(engine::Vec2(0.5f, 1));
  title->setPosition(centreX, WindowFrame::top(frame) - 30);
  overlay->addChild(title);
  engine::Node* border = addBorder(overlay, centreX, bottomOf(title) - 30);
  const float rowTop = bottomOf(border) - 30;

  auto* menu = engine::Menu::create();
  menu->setPosition(0, 0);
  overlay->addChild(menu);

  auto* bgmLabel = WindowFrame::text("◆BGM :", 32);
  bgmLabel->setAnchorPoint(engine::Vec2(0, 1));
  bgmLabel->setPosition(left + 50, rowTop);
  overlay->addChild(bgmLabel);
  // Measured from the BGM label and used for the SE row as well, so both switches stand in one
  // column although the labels differ in width.
  const float switchX = bgmLabel->getBoundingBox().getMaxX() + 20;
  // The callback flips the manager's value and does not look at the switch's own index. The two
  // stay in step because the index is first set from that value and each tap turns both.
  auto* bgmSwitch = soundSwitch(audioManager->getBgm(), [this](engine::Ref*) {
    audioManager->setBgm(audioManager->getBgm() == 0 ? 1 : 0);
  });
  bgmSwitch->setName("BgmSwitch");
  bgmSwitch->setAnchorPoint(engine::Vec2(0, 0.5f));
  bgmSwitch->setPosition(switchX, bgmLabel->getBoundingBox().getMidY());
  menu->addChild(bgmSwitch);

  auto* seLabel = WindowFrame::text("◆SE : ", 32);
  seLabel->setAnchorPoint(engine::Vec2(0, 1));
  seLabel->setPosition(left + 50, bgmLabel->getBoundingBox().getMinY() - 70);
  overlay->addChild(seLabel);
  auto* seSwitch = soundSwitch(audioManager->getSe(), [this](engine::Ref*) {
    audioManager->setSe(audioManager->getSe() == 0 ? 1 : 0);
  });
  seSwitch->setName("SeSwitch");
  seSwitch->setAnchorPoint(engine::Vec2(0, 0.5f));
  seSwitch->setPosition(switchX, seLabel->getBoundingBox().getMidY());
  menu->addChild(seSwitch);
  // The switch is centred on its label and may reach lower than it. With a label from 200 to 240
  // and a switch 60 high, the switch ends at 190, and the border is hung at 140.
  const float lowest = std::min(seLabel->getBoundingBox().getMinY(), seSwitch->getBoundingBox().getMinY());
  engine::Node* lowBorder = addBorder(overlay, centreX, lowest - 50);
  // Beside the two switches, where no catalogue ad stands: the save code, out and in.
  SaveCodeWindows::addButtons(this, overlay, frame, bgmLabel->getBoundingBox().getMidY(),
                              seLabel->getBoundingBox().getMidY());

  // Set only once an ad has really been placed, so a catalogue whose items all fail to build still
  // leads to the hint.
  bool adShown = false;
  KestoAdManager* ads = KestoAdManager::getInstance();
  if (!KestoAdManager::isReview() && ads->checkKestoAd()) {
    float offset = 0;
    for (const KestoAd& ad : ads->getKestoAd()) {
      auto* item = AdItem::create(ad.imagePaths.empty() ? std::string() : ad.imagePaths.front(), ad.urlScheme,
                                  "GameScene_");
      // Skipped before offset grows, so the next ad takes the place instead of leaving a hole.
      if (!item) continue;
      const float width = item->getContentSize().width;
      item->setAnchorPoint(engine::Vec2(0.5f, 0));
      // The first ad ends at the window's middle and the following ones go on to the right, 15
      // apart. With ads 200 wide the centres lie at -100, +115 and +330 from the middle, so two of
      // them look about centred.
      item->setPosition(centreX - width / 2 + offset, WindowFrame::bottom(frame) + 30);
      auto* adMenu = engine::Menu::create(item);
      adMenu->setPosition(0, 0);
      overlay->addChild(adMenu);
      offset += width + 15;
      adShown = true;
    }
  }
  // Without the catalogue's ads their place would stay bare; there is no OK button either, so
  // the player is told that a switch needs no saving.
  if (!adShown) {
    auto* hint = WindowFrame::text("切换后立即生效并保存。", 26, 0, engine::TextAlign::Center);
    hint->setName("SettingHint");
    hint->setPosition(centreX, (bottomOf(lowBorder) + WindowFrame::bottom(frame)) / 2);
    overlay->addChild(hint);
  }

  addWindowCloseButton(overlay, frame);
}

// Shows the full-screen ad if enough time has passed since the last one. The stored time is
// renewed only when an ad is requested, so calls that come too early do not push the next one
// back.
void GameScene::showAdMobInter(float) {
  if (KestoAdManager::isReview()) return;
  // True from 120 past the stored time: with 1000 stored, 1119 is still too early and 1120 is not.
  // The LL makes the sum at least 64 bits wide, so adding to a large time does not overflow an
  // int.
  if (dataManager->getAdMobTime() + 119LL < engine::Clock::current().now()) {
    NativeLauncher::showAdMobInter();
    dataManager->setAdMobTime();
  }
}

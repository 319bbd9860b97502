// The office screen: set-up, the frame loop, the back key and the fixed pieces of the screen.
#include "scenes/main/GameScene.h"

#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/AdItem.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/UILayer.h"
#include "scenes/main/MobCharacter.h"
#include "state/DataManager.h"
#include "state/LoginBonus.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

// Builds the office screen and drives it frame by frame. init fetches the shared managers, lays
// out the fixed pieces, then opens the tutorial, the absence report or a login bonus as
// DataManager's state asks. update refreshes figures and labels each frame, runs the door event's
// timer and, once the tutorial is done, checks on the intruder about once a second. The order in
// init matters: the managers come first because showMain reads them, and the footer must exist
// before the tutorial uses it.
engine::Scene* GameScene::createScene() { return ScreenFrame::wrap(create(), "GameScene"); }

GameScene* GameScene::create() { return engine::makeRef<GameScene>(); }

bool GameScene::init() {
  if (!ScreenLayer::init()) return false;
  dataManager = DataManager::getInstance();
  audioManager = AudioManager::getInstance();
  showFrame("GameScene");
  showMain();
  showArea();
  showDummyBtn();
  showTapBtn();

  if (!dataManager->isTutorialDone()) {
    footerLayer->setTutorialMode();
    showTutorial();
  }
  if (!KestoAdManager::isReview()) {
    NativeLauncher::showNendAdIcon();
    scheduleOnce([this](float dt) { showAdMobInter(dt); }, 3.0f, "showAdMobInter");
  }
  // Comes before the login bonus, so that a bonus due at the same time can wait until the absence
  // report is closed.
  showAbsenceWindow();
  LoginBonus* bonus = LoginBonus::getInstance();
  if (bonus->isLoginBonus(dataManager->getLastLoginBonusTime()) && dataManager->isTutorialDone()) {
    // The bonus is credited and saved before its window opens, so it is not lost if the game is
    // closed while the window is up.
    const int item = bonus->addItem(*dataManager);
    dataManager->save();
    showLoginBonusWindow(item);
  }

  // The pending reminder is replaced each time the office is built, so its delay counts from the
  // latest visit.
  NativeLauncher::cancelLocalNotification(2);
  NativeLauncher::setLocalNotification("休息完了吗？差不多要在事务所露脸了吧？", 345600, 2);

  scheduleUpdate();
  return true;
}

void GameScene::update(float dt) {
  showCharacter();
  // Asked every frame, because the report may have to wait until the office is free for a window.
  showAbsenceWindow();

  tutorialTimer += dt;
  // The timer keeps growing while a tutorial step is in progress, so the next step can appear on
  // the first frame after it. The old arrow is removed first, or arrows would pile up.
  if (tutorialTimer > 0.3f && !dataManager->isTutorialMethod() && !dataManager->isTutorialDone()) {
    tutorialTimer = 0;
    removeChildByTag(ARROW_TAG);
    showTutorial();
  }

  for (int i = 0; i < 10; ++i) updateAreaMoney(i);

  // Time spent in a story episode does not count towards the next door event.
  if (dataManager->isShutterTimerRunning() && !getChildByTag(SCENARIO_TAG)) {
    // The outcome of the last event is handled before time is added, so a new event cannot start
    // ahead of it.
    if (shutterPending) endShutter();
    shutterTimer += dt;
    if (DataManager::isShutterIntervalOver(shutterTimer)) startShutter();
  }

  // Everything below concerns the intruder, who stays away during the tutorial; his check timer
  // stands still too.
  if (!dataManager->isTutorialDone()) return;
  // An intruder whose visit has been settled while he stood here (the credit for an absence took
  // his theft and cleared his state) leaves without reward or theft.
  if (auto* mob = dynamic_cast<MobCharacter*>(getChildByTag(MOB_TAG));
      mob && mob->getTouchCount() == 0 && dataManager->getImpedimentState() == 0) {
    footerLayer->removeMobBadge();
    mob->moveExit();
  }
  mobCheckTimer += dt;
  if (mobCheckTimer < 1) return;
  // Visits already over are settled first, so the checks below see the state that remains.
  settleImpediments();
  if (dataManager->isImpediment() || dataManager->getImpedimentState() == 1) showMobChara();
  const std::int64_t now = engine::Clock::current().now();
  if (dataManager->isImpedimentStayOver(now) && dataManager->getImpedimentState() == 1) exitMobChara();
  // Keeps only the fraction: after a long frame 2.4 becomes 0.4, giving one check instead of
  // several in a row and no drift in the rhythm.
  mobCheckTimer -= std::floor(mobCheckTimer);
}

void GameScene::onExit() {
  // An intruder on his way out (driven off, or gone with his theft) brings the normal music back
  // when he is done, but he goes with the office: the music comes back now, not never.
  if (auto* mob = dynamic_cast<MobCharacter*>(getChildByTag(MOB_TAG)); mob && mob->getTouchCount() > 0)
    audioManager->playBgm("bgm/main.mp3");
  engine::Layer::onExit();
}

// Stores the footer that init and update use without a null check, so it must have run before
// either needs it.
void GameScene::showFooterBtn() { footerLayer = UILayer::addTo(this, &UILayer::showGameBtn); }

void GameScene::showMain() {
  const float centreX = visibleOrigin.x + visibleSize.width / 2;
  const float top = visibleOrigin.y + visibleSize.height;

  // Under the street: the debtor list and its floor.
  auto* background = ScreenFrame::addTopPicture(this, "main_bg/top_bg.png", BACKGROUND_TAG, false);
  // The shadows and buttons below are placed from the background's lower edge, so a picture of
  // another height moves them all.
  const float backgroundHeight = background->getContentSize().height;

  char frame[32];
  // Picture numbers start at 0: tap level 1 shows office00.png.
  std::snprintf(frame, sizeof frame, "office%02d.png", dataManager->getTapLv() - 1);
  // The grid node covers the design area; the ripple of a combo bonus deforms what it holds.
  auto* grid = engine::GridNode::create();
  auto* office = engine::Sprite::createWithSpriteFrameName(frame);
  office->setName("MainChara");
  office->setPosition(background->getPositionX(), background->getPositionY() - 100);
  office->followScreen(engine::Vec2(0.5f, 1));
  grid->addChild(office);
  addChild(grid, OFFICE_TAG, OFFICE_TAG);

  auto* lowShadow = engine::Sprite::createWithSpriteFrameName("top_bg_kage01.png");
  lowShadow->setAnchorPoint(engine::Vec2(0.5f, 1));
  lowShadow->setPosition(centreX, top - backgroundHeight + 20);
  lowShadow->followScreen(engine::Vec2(0.5f, 1));
  ScreenFrame::addPlainEdges(lowShadow);
  addChild(lowShadow, SHADOW_LOW_TAG, SHADOW_LOW_TAG);
  auto* shadow = engine::Sprite::createWithSpriteFrameName("top_bg_kage.png");
  // With the visible top at 1136 and a background 700 high, the lower shadow's top edge is at 456,
  // this one's at 506 and the settings button's bottom at 526.
  const float shadowY = top - backgroundHeight + 70;
  shadow->setAnchorPoint(engine::Vec2(0.5f, 1));
  shadow->setPosition(centreX, shadowY);
  shadow->followScreen(engine::Vec2(0.5f, 1));
  ScreenFrame::addPlainEdges(shadow);
  addChild(shadow, SHADOW_TAG, SHADOW_TAG);

  // The two button states need a sprite each, even with the same picture, because the pressed one
  // is shrunk and greyed.
  auto* normal = engine::Sprite::createWithSpriteFrameName("top_config_btn.png");
  auto* pressed = engine::Sprite::createWithSpriteFrameName("top_config_btn.png");
  pressed->setScale(0.95f);
  pressed->setColor(engine::Color3B::GRAY);
  auto* setting = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { showSettingWindow(); });
  setting->setName("SettingBtn");
  setting->setAnchorPoint(engine::Vec2(1, 0));
  setting->setPosition(visibleOrigin.x + visibleSize.width - 30, shadowY + 20);
  auto* settingMenu = engine::Menu::create(setting);
  // With the menu at the origin, the item's position can be given in the scene's own coordinates.
  settingMenu->setPosition(0, 0);
  setting->followScreen(engine::Vec2(0.5f, 1));
  addChild(settingMenu, SETTING_BTN_TAG, SETTING_BTN_TAG);

  KestoAdManager* ads = KestoAdManager::getInstance();
  // Leaves the method, so only the ad icon may follow; a piece added below would vanish whenever
  // there is no ad.
  if (KestoAdManager::isReview() || !ads->checkKestoAdIcon()) return;
  const KestoAdIcon icon = ads->getKestoAdIcon();
  auto* item = AdItem::create(icon.imagePath, icon.urlScheme, "GameScene_");
  if (!item) return;
  item->setName("AdIcon");
  item->setAnchorPoint(engine::Vec2(1, 0));
  // Stacked 30 points above the settings button with the same right edge, so it moves along when
  // that button is moved or resized.
  item->setPosition(setting->getPositionX(), setting->getPositionY() + setting->getContentSize().height + 30);
  auto* iconMenu = engine::Menu::create(item);
  iconMenu->setPosition(0, 0);
  item->followScreen(engine::Vec2(0.5f, 1));
  addChild(iconMenu, AD_ICON_TAG, AD_ICON_TAG);
}

/*
 * Paces the start of the game with a progress bar and then hands over to the next scene. Setup
 * builds the picture and bar and asks for the coming screens' textures; from then on update counts
 * the time and calls updateBar about once a second. That either animates the next step or, with
 * the bar full, calls startGame. startGame goes on to the opening or the office, unless a new game
 * is being held back, in which case a window calls it again on OK.
 */
#include "scenes/start/LoadingScene.h"

#include "bridge/NativeLauncher.h"
#include "engine/action/ProgressFromTo.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/AdItem.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/ScreenTextures.h"
#include "scenes/main/GameScene.h"
#include "scenes/start/OpeningScene.h"
#include "scenes/start/UnreadableSaveWindow.h"
#include "state/DataManager.h"

#include <cmath>

engine::Scene* LoadingScene::createScene() { return ScreenFrame::wrap(create(), "LoadingScene"); }

LoadingScene* LoadingScene::create() { return engine::makeRef<LoadingScene>(); }

bool LoadingScene::init() {
  if (!ScreenLayer::init()) return false;

  NativeLauncher::sendScreen("LoadingScene");
  // The office (and on a first start the opening before it) comes next: its pictures are made
  // behind the bar.
  if (DataManager::getInstance()->isOp()) ScreenTextures::prepare(ScreenTextures::opening(), nullptr);
  ScreenTextures::prepare(ScreenTextures::office(), nullptr);

  auto* background = ScreenFrame::addTopPicture(this, "main_bg/l_bg.jpg", BACKGROUND_TAG);
  // Must be set before showBar, which reads it. The caption hangs below this point by its top
  // edge, while the bar and its frame stand on it by their bottom edge.
  backgroundCentre = engine::Vec2(background->getBoundingBox().getMidX(), background->getBoundingBox().getMidY());
  auto* caption = engine::Sprite::createWithSpriteFrameName("l_txt.png");
  caption->setAnchorPoint(engine::Vec2(0.5f, 1));
  caption->setPosition(backgroundCentre);
  caption->followScreen(engine::Vec2(0.5f, 1));
  addChild(caption, CAPTION_TAG, CAPTION_TAG);
  showBar();

  NativeLauncher::showImobileIcon();
  scheduleOnce([this](float dt) { showKestoAd(dt); }, 1.0f, "showKestoAd");
  scheduleUpdate();
  return true;
}

void LoadingScene::showBar() {
  auto* frame = engine::Sprite::createWithSpriteFrameName("l_bar_bg.png");
  frame->setAnchorPoint(engine::Vec2(0.5f, 0));
  frame->setPosition(backgroundCentre);
  frame->followScreen(engine::Vec2(0.5f, 1));
  addChild(frame, BAR_FRAME_TAG, BAR_FRAME_TAG);
  auto* bar = engine::ProgressBar::create(engine::Sprite::createWithSpriteFrameName("l_bar.png"));
  bar->setType(engine::ProgressBar::Type::BAR);
  // The fixed point is the left edge and only the width changes, so the bar grows from left to
  // right at full height.
  bar->setMidpoint(engine::Vec2(0, 0.5f));
  bar->setBarChangeRate(engine::Vec2(1, 0));
  bar->setPercentage(0);
  bar->setAnchorPoint(engine::Vec2(0.5f, 0));
  bar->setPosition(backgroundCentre);
  bar->followScreen(engine::Vec2(0.5f, 1));
  addChild(bar, BAR_TAG, BAR_TAG);
}

void LoadingScene::update(float dt) {
  barTimer += dt;
  if (barTimer >= 1.0f) {
    // Drops the whole seconds and keeps the fraction. After a stall that brings the timer to 3.4
    // the bar advances one step, not three, and 0.4 seconds count towards the next.
    barTimer -= std::floor(barTimer);
    updateBar();
  }
}

// The first five calls animate to 20, 40, 60, 80 and 100 percent; the sixth finds the bar full and
// starts the game. The animation takes 0.3 seconds so that it is normally over before the next
// call reads the percentage. Without a bar the value counts as 100, so the start cannot hang on
// it.
void LoadingScene::updateBar() {
  auto* bar = getChildByTag<engine::ProgressBar>(BAR_TAG);
  const float percent = bar ? bar->getPercentage() : 100;
  if (percent >= 100) {
    startGame();
    return;
  }
  bar->runAction(engine::ProgressFromTo::create(0.3f, percent, percent + 20));
}

void LoadingScene::startGame() {
  DataManager* data = DataManager::getInstance();
  if (data->isNewGameHeld()) {
    // The save could not be read: the player is told, and the new game starts on the OK.
    if (!getChildByTag(UnreadableSaveWindow::TAG))
      UnreadableSaveWindow::show(this, data->getUnreadableSaveFiles(), [this] { startGame(); });
    return;
  }
  NativeLauncher::hiddenImobileAdIcon();
  auto* director = engine::Director::getInstance();
  if (DataManager::getInstance()->isOp())
    director->replaceScene(OpeningScene::createScene());
  else
    director->replaceScene(GameScene::createScene());
}

void LoadingScene::showKestoAd(float) {
  KestoAdManager* ads = KestoAdManager::getInstance();
  if (KestoAdManager::isReview() || !ads->checkKestoAdBanner()) return;
  const KestoAdBanner banner = ads->getKestoAdBanner();
  // An empty list has no front element to read, so an empty path is passed instead. AdItem::create
  // may return null, and then no banner is added.
  auto* item = AdItem::create(banner.imagePaths.empty() ? std::string() : banner.imagePaths.front(), banner.urlScheme,
                              "LoadingScene_");
  if (!item) return;
  item->setAnchorPoint(engine::Vec2(0.5f, 1));
  item->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height);
  item->followScreen(engine::Vec2(0.5f, 1));
  auto* menu = engine::Menu::create(item);
  // The menu sits at the layer's origin so that the item's position counts in screen coordinates.
  menu->setPosition(0, 0);
  addChild(menu, BANNER_TAG, BANNER_TAG);
}

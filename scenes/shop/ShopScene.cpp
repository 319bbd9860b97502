// The shop screen: its frame (background, header, footer, back key) and the item names.
#include "scenes/shop/ShopScene.h"

#include "app/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/platform/Director.h"
#include "scenes/main/ExitWindow.h"
#include "scenes/main/HeaderLayer.h"
#include "scenes/main/ScreenFrame.h"
#include "scenes/main/UILayer.h"
#include "state/DataManager.h"

const char* const ShopScene::FEVER_ITEM_NAME = "★5狂热";
const char* const ShopScene::MINI_FEVER_ITEM_NAME = "★3狂热";
const char* const ShopScene::DEFENCE_ITEM_NAME = "警备员";
const char* const ShopScene::MINI_DEFENCE_ITEM_NAME = "警备奴隶";

engine::Scene* ShopScene::createScene() { return ScreenFrame::wrap(create(), "ShopScene"); }

ShopScene* ShopScene::create() { return engine::makeRef<ShopScene>(); }

bool ShopScene::init() {
  if (!engine::Layer::init()) return false;
  auto* director = engine::Director::getInstance();
  visibleSize = director->getVisibleSize();
  winSize = director->getWinSize();
  visibleOrigin = director->getVisibleOrigin();

  ExitWindow::listenForBackKey(this, [this] { showCloseAdWindow(); });

  dataManager = DataManager::getInstance();
  audioManager = AudioManager::getInstance();
  NativeLauncher::sendScreen("ShopScene");

  ScreenFrame::addTopPicture(this, "main_bg/shop_bg.jpg", BACKGROUND_TAG);

  headerLayer = ScreenFrame::addHeader(this);
  showFooterBtn();
  return true;
}

void ShopScene::showFooterBtn() { footerLayer = ScreenFrame::addFooter(this, &UILayer::showShopBtn); }

void ShopScene::showCloseAdWindow() { ExitWindow::show(this); }

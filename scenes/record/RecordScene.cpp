// The record screen: its frame (background, header, footer, back key) and the medal tables.
#include "scenes/record/RecordScene.h"

#include "bridge/NativeLauncher.h"
#include "engine/platform/Director.h"
#include "scenes/main/ExitWindow.h"
#include "scenes/main/HeaderLayer.h"
#include "scenes/main/ScreenFrame.h"
#include "scenes/main/UILayer.h"
#include "state/DataManager.h"

const char* const RecordScene::MEDAL_FILENAME[25] = {
    "rim02.png",
    "rim02.png",
    "rim02.png",
    "rim01.png",
    "rim01.png",
    "rim00.png",
    "rim02.png",
    "rim01.png",
    "rim02.png",
    "rim01.png",
    "rim02.png",
    "rim01.png",
    "rim00.png",
    "rim02.png",
    "rim01.png",
    "rim02.png",
    "rim01.png",
    "rim00.png",
    "rim01.png",
    "rim00.png",
    "rim02.png",
    "rim01.png",
    "rim00.png",
    "rim00.png",
    "rim00.png",
};

const char* const RecordScene::ACHIVEMENT_TEXT[25] = {
    "50回连续点击",
    "100回连续点击",
    "200回连续点击",
    "门撬开50回",
    "门撬开100回",
    "门撬开500回",
    "事务所lv3解锁",
    "事务所lv5解锁",
    "债务者增加至5人",
    "债务者增加至10人",
    "1人的债务者100回以上融资",
    "5人的债务者100回以上融资",
    "10人的债务者100回以上融资",
    "5人的债务者全部追回",
    "10人的债务者全部追回",
    "1次点击获得3万以上",
    "1次点击获得30万以上",
    "1次点击获得3000万以上",
    "回收额超过1亿",
    "回收额超过1京",
    "奖牌10个入手",
    "奖牌15个入手",
    "奖牌20个入手",
    "奖牌24个入手",
    "回收停止",
};

engine::Scene* RecordScene::createScene() { return ScreenFrame::wrap(create(), "RecordScene"); }

RecordScene* RecordScene::create() { return engine::makeRef<RecordScene>(); }

bool RecordScene::init() {
  if (!engine::Layer::init()) return false;
  auto* director = engine::Director::getInstance();
  visibleSize = director->getVisibleSize();
  winSize = director->getWinSize();
  visibleOrigin = director->getVisibleOrigin();

  ExitWindow::listenForBackKey(this, [this] { showCloseAdWindow(); });

  dataManager = DataManager::getInstance();
  NativeLauncher::sendScreen("RecordScene");

  ScreenFrame::addTopPicture(this, "main_bg/shop_bg.jpg", BACKGROUND_TAG);

  headerLayer = ScreenFrame::addHeader(this);
  showFooterBtn();
  return true;
}

void RecordScene::showFooterBtn() { footerLayer = ScreenFrame::addFooter(this, &UILayer::showRecordBtn); }

void RecordScene::showCloseAdWindow() { ExitWindow::show(this); }

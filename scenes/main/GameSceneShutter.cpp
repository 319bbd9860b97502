// The door-breaking event as the office runs it: the start (shutter flag, the combo set aside,
// the money counter red, the event's layer) and, on the first free frame after the layer has
// cleared the flag, the outcome: the payout and the banner, the combo back after a success,
// the door medals and the tutorial's door step.
#include "audio/AudioManager.h"
#include "scenes/common/CutIn.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/door/ShutterLayer.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <cinttypes>
#include <cstdio>

void GameScene::startShutter() {
  dataManager->setShutterFlg(true);
  shutterPending = true;
  shutterTimer = 0;
  savedTapCount = tapCount;
  headerLayer->changeLabelColor(true);
  showShutter();
}

void GameScene::showShutter() {
  addChild(ShutterLayer::create(), SHUTTER_TAG, SHUTTER_TAG);
}

void GameScene::endShutter() {
  if (dataManager->getShutterClear()) {
    const Money payout = dataManager->getShutterMoney();
    dataManager->addCurrentMoney(payout);
    tapCount = DataManager::getComboAfterShutter(savedTapCount);
    savedTapCount = 0;
    showConstantTap();
    char caption[48];
    std::snprintf(caption, sizeof caption, "%" PRIu64 "円get&点击继续", payout);
    CutIn::showBanner(this, "cut_00.png", caption, "se/cutin_success.mp3");
  } else {
    CutIn::showBanner(this, "cut_01.png", "", "se/cutin_failed.wav");
  }

  headerLayer->changeLabelColor(false);
  shutterPending = false;
  dataManager->setShutterClear(false);
  if (dataManager->setShutterAchivement()) showAchivementCutIn();
  if (dataManager->isTutorialShutterStep()) completeTutorialStep();
}

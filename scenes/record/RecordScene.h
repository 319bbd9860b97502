// The record screen: the player's title and statistics, the share row, the medal grid and the
// story list on one scrolling page between the header and the footer. It also carries the medal
// tables, by medal index.
//
//   engine::Director::getInstance()->replaceScene(RecordScene::createScene());
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class DataManager;
class HeaderLayer;
class UILayer;

namespace engine {
class Scene;
}

class RecordScene : public engine::Layer {
 public:
  // Atlas frame of each medal's rim ("w_" in front names the large version).
  static const char* const MEDAL_FILENAME[25];
  // What each medal is awarded for.
  static const char* const ACHIVEMENT_TEXT[25];

  static constexpr int BACKGROUND_TAG = 163;

  static engine::Scene* createScene();
  static RecordScene* create();
  bool init() override;

  // The footer with the record button marked as the current screen, at tag 178.
  void showFooterBtn();
  // The exit confirmation window (tag 204), opened by the back key.
  void showCloseAdWindow();

 private:
  engine::Size visibleSize;
  engine::Size winSize;
  engine::Vec2 visibleOrigin;
  HeaderLayer* headerLayer = nullptr;
  UILayer* footerLayer = nullptr;
  DataManager* dataManager = nullptr;
};

// The shop screen: a scrolling page between the header and the footer with the item shop, the
// office build list and the debtors' office upgrades, each purchase in a window over the page.
// It also carries the names of the four items.
//
//   engine::Director::getInstance()->replaceScene(ShopScene::createScene());
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class AudioManager;
class DataManager;
class HeaderLayer;
class UILayer;

namespace engine {
class Scene;
}

class ShopScene : public engine::Layer {
 public:
  static const char* const FEVER_ITEM_NAME;         // the x5 boost
  static const char* const MINI_FEVER_ITEM_NAME;    // the x3 boost
  static const char* const DEFENCE_ITEM_NAME;       // the full guard
  static const char* const MINI_DEFENCE_ITEM_NAME;  // the half guard

  static constexpr int BACKGROUND_TAG = 114;

  static engine::Scene* createScene();
  static ShopScene* create();
  bool init() override;

  // The footer with the shop button marked as the current screen, at tag 178.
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
  AudioManager* audioManager = nullptr;
};

// The bar at the bottom of the office, the shop and the record screen (tag 178): three buttons
// that save the game and switch to the office ("GameBtn"), the shop ("SpartBtn") or the records
// ("RecordBtn"). The button of the screen being shown is disabled in full colour, the other two
// are gray and active. A blinking "!" on the shop button tells that a debtor can have its office
// upgraded; one on the office button that an intruder is there. The footer knows no screen: what
// each button opens is handed to it once, by whoever builds the screens (the application).
//
//   UILayer::setDestinations({{{&GameScene::createScene, &ScreenTextures::office}, ...}});
//   footerLayer = UILayer::create();
//   footerLayer->showShopBtn();           // this is the shop
//   addChild(footerLayer, UILayer::TAG, UILayer::TAG);
#pragma once

#include "engine/base/Geometry.h"
#include "scenes/common/ScreenLayer.h"

#include <array>
#include <string>
#include <vector>

class AudioManager;
class DataManager;

namespace engine {
class MenuItem;
class Scene;
}  // namespace engine

class UILayer : public ScreenLayer {
 public:
  static constexpr int TAG = 178;
  // The planks under the bar, named "FooterBase", below every other child.
  static constexpr int BASE_Z = 0;
  static constexpr int BACKGROUND_TAG = 179;
  static constexpr int MENU_TAG = 180;
  static constexpr int MOB_BADGE_TAG = 181;
  static constexpr int UNLOCK_BADGE_TAG = 182;
  // Height of the bar above the visible bottom edge; the screens lay out above it.
  static constexpr float BAR_HEIGHT = 213;

  // A screen a footer button opens: what makes its scene, and the pictures it shows from its
  // first frame (made resident before the switch).
  struct Destination {
    engine::Scene* (*createScene)() = nullptr;
    std::vector<std::string> (*textures)() = nullptr;
  };
  // The screens of the three buttons, in their order: the office, the shop, the records. Until
  // they are set, a button logs that it has nowhere to go and stays where it is.
  static void setDestinations(const std::array<Destination, 3>& screens);

  static UILayer* create();
  // A new footer bar on `screen` at TAG, with the screen's own button marked by `markCurrent`:
  //   footerLayer = UILayer::addTo(this, &UILayer::showShopBtn);
  static UILayer* addTo(engine::Node* screen, void (UILayer::*markCurrent)());
  bool init() override;
  // Reads the visible area again after the screen changed shape.
  void onScreenChanged() override;
  // The intruder badge check, once a second. Not scheduled: the office's own check brings the
  // intruder, and a check here would mark an intruder present while the player is in the shop.
  void update(float dt) override;

  void showBtn();
  // Marks the screen being shown; the tutorial calls showGameBtn() again to free the buttons.
  void showGameBtn();
  void showShopBtn();
  void showRecordBtn();
  // All three buttons disabled while the tutorial runs.
  void setTutorialMode();

  void showUnlockBadge();
  void removeUnlockBadge();
  void showMobBadge();
  void removeMobBadge();

  // The footer's button of that name ("GameBtn", "SpartBtn", "RecordBtn"); null when none.
  engine::MenuItem* getButton(const std::string& name) const;

 private:
  void showCurrent(const std::string& current);
  void showBadge(const std::string& button, int tag);
  // To the screen of button `index`, once the pictures it shows are resident.
  void switchTo(int index);
  bool switching = false;  // a screen was asked for and is being prepared

  float badgeTimer = 0;
  DataManager* dataManager = nullptr;
  AudioManager* audioManager = nullptr;
};

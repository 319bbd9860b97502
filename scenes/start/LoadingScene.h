// The loading screen: a bar that fills in five steps, one a second, then the opening (on the
// very first start) or the office. Everything was loaded at launch; the bar only paces the
// start. The inline icon ad shows meanwhile, and one second in, a cross-promotion banner.
#pragma once

#include "engine/base/Geometry.h"
#include "scenes/common/ScreenLayer.h"

namespace engine {
class ProgressBar;
class Scene;
}  // namespace engine

class LoadingScene : public ScreenLayer {
 public:
  static constexpr int BACKGROUND_TAG = 0;
  static constexpr int BAR_FRAME_TAG = 1;
  static constexpr int BAR_TAG = 2;
  static constexpr int CAPTION_TAG = 3;
  static constexpr int BANNER_TAG = 4;

  static engine::Scene* createScene();
  static LoadingScene* create();
  bool init() override;
  void update(float dt) override;

  void showBar();
  // One step of the bar, or the next scene once it is full.
  void updateBar();
  void startGame();
  // The cross-promotion banner at the top, when the catalogue has one ready.
  void showKestoAd(float dt);

 private:
  float barTimer = 0;
  engine::Vec2 backgroundCentre;
};

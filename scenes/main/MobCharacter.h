// The intruder who walks into the office every four hours. One tap drives him off: a car sweeps
// across, he spins away, the player collects 100 seconds of income (at least 100 yen) and a
// banner says so. Left alone for two hours he leaves with his theft (the office's frame loop
// calls GameScene::exitMobChara, which takes the money and calls moveExit).
//
//   auto* mob = MobCharacter::create(scene);
//   mob->setPosition(-200, y);
//   scene->addChild(mob, 100, 100);
//   mob->anim();
#pragma once

#include "engine/scene/Sprite.h"
#include "state/Money.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class MobCharacter : public engine::Sprite {
 public:
  static constexpr float WALK_SECONDS = 5.4f;

  // A new intruder belonging to the office layer `scene`; null when his picture is missing.
  static MobCharacter* create(engine::Node* scene);
  bool init(engine::Node* scene);

  // Walks in from where he stands to the middle of the office, then taunts for ever.
  void anim();
  void repeatAnim();

  bool onTouchBegan(engine::Touch* touch, engine::Event* event, engine::Node* layer);
  void onTouchEnded(engine::Touch* touch, engine::Event* event);

  // The defeat: the car, the hit, his spinning exit and the collection banner.
  void moveCar(Money reward);
  void showCrushCutIn(Money reward);
  // The departure after a theft.
  void moveExit();

  int getTouchCount() const { return touchCount; }

 private:
  int touchCount = 0;
  engine::Node* ownerScene = nullptr;  // the office layer, which outlives him
  engine::Node* boundScene = nullptr;
};

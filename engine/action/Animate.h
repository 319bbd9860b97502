// Plays a frame animation on a sprite. Frame k of the whole run is shown from k x delay to
// (k + 1) x delay; at the end the last frame stays (or the original one, if the animation asks).
#pragma once

#include "engine/action/ActionInterval.h"
#include "engine/action/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation) { return makeRef<Animate>(animation); }
  bool init(Animation* animation);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  Animation* getAnimation() const { return animation_.get(); }
  // Index of the frame shown last (-1 before the first).
  int currentFrameIndex() const { return shown_; }

 private:
  RefPtr<Animation> animation_;
  Sprite* sprite_ = nullptr;
  SpriteFramePtr original_;
  int shown_ = -1;
};

}  // namespace engine

// A frame animation: atlas frames shown in turn, each for `delayPerUnit` seconds, the whole
// run `loops` times. Played on a sprite by Animate.
#pragma once

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrameCache.h"

#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
 public:
  static Animation* create() { return makeRef<Animation>(std::vector<SpriteFramePtr>{}, 0.0f, 1u); }
  static Animation* createWithSpriteFrames(const std::vector<SpriteFramePtr>& frames, float delayPerUnit,
                                           unsigned loops = 1) {
    return makeRef<Animation>(frames, delayPerUnit, loops);
  }
  bool init(const std::vector<SpriteFramePtr>& frames, float delayPerUnit, unsigned loops) {
    for (const auto& f : frames)
      if (f) frames_.push_back(f);
    delay_ = delayPerUnit;
    loops_ = loops;
    return true;
  }

  void addSpriteFrame(const SpriteFramePtr& frame) {
    if (frame) frames_.push_back(frame);
  }
  // Adds a loaded atlas frame; false (and the cache's log line) when it is missing.
  bool addSpriteFrameWithName(const std::string& name) {
    SpriteFramePtr frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    addSpriteFrame(frame);
    return frame != nullptr;
  }

  const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
  void setDelayPerUnit(float delay) { delay_ = delay; }
  float getDelayPerUnit() const { return delay_; }
  void setLoops(unsigned loops) { loops_ = loops; }
  unsigned getLoops() const { return loops_; }
  // Shows the frame the sprite had before once the animation ends.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }
  float getDuration() const { return delay_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_); }

 private:
  std::vector<SpriteFramePtr> frames_;
  float delay_ = 0;
  unsigned loops_ = 1;
  bool restore_ = false;
};

}  // namespace engine

// Puts a node at a point at once.
#pragma once

#include "engine/action/ActionInstant.h"
#include "engine/scene/Node.h"

namespace engine {

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position) { return makeRef<Place>(position); }
  bool init(const Vec2& position) {
    position_ = position;
    return true;
  }

 protected:
  void execute() override {
    if (target_) target_->setPosition(position_);
  }

 private:
  Vec2 position_;
};

}  // namespace engine

// One finger on the screen, in design points: where it went down, where it was on the previous
// event and where it is now.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
 public:
  static Touch* create(int id, const Vec2& location);

  int getId() const { return id_; }
  const Vec2& getLocation() const { return location_; }
  const Vec2& getPreviousLocation() const { return previous_; }
  const Vec2& getStartLocation() const { return start_; }
  Vec2 getDelta() const { return location_ - previous_; }

  // Moves the finger (used by the dispatcher).
  void moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
  }
  bool init(int id, const Vec2& location) {
    id_ = id;
    start_ = previous_ = location_ = location;
    return true;
  }

 private:
  int id_ = 0;
  Vec2 start_, previous_, location_;
};

}  // namespace engine

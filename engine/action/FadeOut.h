// Fades a node out to full transparency.
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration) { return makeRef<FadeOut>(duration); }
  bool init(float duration) { return FadeTo::init(duration, 0); }
};

}  // namespace engine

// Fades a node in to full opacity.
#pragma once

#include "engine/action/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration) { return makeRef<FadeIn>(duration); }
  bool init(float duration) { return FadeTo::init(duration, 255); }
};

}  // namespace engine

// The layer of a screen, or of a part laid out against the whole screen (the header, the footer,
// the door, a story): it knows the visible area (its size and its bottom-left corner in the
// design's coordinates) and the design's size, read when the layer is made and again whenever
// the screen changes shape, so that what it lays out later stands where the screen now is.
//
//   class ShopScene : public ScreenLayer {
//     bool init() override {
//       if (!ScreenLayer::init()) return false;
//       ... visibleOrigin.x + visibleSize.width / 2 ...
//     }
//   };
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

class ScreenLayer : public engine::Layer {
 public:
  bool init() override;
  // Reads the visible area again after the screen changed shape.
  void onScreenChanged() override;

 protected:
  engine::Size visibleSize;
  engine::Size winSize;  // the design's size
  engine::Vec2 visibleOrigin;
};

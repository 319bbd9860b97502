/*
 * Reads the visible area and the design's size into the layer's fields, at init and after
 * reshaping.
 */
#include "scenes/common/ScreenLayer.h"

#include "engine/runtime/Director.h"

bool ScreenLayer::init() {
  if (!engine::Layer::init()) return false;
  // Qualified, so a subclass's override does not run before that subclass has finished its own
  // init.
  ScreenLayer::onScreenChanged();
  return true;
}

void ScreenLayer::onScreenChanged() { engine::Director::getInstance()->getScreenArea(visibleSize, winSize, visibleOrigin); }

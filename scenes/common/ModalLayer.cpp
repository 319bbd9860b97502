/*
 * Makes a dimming layer whose two listeners answer true to whatever touch or wheel turn reaches
 * them. They are registered by scene-graph priority, so nodes drawn above the layer are asked
 * first and a window's own buttons keep working.
 */
#include "scenes/common/ModalLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventListenerWheel.h"

ModalLayer* ModalLayer::create() { return engine::makeRef<ModalLayer>(); }

bool ModalLayer::init() {
  if (!engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 90))) return false;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // The wheel does not scroll the lists under a window either.
  auto* wheel = engine::EventListenerWheel::create();
  wheel->onScroll = [](const engine::Vec2&, float) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);
  return true;
}

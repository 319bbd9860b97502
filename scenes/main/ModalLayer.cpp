/*
 * Dims what lies below with black at alpha 90 of 255 and claims each touch its listener gets,
 * swallowing it so that nodes underneath do not react.
 */
#include "scenes/main/ModalLayer.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"

ModalLayer* ModalLayer::create() { return engine::makeRef<ModalLayer>(); }

bool ModalLayer::init() {
  if (!engine::ColorLayer::initWithColor(engine::Color4B(0, 0, 0, 90))) return false;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

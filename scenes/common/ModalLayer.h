// The translucent black overlay laid under every window of the game. It covers the screen and
// claims and swallows every touch and wheel turn that reaches it, so that only the nodes drawn
// above it (the window built on it) react while it is up.
//
//   auto* modal = ModalLayer::create();
//   modal->addChild(frame);          // the window's frame, texts and menus
//   scene->addChild(modal, 193, 193);
//   ...
//   scene->removeChildByTag(193);    // the window's close action
#pragma once

#include "engine/scene/ColorLayer.h"

class ModalLayer : public engine::ColorLayer {
 public:
  static ModalLayer* create();
  bool init() override;
};

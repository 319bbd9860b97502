// The tap-or-scroll rule of a scrolling page's buttons, and the buttons that follow it.
#include "scenes/common/PageButtons.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Button.h"
#include "engine/scene/ScrollView.h"

#include <cmath>

engine::Button* PageButtons::create(const std::string& frame, std::function<void(engine::Button*)> tapped) {
  auto* button = engine::Button::create(frame);
  button->setTouchEnabled(true);
  button->setSwallowTouches(false);  // a drag that starts on the button still scrolls the page
  // The handler holds this object and the button by bare pointer. A touch-down overwrites the one
  // stored position, so the group judges by its latest touch.
  button->addTouchEventListener([this, button, tapped = std::move(tapped)](engine::Ref*,
                                                                           engine::Button::TouchEventType type) {
    if (type == engine::Button::TouchEventType::BEGAN) touchDown();
    else if (type == engine::Button::TouchEventType::ENDED && isTap()) tapped(button);
  });
  return button;
}

void PageButtons::noteTouchDownsOn(engine::Node* layer) {
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
    touchDown();
    // Refusing the touch leaves it to the menu or page beneath.
    return false;
  };
  layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

void PageButtons::touchDown() { touchStartY_ = pageY(); }

// Only the two end positions count: from 120 to 116 is a move of 4 and a tap, to 115 is 5 and a
// scroll. A page dragged away and back to its start also passes as a tap.
bool PageButtons::isTap() const { return std::fabs(touchStartY_ - pageY()) < TAP_SLOP; }

// With no page both readings are 0, so isTap is true.
float PageButtons::pageY() const {
  auto* page = screen_->getChildByTag<engine::ScrollView>(pageTag_);
  return page ? page->getInnerContainerPosition().y : 0;
}

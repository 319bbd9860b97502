// Menus: touch handling for their items.
#include "engine/scene/Menu.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/MenuItem.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
  auto* menu = new Menu();
  // A failed init gives back the reference held since new; on success autorelease takes it over,
  // so the caller must add the menu to a parent or retain it.
  if (!menu->initWithArray(items)) {
    menu->release();
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  // Menus fade and tint with their items.
  cascadeOpacity_ = true;
  cascadeColor_ = true;
  int z = 0;
  // Null entries use up no z value: {A, null, B} gives A 0 and B 1. Later items lie higher and win
  // a touch where they overlap.
  for (MenuItem* item : items)
    if (item) addChild(item, z++);
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
  listener_->onTouchCancelled = [this](Touch*, Event*) { touchCancelled(); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  return true;
}

void Menu::setSwallowTouches(bool swallow) { listener_->setSwallowTouches(swallow); }
bool Menu::isSwallowTouches() const { return listener_->isSwallowTouches(); }

// Only direct children are tested, so items nested in another item, such as a toggle's states, are
// reached through their parent.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
  const Vec2 p = touch->getLocation();
  const auto& children = getChildren();
  // Top-most first.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    if (item->containsWorldPoint(p) && item->isWorldPointInsideClipping(p)) return item;
  }
  return nullptr;
}

// Returning false leaves the touch to other listeners. While one finger is tracked a second one is
// refused, so there is a single selected item at a time.
bool Menu::touchBegan(Touch* touch) {
  if (!enabled_ || tracking_ || !isVisible()) return false;
  MenuItem* item = itemForTouch(touch);
  if (!item) return false;
  tracking_ = true;
  selectedItem_ = item;
  item->selected();
  return true;
}

// Sliding from A to B releases A and presses B. Sliding off all items leaves the selection null
// but tracking on, so the finger can come back and press again.
void Menu::touchMoved(Touch* touch) {
  if (!tracking_) return;
  MenuItem* item = itemForTouch(touch);
  if (item == selectedItem_.get()) return;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = item;
  if (item) item->selected();
}

void Menu::touchEnded(Touch* touch) {
  if (!tracking_) return;
  tracking_ = false;
  // Activation needs the finger to lift on the item still selected. If it lifts on nothing, both
  // sides are null and nothing runs.
  RefPtr<MenuItem> item = itemForTouch(touch) == selectedItem_.get() ? selectedItem_ : RefPtr<MenuItem>();
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = nullptr;
  // Runs last, with the menu's state already reset, because the call-back may remove items or open
  // another screen. The local RefPtr keeps the item alive until then.
  if (item) item->activate();
}

void Menu::touchCancelled() {
  tracking_ = false;
  if (selectedItem_) selectedItem_->unselected();
  selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
  // An item removed in mid-touch must not be activated later: with tracking off, the remaining
  // move and end events of that touch are ignored.
  if (child == selectedItem_.get()) {
    selectedItem_ = nullptr;
    tracking_ = false;
  }
  Layer::removeChild(child, cleanup);
}

}  // namespace engine

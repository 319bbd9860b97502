// Push buttons with touch phases.
#include "engine/scene/Button.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// The picture of a state; a missing one is a placeholder (logged by the cache).
Sprite* picture(const std::string& name, Button::TextureType type) {
  return type == Button::TextureType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}
// A pressed or disabled picture that is not named or missing is left out, so the normal one
// shows instead.
Sprite* optionalPicture(const std::string& name, Button::TextureType type) {
  if (name.empty()) return nullptr;
  Sprite* s = picture(name, type);
  return s->isPlaceholder() ? nullptr : s;
}
}  // namespace

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage, TextureType type) {
  return makeRef<Button>(normalImage, selectedImage, disabledImage, type);
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disabledImage,
                  TextureType type) {
  normal_ = picture(normalImage, type);
  pressed_ = optionalPicture(selectedImage, type);
  disabled_ = optionalPicture(disabledImage, type);
  anchor_ = Vec2(0.5f, 0.5f);
  // The normal picture alone sets the button's size; the other two are placed at its middle
  // whatever their own size.
  setContentSize(normal_->getContentSize());
  for (Sprite* s : {normal_, pressed_, disabled_}) {
    if (!s) continue;
    s->setPosition(Vec2(contentSize_.width / 2, contentSize_.height / 2));
    addChild(s, 0);
  }
  showImages();
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // The four callbacks hold a bare pointer to this button, so the listener must not call them
  // after the button is destroyed.
  listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
  listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
  listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t, false); };
  listener_->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t, true); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
  return true;
}

void Button::setSwallowTouches(bool swallow) {
  if (listener_) listener_->setSwallowTouches(swallow);
}

bool Button::isSwallowTouches() const { return listener_ && listener_->isSwallowTouches(); }

void Button::setEnabled(bool enabled) {
  enabled_ = enabled;
  // tracking_ is left alone, so a touch already in progress still reaches touchEnded, which
  // reports CANCELED because enabled_ is false by then. setHighlighted returns early when the
  // state does not change, hence the separate showImages call below.
  if (!enabled) setHighlighted(false);
  showImages();
}

bool Button::hit(const Vec2& worldPoint) const {
  return containsWorldPoint(worldPoint) && isWorldPointInsideClipping(worldPoint);
}

void Button::setHighlighted(bool highlighted) {
  if (highlighted == highlighted_) return;
  highlighted_ = highlighted;
  showImages();
}

// Picks one picture from the enabled and highlighted flags and hides the others. A state whose
// picture is null falls through to normal_, so a disabled button without a disabled picture looks
// like an idle one.
void Button::showImages() {
  Sprite* shown = normal_;
  if (!enabled_ && disabled_) shown = disabled_;
  else if (enabled_ && highlighted_ && pressed_) shown = pressed_;
  for (Sprite* s : {normal_, pressed_, disabled_})
    if (s) s->setVisible(s == shown);
  // The scale is written on each call, so releasing the button restores 1.0 by the same line that
  // shrank it.
  normal_->setScale(highlighted_ && !pressed_ ? zoomScale_ : 1.0f);
}

void Button::report(TouchEventType type) {
  if (!touchCallback_) return;
  // The callback may drop the last outside reference to this button, or install another callback.
  // The reference keeps the object alive until the call returns, and the local copy keeps the
  // running function from being destroyed under itself.
  RefPtr<Button> keep(this);
  auto callback = touchCallback_;
  callback(this, type);
}

bool Button::touchBegan(Touch* touch) {
  // tracking_ admits one touch at a time: a second finger is refused until touchEnded clears the
  // flag.
  if (!enabled_ || !touchEnabled_ || tracking_ || !hit(touch->getLocation())) return false;
  tracking_ = true;
  setHighlighted(true);
  report(TouchEventType::BEGAN);
  return true;
}

void Button::touchMoved(Touch* touch) {
  if (!tracking_) return;
  // Sliding off the button removes the highlight and sliding back restores it, while MOVED is
  // reported in both cases.
  setHighlighted(enabled_ && hit(touch->getLocation()));
  report(TouchEventType::MOVED);
}

void Button::touchEnded(Touch* touch, bool cancelled) {
  if (!tracking_) return;
  // Cleared before any callback runs, so a handler finds the button ready for a new touch. The
  // reference taken next has to outlast report(), since clickCallback_ is read after the ENDED
  // handler returns.
  tracking_ = false;
  RefPtr<Button> keep(this);
  const bool inside = !cancelled && enabled_ && hit(touch->getLocation());
  setHighlighted(false);
  if (!inside) {
    report(TouchEventType::CANCELED);
    return;
  }
  report(TouchEventType::ENDED);
  // Read after ENDED was reported, so a click callback replaced or cleared by that handler takes
  // effect for this same touch.
  if (clickCallback_) {
    auto callback = clickCallback_;
    callback(this);
  }
}

}  // namespace engine

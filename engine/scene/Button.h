// A push button widget: a picture (image file or atlas frame) for the normal state, and
// optionally for the pressed and disabled states (without a pressed picture it shrinks a little
// while pressed). It reports every phase of a touch that starts on it: BEGAN, MOVED, ENDED when
// the finger lifts on it, CANCELED when it lifts elsewhere or the touch is cancelled.
//
// A missing normal picture (one log line from the cache) makes a button of zero size that draws
// nothing and gets no touches; a missing pressed or disabled picture is left out.
//
// By default it swallows its touches; with setSwallowTouches(false) whatever is under it (a
// scroll view) sees them as well. A disabled button, or one with touch turned off, receives none.
#pragma once

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace engine {

class EventListenerTouchOneByOne;
class Sprite;
class Touch;

class Button : public Node {
 public:
  enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
  enum class TextureType { LOCAL, PLIST };  // image file, atlas frame
  using TouchCallback = std::function<void(Ref*, TouchEventType)>;
  using ClickCallback = std::function<void(Ref*)>;

  static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                        const std::string& disabledImage = "", TextureType type = TextureType::LOCAL);
  bool init(const std::string& normalImage, const std::string& selectedImage, const std::string& disabledImage,
            TextureType type);

  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  // Called after ENDED.
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const;
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
  bool isTouchEnabled() const { return touchEnabled_; }
  bool isHighlighted() const { return highlighted_; }
  // Scale while pressed when there is no pressed picture (default 0.95).
  void setZoomScale(float scale) { zoomScale_ = scale; }

  Sprite* getNormalImage() const { return normal_; }

 private:
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch, bool cancelled);
  bool hit(const Vec2& worldPoint) const;
  void setHighlighted(bool highlighted);
  void showImages();
  void report(TouchEventType type);

  Sprite* normal_ = nullptr;
  Sprite* pressed_ = nullptr;
  Sprite* disabled_ = nullptr;
  EventListenerTouchOneByOne* listener_ = nullptr;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  bool enabled_ = true;
  bool touchEnabled_ = true;
  bool highlighted_ = false;
  bool tracking_ = false;
  float zoomScale_ = 0.95f;
};

}  // namespace engine

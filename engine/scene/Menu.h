// A layer that hands touches to its menu items. It sits at the origin by default. A touch that
// goes down on an enabled, visible item is claimed (and swallowed); the item shows its pressed
// state while the finger stays on it, and is activated when the finger lifts on it. Touches
// elsewhere pass on to whatever is below. With setSwallowTouches(false) a touch on an item is
// also seen by what lies below, so a scroll view under a list of items still scrolls when the
// finger starts on one of them (the item's call-back can then tell a tap from a scroll).
#pragma once

#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

#include <vector>

namespace engine {

class MenuItem;
class Touch;

class Menu : public Layer {
 public:
  static Menu* create() { return createWithArray({}); }
  template <class... Items>
  static Menu* create(MenuItem* first, Items... rest) {
    return createWithArray(std::vector<MenuItem*>{first, rest...});
  }
  static Menu* createWithArray(const std::vector<MenuItem*>& items);
  bool initWithArray(const std::vector<MenuItem*>& items);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Whether a touch the menu claims is hidden from the listeners below (true by default).
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const;
  // The item a touch is on now (null when none).
  MenuItem* getSelectedItem() const { return selectedItem_.get(); }

  void removeChild(Node* child, bool cleanup = true) override;

 private:
  MenuItem* itemForTouch(const Touch* touch) const;
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch);
  void touchCancelled();

  RefPtr<EventListenerTouchOneByOne> listener_;
  bool enabled_ = true;
  bool tracking_ = false;
  RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine

// Menu items that switch between states.
#include "engine/scene/MenuItemToggle.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithList(Callback callback, const std::vector<MenuItem*>& items) {
  auto* item = new MenuItemToggle();
  if (!item->initWithList(std::move(callback), items)) {
    item->release();
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemToggle::initWithList(Callback callback, const std::vector<MenuItem*>& items) {
  if (!initWithCallback(std::move(callback))) return false;
  for (MenuItem* sub : items)
    if (sub) addSubItem(sub);
  setSelectedIndex(0);
  return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
  if (!item) return;
  items_.push_back(item);
  addChild(item, 0);
  // Selecting the current index again hides the newcomer, or shows it if it is the first, and
  // centres it.
  setSelectedIndex(index_);
}

// Does not run the call-back. The toggle takes the size of the shown state, so its touch area
// changes with it, and all states are centred in that size.
void MenuItemToggle::setSelectedIndex(std::size_t index) {
  if (items_.empty()) return;
  if (index >= items_.size()) {
    log("engine: toggle state %zu out of %zu; kept %zu", index, items_.size(), index_);
    // An index out of range keeps the current state: with two states, asking for 5 while 1 is
    // shown stays at 1.
    index = index_ < items_.size() ? index_ : 0;
  }
  index_ = index;
  MenuItem* shown = items_[index];
  setContentSize(shown->getContentSize());
  for (MenuItem* sub : items_) {
    sub->setVisible(sub == shown);
    sub->setPosition(Vec2(contentSize_.width / 2, contentSize_.height / 2));
  }
}

void MenuItemToggle::activate() {
  if (!isEnabled()) return;
  RefPtr<MenuItemToggle> keep(this);
  // Wraps round after the last state: with three, index 2 goes to (2 + 1) % 3 = 0. It moves before
  // the call-back, which therefore reads the new index.
  if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
  MenuItem::activate();
}

// The press is passed on to the shown state only. Menu releases an item before activating it, so
// the same state gets its unselected before the index moves.
void MenuItemToggle::selected() {
  MenuItem::selected();
  if (MenuItem* sub = getSelectedItem()) sub->selected();
}

void MenuItemToggle::unselected() {
  MenuItem::unselected();
  if (MenuItem* sub = getSelectedItem()) sub->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  // Hidden states are switched too, so each already looks right when its turn comes.
  for (MenuItem* sub : items_) sub->setEnabled(enabled);
}

}  // namespace engine

// A menu item that switches between sub-items (its states, e.g. "on" and "off"). Activating it
// shows the next state and then runs the call-back, which reads getSelectedIndex().
#pragma once

#include "engine/scene/MenuItem.h"

#include <vector>

namespace engine {

class MenuItemToggle : public MenuItem {
 public:
  template <class... Items>
  static MenuItemToggle* createWithCallback(Callback callback, MenuItem* first, Items... rest) {
    return createWithList(std::move(callback), std::vector<MenuItem*>{first, rest...});
  }
  static MenuItemToggle* createWithList(Callback callback, const std::vector<MenuItem*>& items);
  bool initWithList(Callback callback, const std::vector<MenuItem*>& items);

  void addSubItem(MenuItem* item);
  const std::vector<MenuItem*>& getSubItems() const { return items_; }
  void setSelectedIndex(std::size_t index);
  std::size_t getSelectedIndex() const { return index_; }
  MenuItem* getSelectedItem() const { return items_.empty() ? nullptr : items_[index_]; }

  void activate() override;
  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  std::vector<MenuItem*> items_;  // children of this node
  std::size_t index_ = 0;
};

}  // namespace engine

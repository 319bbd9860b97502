// Menu items shown by a label.
#include "engine/scene/MenuItemLabel.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
  auto* item = new MenuItemLabel();
  if (!item->initWithLabel(label, std::move(callback))) {
    item->release();
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
  if (!label) {
    log("engine: a label menu item needs a label");
    return false;
  }
  if (!initWithCallback(std::move(callback))) return false;
  label_ = label;
  // Asking a Label for its size rasterises it if needed, so the item gets the real text size as
  // its touch area.
  setContentSize(label->getContentSize());
  // With anchor and position at zero the label exactly covers the item's box.
  label->setAnchorPoint(Vec2());
  label->setPosition(Vec2());
  addChild(label, 0);
  originalScale_ = getScaleX();
  return true;
}

void MenuItemLabel::selected() {
  if (!isEnabled()) return;
  // The scale is saved only on the first press. Saving it again while pressed would take 1.1 as
  // the base and grow the item to 1.21.
  if (!isSelected()) originalScale_ = getScaleX();
  MenuItem::selected();
  setScale(originalScale_ * 1.1f);
}

void MenuItemLabel::unselected() {
  if (!isSelected()) return;
  MenuItem::unselected();
  setScale(originalScale_);
}

void MenuItemLabel::setEnabled(bool enabled) {
  // Without this check a second disable would save the gray as the enabled colour, and enabling
  // would never bring the original back.
  if (enabled == isEnabled()) return;
  if (!enabled) {
    enabledColor_ = label_->getColor();
    label_->setColor(disabledColor_);
  } else {
    label_->setColor(enabledColor_);
  }
  MenuItem::setEnabled(enabled);
}

}  // namespace engine

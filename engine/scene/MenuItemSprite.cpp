// Menu items shown by picture nodes.
#include "engine/scene/MenuItemSprite.h"

#include "engine/base/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  auto* item = new MenuItemSprite();
  if (!item->initWithNormalSprite(normal, selected, disabled, std::move(callback))) {
    item->release();
    return nullptr;
  }
  item->autorelease();
  return item;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!initWithCallback(std::move(callback))) return false;
  if (!normal) {
    // Nothing to show: an item of no size that takes no touch, rather than none at all.
    log("engine: a menu item without a normal picture is empty");
    normal = Node::create();
  }
  // The normal picture goes first because it sets the content size on which the other two are
  // centred.
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// Uses the current content size, so it must run again whenever that changes. In a 100x40 item the
// picture's centre goes to (50, 20).
void MenuItemSprite::place(Node* image) {
  image->setAnchorPoint(Vec2(0.5f, 0.5f));
  image->setPosition(Vec2(contentSize_.width / 2, contentSize_.height / 2));
}

void MenuItemSprite::swapImage(Node*& slot, Node* image) {
  if (image == slot) return;
  Node* old = slot;
  // The slot is updated before the check below, so the old picture is compared with what the three
  // states show after the change.
  slot = image;
  // One picture may serve several states; it leaves only when no state shows it any more.
  if (old && old != normal_ && old != selected_ && old != disabled_) removeChild(old, true);
  if (image) {
    // A picture serving two states is already a child when its second slot is filled, and must not
    // be added twice.
    if (image->getParent() != this) addChild(image, 0);
    place(image);
  }
}

void MenuItemSprite::setNormalImage(Node* image) {
  if (image == normal_) return;
  // The size is set before swapImage, which centres the new picture by it. Passing null keeps the
  // previous size.
  if (image) setContentSize(image->getContentSize());
  swapImage(normal_, image);
  // The pictures of the other states were centred for the old size and have to follow the new one.
  for (Node* other : {selected_, disabled_})
    if (other) place(other);
  showImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  swapImage(selected_, image);
  showImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  swapImage(disabled_, image);
  showImages();
}

// Disabled wins over pressed, and a state without its own picture falls back to the normal one.
// Every change of picture or state ends here.
void MenuItemSprite::showImages() {
  Node* shown = normal_;
  if (!isEnabled()) {
    if (disabled_) shown = disabled_;
  } else if (isSelected() && selected_) {
    shown = selected_;
  }
  for (Node* image : {normal_, selected_, disabled_})
    if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  showImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  showImages();
}

// The flag has to change first, as showImages reads it back through isEnabled.
void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showImages();
}

}  // namespace engine

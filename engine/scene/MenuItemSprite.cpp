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
  if (!normal) {
    log("engine: a menu item needs a normal picture");
    return false;
  }
  if (!initWithCallback(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

void MenuItemSprite::place(Node* image) {
  image->setAnchorPoint(Vec2(0.5f, 0.5f));
  image->setPosition(Vec2(contentSize_.width / 2, contentSize_.height / 2));
}

void MenuItemSprite::setNormalImage(Node* image) {
  if (image == normal_) return;
  if (normal_) removeChild(normal_, true);
  normal_ = image;
  if (image) {
    setContentSize(image->getContentSize());
    addChild(image, 0);
    place(image);
    if (selected_) place(selected_);
    if (disabled_) place(disabled_);
  }
  showImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  if (image == selected_) return;
  if (selected_) removeChild(selected_, true);
  selected_ = image;
  if (image) {
    addChild(image, 0);
    place(image);
  }
  showImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  if (image == disabled_) return;
  if (disabled_) removeChild(disabled_, true);
  disabled_ = image;
  if (image) {
    addChild(image, 0);
    place(image);
  }
  showImages();
}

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

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  showImages();
}

}  // namespace engine

// A menu item shown by picture nodes: the normal one, the one shown while pressed and,
// optionally, the one shown while disabled (otherwise a disabled item shows its normal picture).
// The pictures are centred on the item, whose size is the normal picture's, so a pressed picture
// scaled to 0.95 shrinks about the centre. A common pressed picture is the normal one tinted gray
// and scaled: make a second sprite of the same frame with setColor(Color3B::GRAY), setScale(0.95).
// One sprite may also serve as both the normal and the pressed picture.
//
//   Sprite* normal = Sprite::createWithSpriteFrameName("batsu.png");
//   Sprite* pressed = Sprite::createWithSpriteFrameName("batsu.png");
//   pressed->setColor(Color3B::GRAY);
//   pressed->setScale(0.95f);
//   auto* close = MenuItemSprite::create(normal, pressed, [](Ref*) { /* ... */ });
//   close->setPosition(490, 660);
//   window->addChild(Menu::create(close));   // a menu sits at the origin
//
// A missing picture is a placeholder sprite (see Sprite), so the item exists, has the
// placeholder's size (zero) and can be found and laid out.
#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
  bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selected_; }
  Node* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void place(Node* image);
  // Puts `image` in `slot`, removing the one it replaces unless another state still shows it.
  void swapImage(Node*& slot, Node* image);
  void showImages();

  Node* normal_ = nullptr;
  Node* selected_ = nullptr;
  Node* disabled_ = nullptr;
};

}  // namespace engine

// A menu item shown by a label (or any node): grows a little while pressed and turns gray while
// disabled.
#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
 public:
  static MenuItemLabel* create(Node* label, Callback callback = nullptr);
  bool initWithLabel(Node* label, Callback callback);

  Node* getLabel() const { return label_; }
  void setDisabledColor(const Color3B& color) { disabledColor_ = color; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  Node* label_ = nullptr;
  Color3B disabledColor_{126, 126, 126};
  Color3B enabledColor_ = Color3B::WHITE;
  float originalScale_ = 1;
};

}  // namespace engine

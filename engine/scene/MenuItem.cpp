// Menu items: the base, picture items, label items and toggles.
#include "engine/scene/MenuItem.h"

namespace engine {

bool MenuItem::init() { return initWithCallback(nullptr); }

bool MenuItem::initWithCallback(Callback callback) {
  anchor_ = Vec2(0.5f, 0.5f);
  callback_ = std::move(callback);
  return true;
}

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The call-back may remove this item (or its whole screen): keep both alive through it.
  RefPtr<MenuItem> keep(this);
  auto callback = callback_;
  callback(this);
}

}  // namespace engine

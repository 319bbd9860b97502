// Turns a drawing function of a canvas into a recipe drawer of a given size.
#pragma once

#include "tools/bake/Canvas.h"
#include "tools/bake/Registry.h"

#include <utility>

namespace bake::ui {

template <class F>
Drawer sized(int width, int height, F&& paint) {
  return [width, height, paint = std::forward<F>(paint)]() {
    Canvas c(width, height);
    paint(c);
    return c.toImage();
  };
}

}  // namespace bake::ui

// The gallery's pages, one builder each; every builder answers a layer covering the design area.
#pragma once

namespace engine {
class Layer;
}

namespace gallery {

struct GalleryPages {
  static engine::Layer* spritesAndActions();
  static engine::Layer* nineSlice();
  static engine::Layer* labels();
  static engine::Layer* menus();
  static engine::Layer* buttons();
  static engine::Layer* scrollList();
  static engine::Layer* ripple();
  static engine::Layer* progress();
  static engine::Layer* window();
  static engine::Layer* touchTest();
  // What the screens rely on: an anchored page inside a scroll view, a price turning red and
  // back, a missing picture.
  static engine::Layer* screenRules();
};

}  // namespace gallery

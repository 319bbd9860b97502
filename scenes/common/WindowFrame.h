// The pieces every window of the game is made of: the nine-slice frame of "window_waku.png" at
// any size, buttons whose pressed look is their picture tinted gray and scaled to 0.95, each in
// a menu of its own, the close button 20 points inside the frame's top-right corner, and the
// black texts. A window is built on a ModalLayer that its screen adds at its tag.
//
//   engine::Node* frame = nullptr;
//   ModalLayer* overlay = WindowFrame::openWindow(scene, 193, {visibleOrigin, visibleSize},
//                                                 engine::Size(530, 430), 20, &frame);
//   overlay->addChild(WindowFrame::text("…", 26));
//   WindowFrame::addCloseButton(overlay, frame, [scene](engine::Ref*) { scene->removeChildByTag(193); });
#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/MenuItem.h"

#include <string>

namespace engine {
class Label;
class MenuItemSprite;
class Node;
}  // namespace engine

class ModalLayer;

class WindowFrame {
 public:
  // A new window on `screen`: its overlay (returned), added at `tag` as tag and z-order, and on
  // the overlay the frame of `size` (put in `frame`), centred across `visibleArea` (the screen's
  // visible area) with its centre `raise` points above the area's centre.
  static ModalLayer* openWindow(engine::Node* screen, int tag, engine::Rect visibleArea, engine::Size size, float raise,
                                engine::Node** frame);
  // The frame of `size` centred on `centre`, added to `parent`.
  static engine::Node* addFrame(engine::Node* parent, engine::Size size, engine::Vec2 centre);
  // A button of an atlas picture, pressed: the same tinted gray and scaled to 0.95.
  static engine::MenuItemSprite* button(const std::string& frame, engine::MenuItem::Callback callback);
  // The same button in a menu of its own at the origin of `parent`, anchored and placed.
  static engine::MenuItemSprite* addButton(engine::Node* parent, const std::string& frame, engine::Vec2 anchor,
                                           engine::Vec2 position, engine::MenuItem::Callback callback);
  // The same as the window's default button: Enter presses it (engine::KeyTap), as a tap would.
  // Each window has one: its OK, the answer of a question that changes nothing, or its close
  // button, so that Enter never spends or ends anything.
  static engine::MenuItemSprite* addDefaultButton(engine::Node* parent, const std::string& frame, engine::Vec2 anchor,
                                                  engine::Vec2 position, engine::MenuItem::Callback callback);
  // "batsu.png" centred 20 points inside the top-right corner of `frame`, named "CloseBtn"; the
  // window's default button.
  static engine::MenuItemSprite* addCloseButton(engine::Node* parent, engine::Node* frame,
                                                engine::MenuItem::Callback callback);
  // A text of the game's font, black.
  static engine::Label* text(const std::string& text, float size, float wrapWidth = 0,
                             engine::TextAlign align = engine::TextAlign::Left);

  // A window's title of `size` points centred 40 points below the frame's top, and the divider
  // "border.png" `gap` points under it. Returns the height just below the divider.
  static float addHeading(engine::Node* parent, engine::Node* frame, const std::string& title, float size, float gap);
  // One row of a window of figures: `caption` at the left, `margin` inside the frame, its top at
  // `top`, and `value` at the right on the caption's middle line, kept clear of the caption
  // (keepClearOf). Returns the value.
  static engine::Label* addRow(engine::Node* parent, engine::Node* frame, const std::string& caption,
                               const std::string& value, float top, float margin, float captionSize,
                               float valueSize);

  // An amount anchored at its right end beside its caption, on the caption's right: drawn
  // smaller, whatever its number of digits and at every change of its text, so that it keeps
  // AMOUNT_GAP points clear of the caption (Label::setFitWidth).
  static constexpr float AMOUNT_GAP = 20;
  static void keepClearOf(engine::Label* amount, const engine::Node* caption);

  // The answer to a purchase the player cannot afford: the error sound, the price turned red,
  // two jumps in place of 10 points in 0.5 s, then black again. Nothing else changes.
  static void refusePrice(engine::Label* price);

  // Edges of a frame in its parent's space.
  static float left(const engine::Node* frame);
  static float right(const engine::Node* frame);
  static float top(const engine::Node* frame);
  static float bottom(const engine::Node* frame);
};

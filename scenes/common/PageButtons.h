// The tap-or-scroll rule of the buttons on a scrolling page (the shop's list, the records'
// medals, share buttons and episode titles): a drag that starts on a button scrolls the page
// under it, and the button acts only when the page moved less than TAP_SLOP points between the
// finger going down and coming up. One PageButtons serves a group of buttons: it notes where the
// page stood at the last touch-down on any of them and judges the touch-up that follows.
//
//   PageButtons medalButtons{this, SCROLL_TAG};   // a member of the screen holding the page
//   auto* button = medalButtons.create("medal_button.png", [this](engine::Button*) { open(); });
//   layer->addChild(button);                       // on the page
//
// The items of a menu on the page ask at their call-back instead:
//
//   pageButtons.noteTouchDownsOn(layer);
//   auto* item = engine::MenuItemLabel::create(title, [this](engine::Ref*) {
//     if (pageButtons.isTap()) play();
//   });
//
// It must outlive the buttons and listeners it made: keep it in the screen they are on.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class Node;
}  // namespace engine

class PageButtons {
 public:
  // A finger that moved the page by this much or more between touch-down and touch-up was
  // scrolling it, not choosing the button under it.
  static constexpr float TAP_SLOP = 5;

  // The page is the scroll view at `pageTag` of `screen` (looked up when a touch comes).
  PageButtons(const engine::Node* screen, int pageTag) : screen_(screen), pageTag_(pageTag) {}

  // A button of the atlas picture `frame` that lets its touches through to the page: at its
  // touch-down it notes where the page stands, and at a touch-up inside it that did not scroll
  // the page it calls `tapped`. Name, place and add it as any button.
  engine::Button* create(const std::string& frame, std::function<void(engine::Button*)> tapped);
  // A listener on `layer` that notes where the page stands at every touch-down reaching the
  // layer, claiming none.
  void noteTouchDownsOn(engine::Node* layer);
  // Notes where the page stands now.
  void touchDown();
  // Whether the page moved less than TAP_SLOP since the last touch-down noted.
  bool isTap() const;

 private:
  // The y of the page's container (0 without a page).
  float pageY() const;

  const engine::Node* screen_;
  int pageTag_;
  float touchStartY_ = 0;
};

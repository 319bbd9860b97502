// Shared set-up for the shop's screen tests: the screen fixture plus ways to reach the page, its
// list buttons and the open window, and to put the game state where a case needs it.
//
//   class ShopOfficeTest : public ShopTest {};
//   TEST_F(ShopOfficeTest, Something) {
//     loadSave("office-quiet.plist");
//     openShop();
//     tapOnPage(ShopScene::OFFICE_BUTTON_TAG - 1);
//     EXPECT_EQ(picture(named(window(), "UnlockBtn")), "btn_build_0.png");
//   }
#pragma once

#include "scenes/shop/ShopScene.h"
#include "tests/support/ScreenTest.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class ScrollView;
}  // namespace engine

class ShopTest : public screen_test::ScreenTest {
 protected:
  // Builds a new shop as the running screen (replacing what runs).
  void openShop();
  ShopScene* shop() const { return screen<ShopScene>(); }
  engine::ScrollView* scroll() const;
  // The page inside the scroll view.
  engine::Node* page() const;
  // The open window (tag 193); null when none.
  engine::Node* window() const;
  // The node of the page at `tag`; with several at that tag, the `nth` of them in order.
  engine::Node* onPage(int tag, int nth = 0) const;
  // The cell button of office level cell + 1 of debtor `area`.
  engine::Node* cell(int area, int cell) const { return onPage(ShopScene::AREA_CELL_TAG, area * 4 + cell); }
  // The small stamps on the page.
  std::vector<engine::Node*> stamps() const;
  // Whether a small stamp has its top-left corner on that of `button`.
  bool stamped(engine::Node* button) const;

  // Scrolls the page (no touch) so that `node` is in the middle of the view, then taps it.
  void tapOnPage(engine::Node* node);
  void tapOnPage(int tag, int nth = 0) { tapOnPage(onPage(tag, nth)); }
  // Taps the first node of that name in the open window.
  void tapInWindow(const std::string& name);

  // The first node named `name` below `root`, depth first; null when none.
  static engine::Node* named(engine::Node* root, const std::string& name);
  // The first label below `root` whose text is `text`, or that contains it with `part`.
  static engine::Label* labelWith(engine::Node* root, const std::string& text, bool part = false);
  // The picture a sprite shows, or the normal picture of a button; empty for anything else.
  static std::string picture(engine::Node* node);
  // Whether `root` holds a sprite (not a button's picture) showing `frame`.
  static bool holdsPicture(engine::Node* root, const std::string& frame);
  // Whether a button (menu item or list button) reacts.
  static bool enabled(engine::Node* node);

  // The game state a case starts from.
  void setTotalTaps(std::uint64_t taps);
  void unlockArea(int area, int loans);
  // The episode a story player on the shop plays: the one whose remaining lines it holds.
  bool playsEpisode(int index) const;
};

// One of the three screens the footer switches between (the office, the shop, the records). Each
// opens with the same frame: the back key listening for the exit window, the screen's name
// reported to the host, its background picture (the shop and the records), the header bar and
// the footer with its own button marked.
//
//   bool ShopScene::init() {
//     if (!ScreenLayer::init()) return false;
//     showFrame("ShopScene", "main_bg/shop_bg.jpg", BACKGROUND_TAG);
//     ...
//   }
//   void ShopScene::showFooterBtn() { footerLayer = UILayer::addTo(this, &UILayer::showShopBtn); }
#pragma once

#include "scenes/common/ScreenLayer.h"

class HeaderLayer;
class UILayer;

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

class MainScreen : public ScreenLayer {
 public:
  // The footer with this screen's button marked as the current screen, at tag 178.
  virtual void showFooterBtn() = 0;
  // The exit confirmation window (tag 204), opened by the back key.
  void showCloseAdWindow();

  HeaderLayer* getHeaderLayer() const { return headerLayer; }
  UILayer* getFooterLayer() const { return footerLayer; }

 protected:
  // The frame, in this order: the back key, the report of `name`, the picture `background` at
  // `backgroundTag` (none when null), the header and the footer.
  void showFrame(const char* name, const char* background = nullptr, int backgroundTag = 0);
  // A scrolling page (the shop's, the records'): a new page `height` tall, as wide as the screen
  // reaches, anchored at its top centre, to be filled...
  engine::Node* newPage(float height) const;
  // ... then the scroll view holding it at `contentTag`, added at `scrollTag`: from the top of
  // the screen down to the footer however tall the screen is, showing the page's top.
  engine::ScrollView* addScrollingPage(engine::Node* page, int scrollTag, int contentTag);

  HeaderLayer* headerLayer = nullptr;
  UILayer* footerLayer = nullptr;
};

// The prices of the shop's build and upgrade windows fit their windows at any amount up to
// 2^64 - 1: each price's box inside the frame and clear of its caption.
#include "engine/scene/Label.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/shop/ShopScene.h"
#include "tests/scenes/shop/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

class ShopAmountFitTest : public ShopTest {};

TEST_F(ShopAmountFitTest, EveryPriceFitsAtTheLargestAmounts) {
  const struct {
    const char* name;
    const char* caption;
    std::function<void(ShopScene*)> open;
  } windows[] = {
      {"build window", "◆増建费用:", [](ShopScene* s) { s->showTapLvWindow(1, engine::Vec2(100, 600)); }},
      {"upgrade window", "◆费用:", [](ShopScene* s) { s->showAreaLvWindow(9, 3, engine::Vec2(100, 600)); }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.name);
    DataManager::resetForTests();
    DataManager::getInstance()->setAreaUnlock(9);
    openShop();
    w.open(shop());
    frames(1);
    ASSERT_NE(window(), nullptr);
    auto* price = dynamic_cast<engine::Label*>(named(window(), "Price"));
    auto* caption = labelWith(window(), w.caption);
    ASSERT_NE(price, nullptr);
    ASSERT_NE(caption, nullptr);
    const engine::Rect frame = window()->getChildren().front()->getBoundingBox();
    for (const Money value : {Money{1000000000ULL}, Money{1000000000000000ULL}, std::numeric_limits<Money>::max()}) {
      price->setString(HeaderLayer::numberFormat(value) + "円");
      SCOPED_TRACE(price->getString());
      expectAmountFits(price, caption, frame);
    }
  }
}

}  // namespace

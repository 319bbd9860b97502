// The shop screen as a whole: the page between the header and the footer, and the full-screen ad
// a few seconds into a visit.
#include "engine/scene/ScrollView.h"
#include "promo/KestoAdManager.h"
#include "tests/scenes/shop/ShopTestSupport.h"

#include <algorithm>

namespace {

class ShopSceneTest : public ShopTest {
 protected:
  // The review flag is static and outlives the fixture. Resetting it here, and not at the end of
  // the test, also covers a test that stops at a failed assertion.
  void TearDown() override {
    KestoAdManager::setReviewForTests(false);
    ShopTest::TearDown();
  }
  // A count rather than a yes or no, so that a second ad in one visit is noticed.
  int interstitials() const {
    return static_cast<int>(std::count(ads().ops.begin(), ads().ops.end(), "showInterstitial"));
  }
};

TEST_F(ShopSceneTest, ThePageScrollsBetweenTheHeaderAndTheFooterAndOpensAtItsTop) {
  loadSave("office-quiet.plist");
  openShop();
  ASSERT_NE(scroll(), nullptr);
  const engine::Rect view = scroll()->getBoundingBox();
  EXPECT_FLOAT_EQ(view.getMaxY(), 1136);
  EXPECT_FLOAT_EQ(view.getMinY(), shop()->getChildByTag(178)->getContentSize().height) << "the footer's top";
  EXPECT_FLOAT_EQ(view.size.width, 640);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->getContentSize(), engine::Size(640, 3040));
  // Positions count from the bottom, so a negative offset of view height minus page height brings
  // the two top edges together.
  EXPECT_FLOAT_EQ(scroll()->getInnerContainerPosition().y, view.size.height - 3040) << "the top is in view";

  // The three section bars, from the top: items, offices, debtors' offices.
  const char* const bars[] = {"shop_bar_i.png", "shop_bar_o.png", "shop_bar_s.png"};
  // Distances from the page's top to each bar's lower edge: the first bar ends at 3040 - 250 =
  // 2790.
  const float drops[] = {250, 530, 1040};
  for (int k = 0; k < 3; ++k) {
    engine::Node* bar = onPage(ShopScene::BAR_TAG, k);
    ASSERT_NE(bar, nullptr) << k;
    EXPECT_EQ(picture(bar), bars[k]);
    EXPECT_FLOAT_EQ(bar->getBoundingBox().getMinY(), 3040 - drops[k]) << bars[k];
  }
}

TEST_F(ShopSceneTest, TheInterstitialShowsThreeSecondsInExceptInReviewMode) {
  for (const bool review : {false, true}) {
    // The mode is set before the shop opens, so the whole visit runs under it.
    KestoAdManager::setReviewForTests(review);
    loadSave("office-quiet.plist");
    openShop();
    ads().ops.clear();
    // The two steps bracket the third second: nothing at 2.9, one ad by 3.1.
    step(2.9);
    EXPECT_EQ(interstitials(), 0) << review;
    step(0.2);
    EXPECT_EQ(interstitials(), review ? 0 : 1) << review;
    step(10);
    EXPECT_EQ(interstitials(), review ? 0 : 1) << "once a visit";
  }
}

}  // namespace

// Every amount a window of the office shows fits its window at any value up to 2^64 - 1: the
// tenth debtor's unlock and loan windows and the import confirmation, each amount's box inside
// the frame and clear of its caption, as its text changes too.
#include "engine/scene/Label.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/main/SaveCodeWindows.h"
#include "state/SaveCode.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <limits>

namespace {

using office_test::OfficeTest;

const Money kAmounts[] = {1000000000ULL, 1000000000000000ULL, std::numeric_limits<Money>::max()};

class AmountFitTest : public OfficeTest {
 protected:
  // The amount named `name` in the open window and the caption at its left, at every amount.
  void expectFits(const char* name, const char* caption) {
    auto* amount = dynamic_cast<engine::Label*>(findNamed(window(), name));
    auto* left = findText(window(), caption);
    ASSERT_NE(amount, nullptr) << name;
    ASSERT_NE(left, nullptr) << caption;
    const engine::Rect frame = window()->getChildren().front()->getBoundingBox();
    for (const Money value : kAmounts) {
      const std::string text = HeaderLayer::numberFormat(value) + "円";
      SCOPED_TRACE(text);
      amount->setString(text);
      expectAmountFits(amount, left, frame);
    }
  }
};

TEST_F(AmountFitTest, TheTenthDebtorsUnlockAndLoanWindows) {
  enterOffice([](DataManager& d) { d.addCurrentMoney(std::numeric_limits<Money>::max()); });
  office()->showAreaUnlockWindow(9);
  frames(1);
  expectFits("Price", "◆希望融资金额:");
  office()->removeChildByTag(GameScene::WINDOW_TAG);

  dm().setAreaUnlock(9);
  office()->showAreaAddNumWindow(9);
  frames(1);
  expectFits("Price", "◆希望融资金额:");
  office()->removeChildByTag(GameScene::WINDOW_TAG);

  // At 999 loans the price itself is 2^64 - 1, as the window shows it and after a loan refused.
  while (dm().getAreaNum(9) < 999) dm().addAreaNum(9);
  office()->showAreaAddNumWindow(9);
  frames(1);
  auto* price = dynamic_cast<engine::Label*>(findNamed(window(), "Price"));
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->getString(), "18,446,744,073,709,551,615円");
  const engine::Rect frame = window()->getChildren().front()->getBoundingBox();
  expectAmountFits(price, findText(window(), "◆希望融资金额:"), frame);
  EXPECT_LT(price->getScaleX(), 1.0f);
}

TEST_F(AmountFitTest, TheImportConfirmationAtTheLargestBalances) {
  enterOffice();
  for (const Money value : kAmounts) {
    DataManager save;
    save.addCurrentMoney(value);
    const SaveCode::Reading reading = SaveCode::read(SaveCode::make(save));
    ASSERT_EQ(reading.problem, SaveCode::Problem::None);
    SaveCodeWindows::showImportConfirm(office(), reading);
    frames(1);
    auto* money = dynamic_cast<engine::Label*>(findNamed(window(), "SaveMoney"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->getString(), HeaderLayer::numberFormat(value) + "円");
    expectAmountFits(money, findText(window(), "所持金"), window()->getChildren().front()->getBoundingBox());
  }
  expectFits("SaveMoney", "所持金");
}

}  // namespace

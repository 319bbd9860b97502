// The unlock window of a locked debtor (the first loan at the unlock price) and the loan window
// of an unlocked one (each further loan 16 % dearer), both with the debtor's portrait, name and
// description, and the red jumping price when the money is short.
#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/UILayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/main/AreaCharacter.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <cstdio>

namespace {

constexpr engine::Size kWindowSize(530, 680);

// With 999 loans the price is still shown; from 1000 on the text says that no more can be lent.
std::string priceText(DataManager* data, int i) {
  if (data->getAreaNum(i) > 999) return "不能继续融资。";
  return HeaderLayer::numberFormat(data->getAreaNumMoney(i)) + "円";
}

std::string loansText(DataManager* data, int i) {
  char text[24];
  std::snprintf(text, sizeof text, "%d回", data->getAreaNum(i));
  return text;
}

// Hangs a divider with its top edge at `y`. The sprite is returned so that the caller can read its
// lower edge and place the next piece under it.
engine::Node* addBorderBelow(engine::Node* parent, float x, float y) {
  auto* border = engine::Sprite::createWithSpriteFrameName("border.png");
  border->setAnchorPoint(engine::Vec2(0.5f, 1));
  border->setPosition(x, y);
  parent->addChild(border);
  return border;
}

// A caption on the left of a row and its value on the right, their bottoms at `y`.
engine::Label* addRow(engine::Node* parent, engine::Node* frame, const std::string& caption, const std::string& value,
                      float y) {
  auto* left = WindowFrame::text(caption, 32);
  left->setAnchorPoint(engine::Vec2(0, 0));
  left->setPosition(WindowFrame::left(frame) + 60, y);
  parent->addChild(left);
  auto* right = WindowFrame::text(value, 28);
  right->setAnchorPoint(engine::Vec2(1, 0));
  right->setPosition(WindowFrame::right(frame) - 60, y);
  WindowFrame::keepClearOf(right, left);
  parent->addChild(right);
  // The value label goes back to the caller, whose confirm button turns it red or rewrites it; the
  // caption never changes.
  return right;
}

// The top of both windows: the portrait, the debtor's name under it and a divider; returns the
// y below the divider.
float addDebtorHeading(engine::Node* overlay, engine::Node* frame, const char* portraitFrame, int i) {
  const float centreX = frame->getPositionX();
  // The portrait stands on this line and the name hangs 10 below it, so portraits of different
  // heights leave the name where it is.
  const float y = frame->getPositionY() + 150;
  auto* portrait = engine::Sprite::createWithSpriteFrameName(portraitFrame);
  portrait->setAnchorPoint(engine::Vec2(0.5f, 0));
  portrait->setPosition(centreX - 10, y);
  overlay->addChild(portrait);
  auto* name = WindowFrame::text(AreaCharacter::getName(i), 35);
  name->setAnchorPoint(engine::Vec2(0.5f, 1));
  name->setPosition(centreX, y - 10);
  overlay->addChild(name);
  // The divider follows the name's real lower edge. If the name ends at 400, the divider's top is
  // at 390 and the value returned is 390 less the divider's height.
  return addBorderBelow(overlay, centreX, name->getBoundingBox().getMinY() - 10)->getBoundingBox().getMinY();
}

}  // namespace

// Shared by both windows. It removes the window by WINDOW_TAG, so it depends on the overlay having
// been opened under that tag.
void GameScene::addWindowCloseButton(engine::Node* overlay, engine::Node* frame) {
  WindowFrame::addCloseButton(overlay, frame, [this](engine::Ref*) {
    audioManager->playSound("se/click.mp3");
    removeChildByTag(WINDOW_TAG);
  });
}

// Builds the window from the top down, each piece placed from the lower edge of the one above. `i`
// counts debtors from 0 while picture names count from 1, so debtor 0 gets "m_01_1_secret.png".
// Nothing is paid until the confirm button's callback runs.
void GameScene::showAreaUnlockWindow(int i) {
  const int n = i + 1;
  engine::Node* frame = nullptr;
  engine::Node* overlay =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, kWindowSize, 0, &frame);
  const float centreX = frame->getPositionX();

  char portrait[32];
  std::snprintf(portrait, sizeof portrait, "m_%02d_1_secret.png", n);
  float y = addDebtorHeading(overlay, frame, portrait, i);

  // addRow wants the bottom of the row: 20 of space and 36 for the row itself. With the heading
  // ending at 500 the row sits at 444 and the next divider starts at 434.
  const float rowY = y - 20 - 36;
  engine::Label* price = addRow(overlay, frame, "◆希望融资金额:", priceText(dataManager, i), rowY);
  price->setName("Price");
  y = addBorderBelow(overlay, centreX, rowY - 10)->getBoundingBox().getMinY();

  auto* description = WindowFrame::text(AreaCharacter::DESCRIPT[i], 28, 480, engine::TextAlign::Center);
  description->setAnchorPoint(engine::Vec2(0.5f, 1));
  description->setPosition(centreX, y - 20);
  overlay->addChild(description);

  // Placed 30 under the description's real lower edge, so a longer text pushes the button down
  // instead of running into it.
  auto* confirm = WindowFrame::addButton(overlay, "btn_release_0.png", engine::Vec2(0.5f, 1),
                                         engine::Vec2(centreX, description->getBoundingBox().getMinY() - 30),
                                         [this, i, price](engine::Ref*) {
                                           // Cost and balance are read at the press, not when the
                                           // window opened, so money that came in meanwhile
                                           // counts. A balance equal to the cost is enough and
                                           // leaves 0; a smaller one marks the price and keeps the
                                           // window open with nothing changed.
                                           const Money cost = dataManager->getAreaUnlockPoint(i);
                                           if (dataManager->getCurrentMoney() < cost) {
                                             WindowFrame::refusePrice(price);
                                             return;
                                           }
                                           audioManager->playSound("se/register_click.mp3");
                                           dataManager->useMoney(cost);
                                           dataManager->setAreaUnlock(i);
                                           // The header is refreshed after useMoney so that it
                                           // shows the reduced balance.
                                           headerLayer->showMoney();
                                           areaUnlockAnim(i);

                                           if (dataManager->setAreaUnlockAchivement()) showAchivementCutIn();

                                           // The window goes before the next tutorial step or a
                                           // story is set going.
                                           removeChildByTag(WINDOW_TAG);

                                           // Only the debtor the tutorial is asking for completes
                                           // the step. The arrow is removed from the list's
                                           // container because it was added there beside the plus
                                           // button, not to the scene.
                                           if (i == dataManager->getTutorialUnlockArea()) {
                                             completeTutorialStep();
                                             if (auto* container = areaContainer()) container->removeChildByTag(ARROW_TAG);
                                           }
                                           // The first two debtors have no story here. From the
                                           // third on the index is shifted by 4, so i = 2 plays
                                           // story 6.
                                           if (i > 1) showScenario(i + 4);
                                           // completeTutorialStep saves only on its own branch;
                                           // this save covers the payment and the unlock for every
                                           // other debtor too.
                                           dataManager->save();
                                         });
  confirm->setName("UnlockBtn");

  addWindowCloseButton(overlay, frame);
}

// Lays out like the unlock window with a second row for the number of loans. A successful loan
// leaves it open and rewrites both values, so the player can lend again at once. The portrait is
// chosen by the level at opening and is not exchanged afterwards.
void GameScene::showAreaAddNumWindow(int i) {
  const int n = i + 1;
  engine::Node* frame = nullptr;
  engine::Node* overlay =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, kWindowSize, 20, &frame);
  const float centreX = frame->getPositionX();

  char portrait[32];
  std::snprintf(portrait, sizeof portrait, "m_%02d_%d.png", n, dataManager->getAreaLv(i));
  float y = addDebtorHeading(overlay, frame, portrait, i);

  const float priceY = y - 20 - 36;
  engine::Label* price = addRow(overlay, frame, "◆希望融资金额:", priceText(dataManager, i), priceY);
  price->setName("Price");
  // The second row's bottom lies 46 under the first: with the heading ending at 500, the price is
  // at 444, the loans at 398 and the divider at 388.
  const float loansY = priceY - 10 - 36;
  engine::Label* loans = addRow(overlay, frame, "◆融资回数:", loansText(dataManager, i), loansY);
  loans->setName("Loans");
  y = addBorderBelow(overlay, centreX, loansY - 10)->getBoundingBox().getMinY();

  auto* description = WindowFrame::text(AreaCharacter::DESCRIPT[i], 28, 480);
  description->setAnchorPoint(engine::Vec2(0, 1));
  description->setPosition(WindowFrame::left(frame) + 30, y - 20);
  overlay->addChild(description);

  auto* confirm = WindowFrame::addButton(
      overlay, "btn_release_0.png", engine::Vec2(0.5f, 1),
      engine::Vec2(centreX, description->getBoundingBox().getMinY() - 30), [this, i, price, loans](engine::Ref*) {
        // Read before addAreaNum, because the price depends on the number of loans and the player
        // must pay the one shown.
        const Money cost = dataManager->getAreaNumMoney(i);
        if (dataManager->getCurrentMoney() < cost) {
          WindowFrame::refusePrice(price);
          return;
        }
        audioManager->playSound("se/register_click.mp3");
        dataManager->useMoney(cost);
        dataManager->addAreaNum(i);
        headerLayer->showMoney();
        // Both texts are made after addAreaNum, so they show the next loan's price and the new
        // count.
        price->setString(priceText(dataManager, i));
        loans->setString(loansText(dataManager, i));

        const int level = dataManager->getAreaLv(i);
        // Compared for equality, so the badge is raised by the very loan that reaches the number
        // needed and not by those after it. Thresholds are indexed from 0: level 1 looks up entry
        // 0, level 3 entry 2, and above level 3 none is looked up.
        if (level <= 3 && dataManager->getAreaNum(i) == dataManager->getAreaLvUnlockNum(i, level - 1))
          footerLayer->showUnlockBadge();

        if (dataManager->setAreaNumAchivement()) showAchivementCutIn();
      });
  confirm->setName("AddNumBtn");

  addWindowCloseButton(overlay, frame);
}

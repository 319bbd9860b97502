// The shop's debtors' office levels: one row per debtor with a cell for each of its four office
// levels. Levels 2 to 4 are bought once the debtor has had enough loans, in any order; each
// multiplies the debtor's income, and level 4 opens the debtor's story.
#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/shop/ShopScene.h"
#include "state/DataManager.h"
#include "state/GameTexts.h"

namespace {

constexpr int kAreas = 10;
constexpr int kCells = 4;
constexpr float kAreaBarDrop = 1040;
constexpr float kAreaListDrop = 1060;

// The story of debtor a is episode a + 14.
constexpr int kAreaStoryBase = 14;

// The level number's digit for office level cell + 1: 10, 100 or 1000.
int levelDigit(int cell) {
  int digit = 1;
  for (int c = 0; c < cell; ++c) digit *= 10;
  return digit;
}

}  // namespace

// Rows are laid out from the top down, each starting 20 points below the one before. Stamps,
// covers and pictures are read from the saved state here only; a later purchase adds just its own
// stamp through stampAnim.
void ShopScene::showAreaLv(engine::Node* layer) {
  addBar(layer, "shop_bar_s.png", kAreaBarDrop);
  float top = layer->getContentSize().height - kAreaListDrop;
  for (int a = 0; a < kAreas; ++a) {
    const bool unlocked = dataManager->getAreaUnlock(a) == 1;
    auto* row = engine::Sprite::createWithSpriteFrameName(unlocked ? format("sim%02d.png", a + 1)
                                                                   : format("sim%02d_secret.png", a + 1));
    row->setAnchorPoint(engine::Vec2(0, 1));
    row->setPosition(visibleOrigin.x, top);
    layer->addChild(row, AREA_ROW_TAG - a, AREA_ROW_TAG - a);

    // The cover hides the levels the debtor has not had enough loans for yet: 3 and 4, or 4.
    if (unlocked) {
      // Threshold index 1 belongs to level 3 and index 2 to level 4. With thresholds of 50 and 100
      // loans, 30 loans give the first cover, 70 the second and 100 none. Level 2 has no cover;
      // its window shows a lock instead.
      const int loans = dataManager->getAreaNum(a);
      const char* cover = nullptr;
      if (loans < dataManager->getAreaLvUnlockNum(a, 1))
        cover = "sim%02d_secret01.png";
      else if (loans < dataManager->getAreaLvUnlockNum(a, 2))
        cover = "sim%02d_secret02.png";
      if (cover) {
        // There are two variants of each cover, alternating by row: debtors 0, 2, 4 use number 01
        // and debtors 1, 3, 5 number 02.
        auto* sprite = engine::Sprite::createWithSpriteFrameName(format(cover, a % 2 + 1));
        sprite->setAnchorPoint(engine::Vec2(0, 1));
        sprite->setPosition(row->getPosition());
        layer->addChild(sprite, AREA_COVER_TAG - a, AREA_COVER_TAG - a);
      }
    }

    // The row picture is split into four equal cells; a row 640 points wide has its cell corners
    // at 0, 160, 320 and 480.
    const float cellWidth = row->getContentSize().width / kCells;
    for (int c = 0; c < kCells; ++c) {
      const engine::Vec2 corner(visibleOrigin.x + cellWidth * static_cast<float>(c), top);
      // The cells all share one tag, so only the name tells them apart. Every cell of an unlocked
      // debtor is enabled, even cell 0 and those under a cover: showAreaLvWindow itself ignores
      // cell 0 and shows a disabled button where loans are short.
      addListButton(layer, AREA_CELL_TAG, format("AreaLv%d-%d", a, c), engine::Vec2(0, 1), corner, unlocked,
                    [this, a, c](engine::Vec2 topLeft) { showAreaLvWindow(a, c, topLeft); });
      if (c >= 1 && dataManager->isGetAreaUnlockLv(a, c + 1)) addSmallStamp(layer, corner);
    }
    top -= row->getContentSize().height + 20;
  }
}

void ShopScene::showAreaLvWindow(int area, int cell, engine::Vec2 position) {
  if (cell <= 0 || cell >= kCells || area < 0 || area >= kAreas) return;
  // Three numberings meet here: cell counts from 0, the held check takes the level (cell + 1), and
  // the loan and price tables start at level 2 (cell - 1). Cell 2 is therefore level 3, with table
  // index 1.
  const bool held = dataManager->isGetAreaUnlockLv(area, cell + 1);
  const int needed = dataManager->getAreaLvUnlockNum(area, cell - 1);
  const bool enough = dataManager->getAreaNum(area) >= needed;

  engine::Node* frame = nullptr;
  ModalLayer* window =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, engine::Size(530, 600), 20, &frame);
  const engine::Vec2 centre = frame->getPosition();

  auto* picture = engine::Sprite::createWithSpriteFrameName(held ? format("m_%02d_%d.png", area + 1, cell + 1)
                                                                 : format("m_%02d_1_secret.png", area + 1));
  picture->setAnchorPoint(engine::Vec2(0.5f, 0));
  picture->setPosition(centre.x - 10, centre.y + 150);
  window->addChild(picture);

  const std::string debtor = GameTexts::DEBTOR_NAME[area];
  auto* name = WindowFrame::text(debtor, 32);
  name->setAnchorPoint(engine::Vec2(0.5f, 1));
  name->setPosition(picture->getPositionX(), picture->getPositionY() - 5);
  window->addChild(name);
  const float divider = addDivider(window, centre.x, name->getPositionY() - name->getContentSize().height - 5);

  float below = 0;
  engine::Label* price =
      addPriceLine(window, frame, divider, "◆费用:", dataManager->getAreaLvMoney(area, cell - 1), &below);

  const std::string text = enough ? format("%s的毎秒回收额是\n现在的%d倍", debtor.c_str(), dataManager->getAreaMag(cell))
                                  : format("%s已经融资%d回了", debtor.c_str(), needed - dataManager->getAreaNum(area));
  auto* message = WindowFrame::text(text, 28, enough ? 480 : 0, engine::TextAlign::Center);
  message->setAnchorPoint(engine::Vec2(0.5f, 1));
  message->setPosition(name->getPositionX(), below - 20);
  window->addChild(message);

  engine::Sprite* stamp = nullptr;
  if (held) {
    stamp = engine::Sprite::createWithSpriteFrameName("sumi.png");
    stamp->setPosition(centre);
    window->addChild(stamp);
  }

  // Money plays no part here, only loans and ownership. A player who is short of money can still
  // press the button, and buyAreaLv then refuses on the price label.
  const bool enabled = enough && !held;
  const float under = message->getPositionY() - message->getContentSize().height - 20;
  auto* buy = addUnlockButton(window, enabled ? "btn_summons.png" : "btn_summons_g.png", enabled,
                              engine::Vec2(centre.x, under),
                              [this, window, frame, price, area, cell, position](engine::Ref*) {
                                buyAreaLv(window, frame, price, area, cell, position);
                              });
  // Once bought, the button turns to the greyed picture of a button that no longer reacts.
  if (enabled) buy->setDisabledImage(engine::Sprite::createWithSpriteFrameName("btn_summons_g.png"));

  // The lock is centred on the button and must be added before settleContents, which moves both by
  // the same amount; added later, it would sit where the button used to be.
  if (!enough) {
    auto* lock = engine::Sprite::createWithSpriteFrameName("lock.png");
    lock->setName("Lock");
    const engine::Rect box = buy->getBoundingBox();
    lock->setPosition(box.getMidX(), box.getMidY());
    window->addChild(lock);
  }

  // The button's lower edge tells how much room is left under the contents. The stamp is exempt so
  // that it stays on the frame's centre, and is null when the level is not held.
  settleContents(window, frame, picture, buy->getBoundingBox().getMinY(), stamp);
  addCloseButton(window, frame, true);
}

// Unlike buildOffice, this leaves the window open after the purchase, which is why it needs the
// window and frame: the stamp is shown in it, and a medal waits until the player closes it.
void ShopScene::buyAreaLv(engine::Node* window, engine::Node* frame, engine::Label* price, int area, int cell,
                          engine::Vec2 position) {
  const Money cost = dataManager->getAreaLvMoney(area, cell - 1);
  if (dataManager->getCurrentMoney() < cost) {
    WindowFrame::refusePrice(price);
    return;
  }
  audioManager->playSound("se/register_click.mp3");
  // Runs before the money is taken because it also disables the buy button, so a second tap cannot
  // pay for the same level again.
  stampAnim(window, frame->getPosition(), position);
  dataManager->useMoney(cost);
  // Each level has its own decimal place, which is what lets levels be bought in any order: 1000
  // for level 4 and 10 for level 2 do not disturb each other. A level must be added only once, or
  // its digit would no longer be 1.
  dataManager->addAreaLv(area, levelDigit(cell));
  headerLayer->showMoney();
  dataManager->save();
  if (dataManager->setAreaLvAchivement() == 1) cutInPending = true;
  // Only the last cell, level 4, has a story: debtor 0 opens episode 14 and debtor 9 episode 23.
  // The extra save keeps what playStory records, since the purchase was saved before it.
  if (cell == kCells - 1) {
    playStory(area + kAreaStoryBase);
    dataManager->save();
  }
}

// The button is looked up by the names addUnlockButton gives it, so renaming either node would
// leave it enabled after a purchase. The large stamp belongs to the window and goes away with it;
// the small one is put on the page at once, without waiting for the animation.
void ShopScene::stampAnim(engine::Node* window, engine::Vec2 windowPosition, engine::Vec2 listPosition) {
  engine::Node* menu = window->getChildByName("UnlockMenu");
  if (auto* buy = menu ? menu->getChildByName<engine::MenuItem>("UnlockBtn") : nullptr) buy->setEnabled(false);

  auto* stamp = engine::Sprite::createWithSpriteFrameName("sumi.png");
  stamp->setScale(2.5f);
  stamp->setPosition(windowPosition);
  window->addChild(stamp);
  stamp->runAction(engine::ScaleTo::create(1.0f, 1.0f));

  officeStamp(listPosition);
}

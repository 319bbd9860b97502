// The shop's office build list: five offices built one after another, each raising the tap level
// once the player has tapped enough times in all and has the money, each opening its story.
#include "audio/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/ScreenTextures.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/shop/ShopScene.h"
#include "state/DataManager.h"
#include "state/GameTexts.h"

namespace {

constexpr int kOffices = 5;
constexpr int kOfficesPerRow = 3;
constexpr float kOfficeBarDrop = 530;
// The first row of offices starts this far below the top of the page.
constexpr float kOfficeListDrop = 560;

}  // namespace

// The office whose index equals the tap level is the next to build: lower indices are built,
// higher ones hidden. At tap level 2, offices 0 and 1 get their picture and a stamp, office 2 its
// picture and an enabled button, and offices 3 and 4 the secret picture with a disabled button.
void ShopScene::showTapLv(engine::Node* layer) {
  addBar(layer, "shop_bar_o.png", kOfficeBarDrop);
  const int tapLv = dataManager->getTapLv();
  // Each row starts lower by a picture's height + 20; the first ends up 560 + height below the top.
  float bottom = layer->getContentSize().height - kOfficeListDrop + 20;
  float offset = 0;
  for (int i = 0; i < kOffices; ++i) {
    const std::string frame = i <= tapLv ? format("sic%02d.png", i + 1) : format("sic%02d_secret.png", i + 1);
    auto* picture = engine::Sprite::createWithSpriteFrameName(frame);
    const engine::Size size = picture->getContentSize();
    if (i % kOfficesPerRow == 0) {
      bottom -= size.height + 20;
      offset = 0;
    }
    const float x = visibleOrigin.x + 20 + size.width / 2 + offset;
    picture->setAnchorPoint(engine::Vec2(0.5f, 0));
    picture->setPosition(x, bottom);
    // The same number serves as drawing order and tag, and updateTapLv later finds the picture by
    // that tag.
    layer->addChild(picture, OFFICE_PICTURE_TAG - i, OFFICE_PICTURE_TAG - i);

    auto* button = addListButton(layer, OFFICE_BUTTON_TAG - i, format("OfficeBtn%d", i), engine::Vec2(0.5f, 0),
                                 engine::Vec2(x, bottom - 5), i <= tapLv,
                                 [this, i](engine::Vec2 topLeft) { showTapLvWindow(i, topLeft); });
    // The corner is taken from the button, not the picture, because a tap hands showTapLvWindow
    // that same corner: a stamp drawn here and one added after a build land on the same spot.
    if (i < tapLv) {
      const engine::Rect box = button->getBoundingBox();
      addSmallStamp(layer, engine::Vec2(box.getMinX(), box.getMaxY()));
    }
    // The next centre lies half a picture width plus 110 points further right. With pictures 180
    // points wide the centres of a row are 110, 310 and 510 points from the left edge.
    offset += size.width / 2 + 110;
  }
}

// The contents are stacked downwards, each piece placed from the bottom of the one before it, so
// texts of different heights push the rest down. The list corner in position is not used for the
// layout; it only travels on to buildOffice for the stamp.
void ShopScene::showTapLvWindow(int index, engine::Vec2 position) {
  const int tapLv = dataManager->getTapLv();
  // Hidden offices have no window: only built ones and the next to build.
  if (index < 0 || index >= kOffices || index > tapLv) return;
  engine::Node* frame = nullptr;
  ModalLayer* window =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, engine::Size(530, 670), 30, &frame);
  const engine::Vec2 centre = frame->getPosition();
  const bool built = index < tapLv;
  // Building it plays its story: the story's pictures are made while the player reads the window.
  if (!built) ScreenTextures::prepare(ScreenTextures::story(), nullptr);
  engine::Sprite* stamp = nullptr;
  if (built) {
    stamp = engine::Sprite::createWithSpriteFrameName("sumi.png");
    stamp->setPosition(centre);
    window->addChild(stamp);
  }

  auto* picture = engine::Sprite::createWithSpriteFrameName(format("shop_office%02d.png", index));
  picture->setAnchorPoint(engine::Vec2(0.5f, 0));
  picture->setPosition(centre.x, centre.y + 180);
  window->addChild(picture);

  auto* name = WindowFrame::text(GameTexts::getOfficeName(index), 35);
  name->setAnchorPoint(engine::Vec2(0.5f, 1));
  name->setPosition(centre.x, picture->getPositionY() - 10);
  window->addChild(name);
  const float divider = addDivider(window, centre.x, name->getPositionY() - name->getContentSize().height - 5);

  float lineBottom = 0;
  engine::Label* price =
      addPriceLine(window, frame, divider, "◆増建费用:", dataManager->getTapLvUnlockMoney(index), &lineBottom);

  // Built; too few taps in all; or ready to build.
  const std::uint64_t taps = dataManager->getTotalTaped();
  // The tap requirement is asked for without an office index, so it matters only in the unbuilt
  // case, where index equals the tap level. Both counts are unsigned, and the subtraction below
  // runs only when taps is the smaller, so it cannot wrap: 500 needed and 380 made leaves 120.
  const auto needed = static_cast<std::uint64_t>(dataManager->getTapUnlockTapNum());
  std::string text = GameTexts::getOfficeDescript(index);
  engine::Color3B colour = engine::Color3B::BLACK;
  const char* buttonFrame = "btn_build_0.png";
  bool enabled = true;
  if (built) {
    buttonFrame = "btn_build_2.png";
    enabled = false;
  } else if (taps < needed) {
    text = format("还需%lld次点击即可增建", static_cast<long long>(needed - taps));
    colour = engine::Color3B::RED;
    buttonFrame = "btn_build_1.png";
    enabled = false;
  }
  auto* description = WindowFrame::text(text, 28, 420);
  description->setColor(colour);
  description->setAnchorPoint(engine::Vec2(0, 1));
  description->setPosition(WindowFrame::left(frame) + 50, lineBottom - 20);
  window->addChild(description);

  const float below = description->getPositionY() - description->getContentSize().height - 20;
  auto* build = addUnlockButton(window, buttonFrame, enabled, engine::Vec2(centre.x, below),
                                [this, price, position, index](engine::Ref*) { buildOffice(price, position, index); });

  // This has to wait until the button exists, since the button's lower edge is the lowest point of
  // the contents. The close button is added afterwards and so is not moved along with them. The
  // stamp stays centred on the frame; for an unbuilt office it is null.
  settleContents(window, frame, picture, build->getBoundingBox().getMinY(), stamp);
  addCloseButton(window, frame, true);
}

// The build button stays enabled when money is short, so the check happens here. A refusal returns
// before anything is stamped, paid or saved and leaves the window open; having exactly the cost is
// enough.
void ShopScene::buildOffice(engine::Label* price, engine::Vec2 position, int index) {
  const Money cost = dataManager->getTapUnlockMoney();
  if (dataManager->getCurrentMoney() < cost) {
    WindowFrame::refusePrice(price);
    return;
  }
  audioManager->playSound("se/register_click.mp3");
  officeStamp(position);
  dataManager->useMoney(cost);
  dataManager->addTapLv();
  // Must follow addTapLv, because it reads the new level to find which office to reveal.
  updateTapLv();
  headerLayer->showMoney();
  const bool medal = dataManager->setTapLvAchivement() == 1;
  // Payment, new level and medal check are stored together before the window closes and the story
  // starts. The second save below then keeps what playStory records.
  dataManager->save();
  closeWindow();
  if (medal) cutInPending = true;
  // Office 1 to 4 opens episode 2 to 5.
  playStory(index + 1);
  dataManager->save();
}

// Also used by stampAnim for the debtors' cells, so the position is in page coordinates, not
// window ones.
void ShopScene::officeStamp(engine::Vec2 position) {
  if (auto* layer = contentLayer()) addSmallStamp(layer, position);
}

void ShopScene::updateTapLv() {
  const int tapLv = dataManager->getTapLv();
  // Once the fifth office is built the level is 5 and there is no further office to reveal.
  if (tapLv < 0 || tapLv >= kOffices) return;
  engine::Node* layer = contentLayer();
  auto* picture = layer ? layer->getChildByTag<engine::Sprite>(OFFICE_PICTURE_TAG - tapLv) : nullptr;
  auto* button = layer ? layer->getChildByTag<engine::Button>(OFFICE_BUTTON_TAG - tapLv) : nullptr;
  if (!picture || !button) {
    engine::log("tapSP or btn is not found");
    return;
  }
  // At level 3, for example, the picture with tag 119 changes to sic04.png and the button with tag
  // 124 is enabled. The button got its callback when the list was built, so enabling it is all it
  // needs.
  picture->setSpriteFrame(format("sic%02d.png", tapLv + 1));
  button->setEnabled(true);
}

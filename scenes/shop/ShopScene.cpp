// The shop screen: its frame (background, header, footer, back key, the ad a few seconds in),
// the scrolling page and its list buttons, and the pieces every shop window is made of.
#include "scenes/shop/ShopScene.h"

#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/action/Actions.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/CutIn.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/UILayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/record/ScenarioLayer.h"
#include "state/DataManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// Builds the shop page, a scrolling layer of fixed height filled by three section builders, and
// supplies the shared pieces they use. Page positions count up from the bottom, so addBar() turns
// a distance below the top into a y by subtracting it from this height. Windows are built from the
// top down: the divider and price helpers hand back the y where the next piece starts, and
// settleContents() afterwards corrects a picture that stands too high. The window in front is
// found by WINDOW_TAG.
constexpr float kPageHeight = 3040;
// The stamp on a built office or a held level: full size in a window, small on the page.
constexpr float kSmallStampScale = 0.3f;
// How far a window's pictures stay inside the top edge of its frame.
constexpr float kFrameMargin = 20;

}  // namespace

const char* const ShopScene::FEVER_ITEM_NAME = "★5狂热";
const char* const ShopScene::MINI_FEVER_ITEM_NAME = "★3狂热";
const char* const ShopScene::DEFENCE_ITEM_NAME = "警备员";
const char* const ShopScene::MINI_DEFENCE_ITEM_NAME = "警备奴隶";
const char* const ShopScene::SHARE_MESSAGE = "即日融资！绝对OK！安心和信赖的【免费游戏】钱庄风云　※暗金是犯罪的！ #网址　";

engine::Scene* ShopScene::createScene() { return ScreenFrame::wrap(create(), "ShopScene"); }

ShopScene* ShopScene::create() { return engine::makeRef<ShopScene>(); }

// The audio manager has to be set before a list button or a window's close button can be pressed,
// because their callbacks use it without a null check.
bool ShopScene::init() {
  if (!ScreenLayer::init()) return false;

  dataManager = DataManager::getInstance();
  audioManager = AudioManager::getInstance();
  showFrame("ShopScene", "main_bg/shop_bg.jpg", BACKGROUND_TAG);
  showScrollView();

  scheduleOnce([this](float dt) { showNendAdInter(dt); }, 3.0f, "showNendAdInter");
  scheduleUpdate();
  return true;
}

void ShopScene::showFooterBtn() { footerLayer = UILayer::addTo(this, &UILayer::showShopBtn); }

// The sections are filled in before the page is attached, so their builders must work on the layer
// they are given; contentLayer() cannot find it yet.
void ShopScene::showScrollView() {
  engine::Node* layer = newPage(kPageHeight);
  showItem(layer);
  showTapLv(layer);
  showAreaLv(layer);
  addScrollingPage(layer, SCROLL_TAG, CONTENT_TAG);
}

// Returns the y of the bar's bottom edge, from which a section can lay out its rows. On a page
// 3040 high, a drop of 700 gives 2340.
float ShopScene::addBar(engine::Node* layer, const std::string& frame, float drop) const {
  auto* bar = engine::Sprite::createWithSpriteFrameName(frame);
  bar->setAnchorPoint(engine::Vec2(0, 0));
  const float bottom = layer->getContentSize().height - drop;
  bar->setPosition(visibleOrigin.x, bottom);
  layer->addChild(bar, BAR_TAG, BAR_TAG);
  return bottom;
}

engine::ScrollView* ShopScene::scrollView() const { return getChildByTag<engine::ScrollView>(SCROLL_TAG); }

// Null when no scroll view stands under SCROLL_TAG, so a caller has to check the result.
engine::Node* ShopScene::contentLayer() const {
  auto* scroll = scrollView();
  return scroll ? scroll->getChildByTag(CONTENT_TAG) : nullptr;
}

// `open` receives the top left corner of the tapped button in page coordinates, whatever the
// anchor. An unscaled button of 200 by 80 centred on (300, 1000) passes (200, 1040).
engine::Button* ShopScene::addListButton(engine::Node* layer, int tag, const std::string& name, engine::Vec2 anchor,
                                         engine::Vec2 position, bool enabled, std::function<void(engine::Vec2)> open) {
  auto* button = listButtons.create("button.png", [this, open = std::move(open)](engine::Button* tapped) {
    audioManager->clickSound();
    const engine::Rect box = tapped->getBoundingBox();
    open(engine::Vec2(box.getMinX(), box.getMaxY()));
  });
  button->setName(name);
  button->setAnchorPoint(anchor);
  button->setPosition(position);
  button->setEnabled(enabled);
  layer->addChild(button, tag, tag);
  return button;
}

// `position` is the stamp's top left corner; the scaled-down picture extends right and down from
// it.
void ShopScene::addSmallStamp(engine::Node* layer, engine::Vec2 position) {
  auto* stamp = engine::Sprite::createWithSpriteFrameName("sumi.png");
  stamp->setScale(kSmallStampScale);
  stamp->setAnchorPoint(engine::Vec2(0, 1));
  stamp->setPosition(position);
  layer->addChild(stamp, STAMP_TAG, STAMP_TAG);
}

// ---- Windows ------------------------------------------------------------------------------------

void ShopScene::closeWindow() { removeChildByTag(WINDOW_TAG); }

void ShopScene::addMenu(engine::Node* window, const std::string& name, const std::vector<engine::MenuItem*>& items) {
  auto* menu = engine::Menu::createWithArray(items);
  menu->setName(name);
  // With the menu at the window's origin, the items' positions are plain window coordinates.
  menu->setPosition(0, 0);
  window->addChild(menu);
}

engine::MenuItemSprite* ShopScene::addUnlockButton(engine::Node* window, const std::string& picture, bool enabled,
                                                   engine::Vec2 topCentre, engine::MenuItem::Callback buy) {
  auto* button = WindowFrame::button(picture, std::move(buy));
  button->setName("UnlockBtn");
  button->setEnabled(enabled);
  button->setAnchorPoint(engine::Vec2(0.5f, 1));
  button->setPosition(topCentre);
  addMenu(window, "UnlockMenu", {button});
  return button;
}

// Closing goes by WINDOW_TAG and not by the `window` pointer, so the window must be the screen's
// child under that tag. With `cutIn` false a pending cut-in stays pending.
void ShopScene::addCloseButton(ModalLayer* window, engine::Node* frame, bool cutIn) {
  WindowFrame::addCloseButton(window, frame, [this, cutIn](engine::Ref*) {
    audioManager->clickSound();
    if (cutIn && cutInPending) {
      // Cleared before the cut-in is shown, so another press cannot show it twice.
      cutInPending = false;
      showAchivementCutIn();
    }
    closeWindow();
  });
}

// Hangs the line down from `top` and returns the y of its lower edge. `divider` may be null when
// the caller does not need the node.
float ShopScene::addDivider(engine::Node* window, float x, float top, engine::Node** divider) {
  auto* border = engine::Sprite::createWithSpriteFrameName("border.png");
  border->setAnchorPoint(engine::Vec2(0.5f, 1));
  border->setPosition(x, top);
  window->addChild(border);
  if (divider) *divider = border;
  return top - border->getContentSize().height;
}

// Caption and amount share one bottom edge. With `top` at 500 and a caption 40 high, that edge is
// 440 and the divider starts at 430. `below` is always written, so it must not be null.
engine::Label* ShopScene::addPriceLine(ModalLayer* window, engine::Node* frame, float top, const std::string& caption,
                                       Money price, float* below) {
  auto* name = WindowFrame::text(caption, 32);
  const float lineBottom = top - 20 - name->getContentSize().height;
  name->setAnchorPoint(engine::Vec2(0, 0));
  name->setPosition(WindowFrame::left(frame) + 60, lineBottom);
  window->addChild(name);

  auto* amount = WindowFrame::text(HeaderLayer::numberFormat(price) + "円", 28);
  // Anchored on the right, so a longer price grows towards the caption and not out of the frame.
  amount->setAnchorPoint(engine::Vec2(1, 0));
  amount->setPosition(WindowFrame::right(frame) - 60, lineBottom);
  amount->setName("Price");
  WindowFrame::keepClearOf(amount, name);
  window->addChild(amount);

  *below = addDivider(window, frame->getPositionX(), lineBottom - 10);
  return amount;
}

// Lowers everything but the frame and `keep` as far as the space under `lowest` allows, then
// shrinks the picture for the rest. Say the limit is 900 and a picture 260 high stands at 700: it
// overflows by 60. With 45 spare, all move down 45, the picture stands at 655 and is scaled to
// 245/260, about 0.94. The picture must be anchored at its bottom and still unscaled, and `lowest`
// is the bottom of the lowest content.
void ShopScene::settleContents(engine::Node* window, engine::Node* frame, engine::Sprite* picture, float lowest,
                               engine::Node* keep) {
  const float limit = WindowFrame::top(frame) - kFrameMargin;
  const float height = picture->pictureRect().getMaxY();
  const float overflow = picture->getPositionY() + height - limit;
  if (overflow <= 0) return;
  const float spare = lowest - (WindowFrame::bottom(frame) + kFrameMargin);
  // A negative spare gives a shift of 0, leaving the work to the scaling. The early return above
  // keeps the upper bound positive, as std::clamp needs bounds in order.
  const float shift = std::clamp(std::min(overflow, spare), 0.0f, overflow);
  for (engine::Node* child : window->getChildren()) {
    if (child != frame && child != keep) child->setPositionY(child->getPositionY() - shift);
  }
  // Measured after the shift, since the picture itself has normally moved with the others.
  const float room = limit - picture->getPositionY();
  if (height > room && room > 0) picture->setScale(room / height);
}

// The arguments must match the pattern's types, as with printf. A result over 255 bytes is cut
// there, which can fall inside a multi-byte character.
std::string ShopScene::format(const char* pattern, ...) {
  char text[256];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

// Passing true records the episode's open date, unlike a replay. The first line is already up when
// this returns.
void ShopScene::playStory(int index) { ScenarioLayer::play(this, index, true); }

// ---- The screen -------------------------------------------------------------------------------

void ShopScene::showAchivementCutIn() { CutIn::showMedal(this); }

void ShopScene::showNendAdInter(float) {
  // The timer set in init() fires once, so a visit skipped here gets no second try from it.
  if (KestoAdManager::isReview()) return;
  NativeLauncher::showNendAdInter();
}

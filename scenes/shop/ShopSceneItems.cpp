// The shop's item section: the two boosts and the two guards the player holds, their windows to
// use them, the five x5 boosts a store review earns once, the x3 boost a share earns at most every
// four hours, and the boost labels that count down while a boost runs.
#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/shop/ShopScene.h"
#include "state/DataManager.h"

#include <vector>

namespace {

// Builds a row of item buttons on the shop page and opens a window for the one pressed. The
// windows get their upper part from openItemWindow(), which hands back the frame and the bottom of
// the text so that each can hang its own buttons below. Using an item changes the counts and flags
// in DataManager, saves and closes the window; no list label is touched there. Instead update()
// polls the boost flags in DataManager and rewrites the two boost labels, which it finds by tag on
// the page.
constexpr float kItemBarDrop = 250;

// The countdown of a running boost in its list label.
std::string countdown(int seconds);

}  // namespace

// Lays the icons out from left to right. The index k ties an item to its tags and its ItemBtn
// name, so it keeps its value even when the list starts at 1: the x3 boost is then still ItemBtn1
// with its label at tag 160.
void ShopScene::showItem(engine::Node* layer) {
  const float barBottom = addBar(layer, "shop_bar_i.png", kItemBarDrop);
  const struct {
    const char* icon;
    const char* name;
    bool running;
    void (ShopScene::*open)();
  } items[] = {
      {"sii_fever_5.png", FEVER_ITEM_NAME, dataManager->getFeverTimeFlg(), &ShopScene::showFeverItemWindow},
      {"sii_fever_3.png", MINI_FEVER_ITEM_NAME, dataManager->getMiniFeverTimeFlg(), &ShopScene::showMiniFeverItemWindow},
      {"sii_shield100.png", DEFENCE_ITEM_NAME, false, &ShopScene::showDefenceItemWindow},
      {"sii_shield50.png", MINI_DEFENCE_ITEM_NAME, false, &ShopScene::showMiniDefenceItemWindow},
  };
  // Runs parallel to items, so both arrays must keep the same order. The zeros of the guards are
  // not read, because their running is false.
  const int remaining[] = {dataManager->getFeverTime(), dataManager->getMiniFeverTime(), 0, 0};
  // The review copy of the game offers no review reward, so no x5 boost either.
  const int first = KestoAdManager::isReview() ? 1 : 0;
  float x = 0;
  float previousWidth = 0;
  for (int k = first; k < 4; ++k) {
    auto* icon = engine::Sprite::createWithSpriteFrameName(items[k].icon);
    const engine::Size size = icon->getContentSize();
    // The step between two centres is half the previous width plus 80; the current width plays no
    // part. After an icon 100 wide centred at x = 60, the next centre is 60 + 50 + 80 = 190.
    x = k == first ? visibleOrigin.x + 5 + size.width / 2 : x + previousWidth / 2 + 80;
    previousWidth = size.width;
    icon->setAnchorPoint(engine::Vec2(0.5f, 0));
    // The anchor is the bottom edge, so taking off the height leaves the icon's top 10 points
    // under the bar, whatever the size of the picture.
    icon->setPosition(x, barBottom - 10 - size.height);
    layer->addChild(icon, ITEM_ICON_TAG[k], ITEM_ICON_TAG[k]);

    auto* label = WindowFrame::text(items[k].running ? countdown(remaining[k]) : items[k].name, 18);
    if (items[k].running) label->setColor(engine::Color3B::ORANGE);
    label->setAnchorPoint(engine::Vec2(0.5f, 0));
    label->setPosition(x, icon->getPositionY() + 15);
    layer->addChild(label, ITEM_LABEL_TAG[k], ITEM_LABEL_TAG[k]);

    // The member pointer is copied out because the lambda outlives items, which is local to this
    // call.
    const auto open = items[k].open;
    addListButton(layer, ITEM_BUTTON_TAG[k], format("ItemBtn%d", k), engine::Vec2(0.5f, 0.5f),
                  engine::Vec2(x, icon->getPositionY() + size.height / 2), true,
                  [this, open](engine::Vec2) { (this->*open)(); });
  }
}

// ---- Labels -------------------------------------------------------------------------------------

void ShopScene::update(float dt) {
  feverLabelTimer += dt;
  if (feverLabelTimer < FEVER_LABEL_INTERVAL) return;
  // Restarting from zero drops any excess: steps of 0.3 refresh at 0.6, and the 0.1 left over is
  // not carried on. One long frame causes a single refresh.
  feverLabelTimer = 0;
  if (dataManager->getFeverTimeFlg()) {
    // Remembers that the label holds a countdown, so the else branch puts the name back once after
    // the boost ends instead of at every refresh.
    feverLabelShown = true;
    changeFeverLabel();
  } else if (feverLabelShown) {
    feverLabelShown = false;
    changeFeverLabelItemName();
  }
  if (dataManager->getMiniFeverTimeFlg()) {
    miniFeverLabelShown = true;
    changeMiniFeverLabel();
  } else if (miniFeverLabelShown) {
    miniFeverLabelShown = false;
    changeMiniFeverLabelItemName();
  }
}

namespace {

std::string countdown(int seconds) {
  // In UTF-8 the text needs at most 9 bytes for the characters, 11 for the number and one for the
  // terminator, so 64 leaves ample room.
  char text[64];
  std::snprintf(text, sizeof text, "剩余%d秒", seconds);
  return text;
}

void showLabel(engine::Node* layer, int tag, const std::string& text, engine::Color3B colour) {
  auto* label = layer ? layer->getChildByTag<engine::Label>(tag) : nullptr;
  // In the review copy showItem() creates no x5 label, yet update() may still ask for it, so a
  // missing page or label is passed over.
  if (!label) return;
  label->setString(text);
  label->setColor(colour);
}

}  // namespace

void ShopScene::changeFeverLabel() {
  showLabel(contentLayer(), ITEM_LABEL_TAG[0], countdown(dataManager->getFeverTime()), engine::Color3B::ORANGE);
}

void ShopScene::changeFeverLabelItemName() {
  showLabel(contentLayer(), ITEM_LABEL_TAG[0], FEVER_ITEM_NAME, engine::Color3B::BLACK);
}

void ShopScene::changeMiniFeverLabel() {
  showLabel(contentLayer(), ITEM_LABEL_TAG[1], countdown(dataManager->getMiniFeverTime()), engine::Color3B::ORANGE);
}

void ShopScene::changeMiniFeverLabelItemName() {
  showLabel(contentLayer(), ITEM_LABEL_TAG[1], MINI_FEVER_ITEM_NAME, engine::Color3B::BLACK);
}

// ---- Windows ------------------------------------------------------------------------------------

ModalLayer* ShopScene::openItemWindow(engine::Size size, const std::string& picture, const std::string& name,
                                      int held, const std::string& text, engine::Node** frame, float* bottom) {
  // This call fills frame, and everything below is measured from it, so it has to come first.
  ModalLayer* window = WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, size, 20, frame);
  auto* icon = engine::Sprite::createWithSpriteFrameName(picture);
  icon->setAnchorPoint(engine::Vec2(0, 1));
  icon->setPosition(WindowFrame::left(*frame) + 60, WindowFrame::top(*frame) - 30);
  window->addChild(icon);
  // Taken only after the anchor and position are set. The title, divider and text are placed from
  // this box, so moving the icon moves them along.
  const engine::Rect box = icon->getBoundingBox();

  auto* title = WindowFrame::text(name, 40);
  title->setAnchorPoint(engine::Vec2(0, 0.5f));
  title->setPosition(box.getMaxX() + 10, box.getMidY() - 20);
  window->addChild(title);

  engine::Node* divider = nullptr;
  float top = addDivider(window, (*frame)->getPositionX(), box.getMinY() - 10, &divider) - 20;
  // The count, and the description directly under it.
  for (const std::string& line : {format("所持数:%d个(最大%d个)", held, MAX_ITEMS), text}) {
    auto* label = WindowFrame::text(line, 32, 430);
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(divider->getBoundingBox().getMinX(), top);
    window->addChild(label);
    // Each label hangs from its top edge and the next one starts at its bottom. From top = 400, a
    // count 40 high puts the description at 360, and a description 80 high makes the returned
    // bottom 280.
    top -= label->getContentSize().height;
  }
  *bottom = top;
  return window;
}

namespace {

// An item window's button: enabled, `frame` pressed tinted gray and smaller (or the same
// picture when not `tinted`); disabled, `disabledFrame` that does nothing.
engine::MenuItemSprite* itemButton(const std::string& frame, const std::string& disabledFrame, bool enabled,
                                   bool tinted, engine::MenuItem::Callback callback) {
  if (enabled && tinted) return WindowFrame::button(frame, std::move(callback));
  const std::string& picture = enabled ? frame : disabledFrame;
  // The picture is created twice because the normal and the pressed state each need a node of
  // their own.
  auto* item = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(picture),
                                              engine::Sprite::createWithSpriteFrameName(picture), std::move(callback));
  item->setEnabled(enabled);
  return item;
}

}  // namespace

engine::Node* ShopScene::addUseButton(ModalLayer* window, float top, const std::string& enabledFrame,
                                      const std::string& disabledFrame, bool enabled, bool tinted,
                                      std::function<void()> use) {
  auto* button = itemButton(enabledFrame, disabledFrame, enabled, tinted, [use = std::move(use)](engine::Ref*) { use(); });
  button->setName("UseBtn");
  button->setAnchorPoint(engine::Vec2(0.5f, 1));
  button->setPosition(visibleOrigin.x + visibleSize.width / 2, top);
  addMenu(window, "ItemMenu", {button});
  // Handed back so that showMiniFeverItemWindow() can place the share buttons or the waiting time
  // below it; the guard window ignores it.
  return button;
}

void ShopScene::showFeverItemWindow() {
  engine::Node* frame = nullptr;
  float textBottom = 0;
  const int held = dataManager->getFeverItem();
  ModalLayer* window =
      openItemWindow(engine::Size(530, 530), "w_fever_5.png", FEVER_ITEM_NAME, held, "使用的1分钟里、回收金额提升5倍!!\n评论即可GET!!", &frame, &textBottom);

  // A running boost blocks the button even with items in stock, so a second one cannot be spent
  // during the countdown.
  const bool usable = held > 0 && !dataManager->getFeverTimeFlg();
  auto* use = itemButton("btn_review_use_0.png", "btn_review_use_1.png", usable, true, [this](engine::Ref*) {
    audioManager->clickSound();
    dataManager->decFeverItem();
    // All changes come before save(), so the spent item and the started boost are stored together.
    // The list label follows at the next refresh in update(), which reads the flag.
    dataManager->setFeverTime();
    dataManager->setFeverTimeFlg(true);
    dataManager->save();
    closeWindow();
  });
  use->setName("UseBtn");
  auto* review = itemButton("btn_review_0.png", "btn_review_1.png", dataManager->getReviewFlg() == 0, true,
                            [this](engine::Ref*) {
                              audioManager->clickSound();
                              // Whether or not a review is written, the reward comes with the press.
                              for (int i = 0; i < 5; ++i) dataManager->addFeverItem();
                              // Goes into the same save as the five boosts, ahead of the native
                              // call, so the reward and the mark that it was given stay in step.
                              // With the mark set, the next window builds this button disabled.
                              dataManager->setReviewFlg();
                              dataManager->save();
                              NativeLauncher::showReview(settings::APP_PACKAGE_ID);
                              closeWindow();
                            });
  review->setName("ReviewBtn");
  // Both buttons are anchored at mid-height, so half a button's height is taken off as well: with
  // the text ending at 300 and a button 60 high, y is 250 and the top edge 280.
  const float y = textBottom - 20 - use->getContentSize().height / 2;
  const float centre = frame->getPositionX();
  // This button is anchored at its right edge and the review button at its left, which keeps a
  // 10-point gap around the frame's centre whatever their widths.
  use->setAnchorPoint(engine::Vec2(1, 0.5f));
  use->setPosition(centre - 5, y);
  review->setAnchorPoint(engine::Vec2(0, 0.5f));
  review->setPosition(centre + 5, y);
  addMenu(window, "ItemMenu", {use, review});

  addCloseButton(window, frame, false);
}

void ShopScene::showMiniFeverItemWindow() {
  engine::Node* frame = nullptr;
  float textBottom = 0;
  const int held = dataManager->getMiniFeverItem();
  ModalLayer* window = openItemWindow(engine::Size(530, 670), "w_fever_3.png", MINI_FEVER_ITEM_NAME, held, "使用的1分钟里、回收金额提升3倍!!\n分享即可GET!!",
                                      &frame, &textBottom);

  const bool usable = held > 0 && !dataManager->getMiniFeverTimeFlg();
  engine::Node* use = addUseButton(window, textBottom - 10, "btn_use.png", "btn_use_g.png", usable, false, [this] {
    audioManager->clickSound();
    dataManager->decMiniFeverItem();
    dataManager->setMiniFeverTime();
    dataManager->setMiniFeverTimeFlg(true);
    dataManager->save();
    closeWindow();
  });
  // The box is in the coordinates of the button's menu; they serve for the window too because
  // addMenu() puts the menu at the window's origin.
  const engine::Rect useBox = use->getBoundingBox();

  if (dataManager->isSnsItem()) {
    // The reward is not given here but when the host reports the finished share.
    auto* facebook = itemButton("sns_f.png", "sns_f.png", true, false, [this](engine::Ref*) {
      NativeLauncher::openFacebookDialogWithItem(getShareText(), getSnsFileName());
      closeWindow();
    });
    facebook->setName("FacebookBtn");
    const float top = useBox.getMinY() - 10;
    facebook->setAnchorPoint(engine::Vec2(0, 0));
    facebook->setPosition(useBox.getMidX() + 30, top - facebook->getContentSize().height);
    auto* twitter = itemButton("sns_t.png", "sns_t.png", true, false, [this](engine::Ref*) {
      NativeLauncher::openTweetDialogWithItem(getShareText(), getSnsFileName());
      closeWindow();
    });
    twitter->setName("TwitterBtn");
    twitter->setAnchorPoint(engine::Vec2(1, 0));
    // Needs the Facebook button's final position, since it ends 30 points left of it. With the use
    // button centred at 320, Facebook starts at 350 and Twitter ends at 320.
    twitter->setPosition(facebook->getBoundingBox().getMinX() - 30, facebook->getPositionY());
    addMenu(window, "ShareMenu", {facebook, twitter});
  } else {
    const int wait = dataManager->getSnsItemInterval();
    // Splits the seconds into hours, minutes and seconds: 12307 gives 3, then 1507 / 60 = 25, then
    // 7, shown as 03:25:07. The text is computed when the window opens; update() refreshes only
    // the boost labels.
    auto* label = WindowFrame::text(format("再投稿%02d:%02d:%02d", wait / 3600, wait % 3600 / 60, wait % 60), 32);
    label->setName("ShareWait");
    label->setAnchorPoint(engine::Vec2(0.5f, 0));
    label->setPosition(useBox.getMidX(), useBox.getMinY() - 20 - label->getContentSize().height);
    window->addChild(label);
  }

  addCloseButton(window, frame, false);
}

void ShopScene::showDefenceItemWindow() {
  showGuardWindow("w_sii_shield100.png", DEFENCE_ITEM_NAME, dataManager->getDefenceItem(), "启动游戏时可以防御一次被害!!",
                  dataManager->getDefenceItemState() != 0, [this] {
                    // Only the stock and the duty state change here; showGuardWindow() adds the
                    // click, the save and the closing.
                    dataManager->decDefenceItem();
                    dataManager->setDefenceState(1);
                  });
}

void ShopScene::showMiniDefenceItemWindow() {
  showGuardWindow("w_sii_shield50.png", MINI_DEFENCE_ITEM_NAME, dataManager->getMiniDefenceItem(), format("启动游戏时可以防御一次被害%d%%!!", 50),
                  dataManager->getMiniDefenceItemState() != 0, [this] {
                    dataManager->decMiniDefenceItem();
                    dataManager->setMiniDefenceState(1);
                  });
}

void ShopScene::showGuardWindow(const std::string& picture, const std::string& name, int held, const std::string& text,
                                bool active, std::function<void()> use) {
  engine::Node* frame = nullptr;
  float textBottom = 0;
  ModalLayer* window = openItemWindow(engine::Size(530, 560), picture, name, held, text, &frame, &textBottom);
  // Being on duty takes precedence over the stock: the mark appears even with none left, and no
  // second guard of the kind can be spent until its state is 0 again.
  if (active) {
    // That guard is already on duty: a picture saying so instead of a button.
    auto* mark = engine::Sprite::createWithSpriteFrameName("btn_use_y.png");
    mark->setName("InUse");
    mark->setAnchorPoint(engine::Vec2(0.5f, 1));
    mark->setPosition(frame->getPositionX(), textBottom - 20);
    window->addChild(mark);
  } else {
    addUseButton(window, textBottom - 20, "btn_use.png", "btn_use_g.png", held > 0, true, [this, use = std::move(use)] {
      audioManager->clickSound();
      // Has to run before save(), or the spent guard and its new state would be left out of what
      // is stored.
      use();
      dataManager->save();
      closeWindow();
    });
  }
  addCloseButton(window, frame, false);
}

std::string ShopScene::getSnsFileName() { return engine::FileUtils::getInstance().fullPathForFilename("sns.jpg"); }

// Nothing is put between the two parts, so any space or line break before the address has to be at
// the end of SHARE_MESSAGE.
std::string ShopScene::getShareText() { return std::string(SHARE_MESSAGE) + settings::GAME_PAGE_URL; }

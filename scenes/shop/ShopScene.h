// The shop screen: one vertically scrolling page between the header and the footer with three
// sections, top to bottom: the item shop (use the boosts and guards, earn more by a review or a
// share), the office build list (the player's own office, which sets the tap level) and the
// debtors' office upgrades (levels 2 to 4 of each debtor, which multiply its income). Every
// purchase or use opens a window over the page at tag 193; a build, or level 4 of a debtor,
// plays its story episode at tag 194.
//
//   engine::Director::getInstance()->replaceScene(ShopScene::createScene());
//
// Node paths (below the scene): the page is "ShopScene/115/116"; on it office i has its picture
// at 122 - i and its button "OfficeBtn<i>" at 127 - i; debtor a its row at 137 - a, its cover at
// 147 - a and the button of office level c + 1 "AreaLv<a>-<c>" (tag 150); item k (x5 boost, x3
// boost, guard, half guard) its icon at 151 + k, its button "ItemBtn<k>" at 158 - k and its
// label at 159 + k. A window's buy or build button is "UnlockMenu/UnlockBtn", an item's use
// button "ItemMenu/UseBtn", the review button "ReviewBtn", the share buttons "TwitterBtn" and
// "FacebookBtn", the close button "CloseBtn".
//
// List buttons open their window only when the page moved less than PageButtons::TAP_SLOP
// points between the finger going down and coming up, so a drag that starts on one scrolls the
// page instead.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"
#include "scenes/common/PageButtons.h"
#include "scenes/common/MainScreen.h"
#include "state/Money.h"

#include <functional>
#include <string>
#include <vector>

class AudioManager;
class DataManager;
class ModalLayer;

namespace engine {
class Button;
class Label;
class MenuItemSprite;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

class ShopScene : public MainScreen {
 public:
  static const char* const FEVER_ITEM_NAME;         // the x5 boost
  static const char* const MINI_FEVER_ITEM_NAME;    // the x3 boost
  static const char* const DEFENCE_ITEM_NAME;       // the full guard
  static const char* const MINI_DEFENCE_ITEM_NAME;  // the half guard
  // The text of a share, before the game page's address.
  static const char* const SHARE_MESSAGE;

  // On the screen.
  static constexpr int BACKGROUND_TAG = 114;
  static constexpr int SCROLL_TAG = 115;
  static constexpr int WINDOW_TAG = 193;
  static constexpr int SCENARIO_TAG = 194;
  // On the page.
  static constexpr int CONTENT_TAG = 116;
  static constexpr int BAR_TAG = 117;
  static constexpr int OFFICE_PICTURE_TAG = 122;  // minus the office
  static constexpr int OFFICE_BUTTON_TAG = 127;   // minus the office
  static constexpr int AREA_ROW_TAG = 137;        // minus the debtor
  static constexpr int AREA_COVER_TAG = 147;      // minus the debtor
  static constexpr int STAMP_TAG = 149;
  static constexpr int AREA_CELL_TAG = 150;
  // The four items in list order (x5 boost, x3 boost, guard, half guard).
  static constexpr int ITEM_ICON_TAG[4] = {151, 152, 153, 154};
  static constexpr int ITEM_BUTTON_TAG[4] = {158, 157, 156, 155};
  static constexpr int ITEM_LABEL_TAG[4] = {159, 160, 161, 162};

  // Most items of a kind the player holds.
  static constexpr int MAX_ITEMS = 9;
  // Seconds between two refreshes of the boost labels.
  static constexpr float FEVER_LABEL_INTERVAL = 0.5f;

  static engine::Scene* createScene();
  static ShopScene* create();
  bool init() override;
  // Refreshes the two boost labels of the item section twice a second.
  void update(float dt) override;

  void showFooterBtn() override;
  // The page with its three sections inside the scroll view (tag 115), open at its top.
  void showScrollView();
  void showItem(engine::Node* layer);
  void showTapLv(engine::Node* layer);
  void showAreaLv(engine::Node* layer);

  // ---- Offices (the tap level) ----
  // The build window of office `index`; `position` is its list button's top-left corner.
  void showTapLvWindow(int index, engine::Vec2 position);
  // A small stamp with its top-left corner at `position` on the page.
  void officeStamp(engine::Vec2 position);
  // After a build: the next office in the list shows its picture and can be opened.
  void updateTapLv();

  // ---- Debtors' office levels ----
  // The window of office level `cell` + 1 of debtor `area`; `position` is the cell button's
  // top-left corner. Cell 0 (level 1, held from the unlock) has none.
  void showAreaLvWindow(int area, int cell, engine::Vec2 position);
  // After a purchase: the window's button is disabled, a big stamp shrinks onto `windowPosition`
  // in the window and a small one lands on the page at `listPosition`.
  void stampAnim(engine::Node* window, engine::Vec2 windowPosition, engine::Vec2 listPosition);

  // ---- Items ----
  void showFeverItemWindow();
  void showMiniFeverItemWindow();
  void showDefenceItemWindow();
  void showMiniDefenceItemWindow();
  // A boost's label shows its countdown in orange, or its name in black again.
  void changeFeverLabel();
  void changeFeverLabelItemName();
  void changeMiniFeverLabel();
  void changeMiniFeverLabelItemName();
  // The full path of the picture every share carries ("sns.jpg" among the resources).
  static std::string getSnsFileName();
  // What a share says: the message and the game page's address.
  static std::string getShareText();

  // ---- The screen ----
  // The medal cut-in, sliding across the screen.
  void showAchivementCutIn();
  // The full-screen ad a few seconds into the visit, outside review mode.
  void showNendAdInter(float dt);

  // A medal earned by a build or an upgrade waits for the window's close button.
  bool isCutInPending() const { return cutInPending; }

 private:
  // A section's bar, `drop` points below the top of the page; returns its bottom.
  float addBar(engine::Node* layer, const std::string& frame, float drop) const;
  // A list button over a picture of the page at `tag`: on a touch that did not scroll the page
  // it clicks and calls `open` with its top-left corner.
  engine::Button* addListButton(engine::Node* layer, int tag, const std::string& name, engine::Vec2 anchor,
                                engine::Vec2 position, bool enabled, std::function<void(engine::Vec2 topLeft)> open);
  engine::ScrollView* scrollView() const;
  engine::Node* contentLayer() const;
  // A small "sumi.png" stamp with its top-left corner at `position` on `layer`, tag 149.
  static void addSmallStamp(engine::Node* layer, engine::Vec2 position);

  void closeWindow();
  // `items` in one menu named `name` at the origin of `window`.
  static void addMenu(engine::Node* window, const std::string& name, const std::vector<engine::MenuItem*>& items);
  // The buy or build button of a window, "UnlockMenu/UnlockBtn", top-centred at `topCentre`.
  static engine::MenuItemSprite* addUnlockButton(engine::Node* window, const std::string& picture, bool enabled,
                                                 engine::Vec2 topCentre, engine::MenuItem::Callback buy);
  // The close button; `cutIn`: it shows a medal earned meanwhile first.
  void addCloseButton(ModalLayer* window, engine::Node* frame, bool cutIn);
  // Below the divider `top`: the price line ("◆...:" on the left, the amount on the right) and a
  // second divider. Returns the price label; `below` receives the second divider's bottom.
  engine::Label* addPriceLine(ModalLayer* window, engine::Node* frame, float top, const std::string& caption,
                              Money price, float* below);
  // A divider centred at `x` with its top at `top`; returns its bottom.
  static float addDivider(engine::Node* window, float x, float top, engine::Node** divider = nullptr);
  // When the bottom-anchored `picture` on top of a window would rise above its frame: lowers
  // the window's contents (all but the frame and `keep`) into the room under `lowest`, then
  // shrinks the picture for whatever room is still missing.
  static void settleContents(engine::Node* window, engine::Node* frame, engine::Sprite* picture, float lowest,
                             engine::Node* keep);
  static std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
  // A new item window of `size`: the item's picture and name, a divider, the count held and
  // `text` under it. `frame` receives the frame, `bottom` the bottom of the text.
  ModalLayer* openItemWindow(engine::Size size, const std::string& picture, const std::string& name, int held,
                             const std::string& text, engine::Node** frame, float* bottom);
  // The use button of an item window, top-centred at `top` ("ItemMenu/UseBtn"); enabled it shows
  // `enabledFrame` (pressed: tinted gray and smaller when `tinted`), else `disabledFrame`.
  engine::Node* addUseButton(ModalLayer* window, float top, const std::string& enabledFrame,
                             const std::string& disabledFrame, bool enabled, bool tinted, std::function<void()> use);
  // The window of a guard; `use` takes one from the stock and puts it on duty.
  void showGuardWindow(const std::string& picture, const std::string& name, int held, const std::string& text,
                       bool active, std::function<void()> use);
  // Plays story episode `index` over the screen and records the day it opened.
  void playStory(int index);

  void buildOffice(engine::Label* price, engine::Vec2 position, int index);
  void buyAreaLv(engine::Node* window, engine::Node* frame, engine::Label* price, int area, int cell,
                 engine::Vec2 position);

  DataManager* dataManager = nullptr;
  AudioManager* audioManager = nullptr;
  // The page's list buttons: where the page stood at the last touch-down on one.
  PageButtons listButtons{this, SCROLL_TAG};
  float feverLabelTimer = 0;
  bool feverLabelShown = false;
  bool miniFeverLabelShown = false;
  bool cutInPending = false;
};

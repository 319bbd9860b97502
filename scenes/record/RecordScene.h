// The record screen: one vertically scrolling page between the header and the footer with the
// player's title and lifetime statistics, a row of share buttons, the grid of the 25 medals
// (each opens a window telling what it is awarded for) and the list of the 24 story episodes
// (each one unlocked can be replayed). Opening the screen awards the medals for collecting
// medals, before the page is built, so the page already shows them. The page is a snapshot
// taken when the screen is built; nothing on it changes while it is open. The class also
// carries the medal tables, by medal index.
//
//   engine::Director::getInstance()->replaceScene(RecordScene::createScene());
//
// Node paths below the screen layer "RecordScene": the page is "164/165"; on it the share menu
// (173) with "TwitterBtn", "FacebookBtn" and "LineBtn", the medal pictures (174) and their
// buttons (175) named "MedalBtn0" to "MedalBtn24", the episode menus (176) with the items
// "StoryBtn0" to "StoryBtn23" and their dates (177). The medal window is 193 (its close button
// "193/**/CloseBtn"), a replay 194, the exit window 204. The page's buttons let a drag that
// starts on them scroll the page, and act only when the page moved less than
// PageButtons::TAP_SLOP between touch-down and touch-up.
#pragma once

#include "engine/base/Geometry.h"
#include "scenes/common/MainScreen.h"
#include "scenes/common/PageButtons.h"
#include "state/GameTexts.h"
#include "state/Money.h"

#include <string>

class DataManager;

namespace engine {
class Node;
class Scene;
}  // namespace engine

class RecordScene : public MainScreen {
 public:
  // Atlas frame of each medal's rim ("w_" in front names the large version).
  static const char* const MEDAL_FILENAME[25];
  // What each medal is awarded for (the game's text table).
  static constexpr const char* const (&ACHIVEMENT_TEXT)[25] = GameTexts::ACHIVEMENT_TEXT;

  static constexpr int MEDAL_COUNT = 25;
  static constexpr int STORY_COUNT = 24;
  static constexpr int MEDALS_PER_ROW = 5;
  static constexpr float CONTENT_HEIGHT = 2750;
  // Where the medal and the story sections begin, in design points below the page's top: the
  // middle of the medal section's bar, and the bottom of the story section's.
  static constexpr float MEDAL_BAR_BELOW_TOP = 700;
  static constexpr float STORY_BAR_BELOW_TOP = 1450;
  // A medal window's condition text keeps this far above the frame's bottom edge, and is made
  // no smaller than this to get there.
  static constexpr float CONDITION_MARGIN = 20;
  static constexpr float CONDITION_MIN_SIZE = 24;
  // A statistic's value stands in the space from its caption (and this gap) to its column's
  // right edge; a longer one is shrunk to stay there, never below VALUE_MIN_SIZE of its size
  // while its text is one a save can hold: the largest amount (21 characters) needs 97 % beside
  // the longest caption of an amount.
  static constexpr float VALUE_GAP = 14;
  static constexpr float VALUE_MIN_SIZE = 0.6f;

  // Children of the screen, and of the page, by tag (each child's z-order equals its tag).
  static constexpr int BACKGROUND_TAG = 163;
  static constexpr int SCROLL_TAG = 164;
  static constexpr int CONTENT_TAG = 165;
  static constexpr int SNS_MENU_TAG = 173;
  static constexpr int MEDAL_TAG = 174;
  static constexpr int MEDAL_BTN_TAG = 175;
  static constexpr int STORY_MENU_TAG = 176;
  static constexpr int STORY_DATE_TAG = 177;
  static constexpr int WINDOW_TAG = 193;
  static constexpr int SCENARIO_TAG = 194;

  static engine::Scene* createScene();
  static RecordScene* create();
  bool init() override;

  void showFooterBtn() override;
  // Awards the medals for holding 10, 15, 20 and 24 medals, each counted after the one before.
  void checkAchivementMedal();
  // The scrolling page with its four sections.
  void showScrollView();
  void showRecord(engine::Node* layer);
  void showSns(engine::Node* layer);
  // The medal section ("performance"): its bar with the counter, and the grid of the medals.
  void showPeform(engine::Node* layer);
  void showStory(engine::Node* layer);
  // The window of medal i: its large picture (stamped when held) and what it is awarded for.
  void showMedalWindow(int i);
  // Replays story episode i on top of the page.
  void showScenario(int i);
  bool storyComing = false;  // a story was asked for and its pictures are being made
  // The full path of the picture attached to every share.
  std::string getSnsFileName() const;

  // An amount in full with "," every three digits: 1234567 -> "1,234,567".
  static std::string numberFormat(Money v);
  // The date of an episode's first showing, yyyymmdd, as the list writes it: 20150307 -> "2015/3/7".
  static std::string dateFormat(int yyyymmdd);
  // "held/total (percent%)", the percentage rounded down.
  static std::string counterFormat(int held, int total);
  // The share message: the lifetime total in the message text, then the game page address.
  static std::string shareMessage(Money totalMoney);

 private:
  DataManager* dataManager = nullptr;
  // Where the page stood when a medal button, and when the page itself (a share button or an
  // episode title included), was last touched down.
  PageButtons medalButtons{this, SCROLL_TAG};
  PageButtons pageButtons{this, SCROLL_TAG};
};

// The office screen, where the player spends nearly all play time: the telephone to tap, the
// list of the ten debtors, the debtors walking to the desk, the header that earns the income and
// the footer that leads to the shop and the records. Its frame loop sends the walking debtors
// out, refreshes the debtor labels, starts the door-breaking event every 60 s of play, looks for
// the intruder once a second and walks a new player through the tutorial. Windows, cut-ins, the
// story player, the door event and the exit window come and go on top of it, each at its tag.
//
// The implementation is spread by concern: GameScene.cpp (set-up, frame loop, back key, fixed
// pieces), GameSceneTap.cpp (tapping and combos), GameSceneArea.cpp (the debtor list and the
// walking figures), GameSceneWindows.cpp (unlock and loan windows), GameSceneMob.cpp (the
// intruder), GameSceneDialogs.cpp (login bonus, medal cut-in, settings, ads, exit window),
// GameSceneTutorial.cpp and GameSceneShutter.cpp (the door event's start and outcome).
//
//   engine::Director::getInstance()->replaceScene(GameScene::createScene());
#pragma once

#include "engine/base/Geometry.h"
#include "scenes/common/MainScreen.h"
#include "state/Money.h"

#include <string>

class AudioManager;
class DataManager;

namespace engine {
class Label;
class Node;
class Scene;
class ScrollView;
class Sprite;
}  // namespace engine

class GameScene : public MainScreen {
 public:
  // Children of the scene, by tag (each child's z-order equals its tag).
  // The pavement behind the debtor list, filling the gap between the list and the footer bar.
  static constexpr int LIST_FLOOR_TAG = 6;
  static constexpr int BACKGROUND_TAG = 7;
  static constexpr int OFFICE_TAG = 8;
  static constexpr int WALKER_TAG = 9;
  static constexpr int SHADOW_LOW_TAG = 11;
  static constexpr int AREA_LIST_TAG = 12;
  static constexpr int AREA_CONTAINER_TAG = 13;
  static constexpr int SHADOW_TAG = 94;
  static constexpr int DUMMY_BTN_TAG = 95;
  static constexpr int SETTING_BTN_TAG = 96;
  static constexpr int AD_ICON_TAG = 97;
  static constexpr int MOB_TAG = 100;
  static constexpr int CAR_TAG = 101;
  static constexpr int CAR_EFFECT_TAG = 102;
  static constexpr int COMMENT_PICTURE_TAG = 103;
  static constexpr int COMMENT_STRIP_TAG = 104;
  static constexpr int COMMENT_TEXT_TAG = 105;
  static constexpr int TAP_LAYER_TAG = 106;
  static constexpr int TAP_MENU_TAG = 107;
  static constexpr int TAP_POINT_TAG = 108;
  static constexpr int TAP_EFFECT_TAG = 109;
  static constexpr int COMBO_TAG = 110;
  static constexpr int COMBO_NUMBER_TAG = 111;
  static constexpr int COMBO_TEXT_TAG = 112;
  static constexpr int COMBO_BONUS_TAG = 113;
  static constexpr int SHUTTER_TAG = 183;
  static constexpr int ARROW_TAG = 189;
  static constexpr int CUT_IN_TAG = 190;
  static constexpr int WINDOW_TAG = 193;
  static constexpr int SCENARIO_TAG = 194;
  // The telephone's centre stands this many design points below the middle of the design's
  // height (on the office picture, which is laid out from the screen's top).
  static constexpr float TAP_BUTTON_BELOW_MIDDLE = 140;
  // The telephone is lit at each tap and dims again TAP_DIM_DELAY_SECONDS after the last one,
  // fading to its idle opacity over TAP_DIM_SECONDS; the action doing it is tagged so.
  static constexpr float TAP_DIM_DELAY_SECONDS = 1;
  static constexpr float TAP_DIM_SECONDS = 0.3f;
  static constexpr int TAP_DIM_ACTION_TAG = 10;
  // How long the combo bonus's text stays beside the combo counter, in seconds.
  static constexpr float COMBO_BONUS_SECONDS = 1;
  // Figures of one debtor on their way to the desk at most.
  static constexpr int MAX_WALKERS = 50;

  static engine::Scene* createScene();
  static GameScene* create();
  bool init() override;
  void update(float dt) override;
  void onExit() override;

  // Fixed pieces and the footer.
  void showMain();
  void showFooterBtn() override;

  // Tapping.
  void showTapBtn();
  void showDummyBtn();
  void tapTelephone();
  void showConstantTap();
  void showTapPoint(Money amount);
  void showTapEffect();
  void showTapEffectChara();
  void showTapComment();

  // The debtor list and the figures walking to the desk.
  void showArea();
  void pressPlusBtn(int i);
  void updateAreaMoney(int i);
  void areaBtnEnable();
  void areaUnlockAnim(int i);
  void moveCharaAction(engine::Sprite* sprite, int i);
  void showCharacter();
  void moveCenterAction(engine::Sprite* figure, int i, int j);

  // The unlock and loan windows.
  void showAreaUnlockWindow(int i);
  void showAreaAddNumWindow(int i);

  // The intruder.
  void showMobChara();
  void exitMobChara();
  // Visits of intruders already over (a schedule far behind the clock) settled at once, with one
  // theft banner for their sum.
  void settleImpediments();

  // Dialogs and ads.
  void showLoginBonusWindow(int kind);
  void showAchivementCutIn();
  void showSettingWindow();
  void showAdMobInter(float dt);
  // The report of a time away, once the office is free for a window; then a login bonus that
  // waited for it (GameSceneAbsence.cpp).
  void showAbsenceWindow();

  // The tutorial.
  void showTutorial();

  // The door-breaking event: its start, its layer and its outcome.
  void startShutter();
  void showShutter();
  void endShutter();

  // A story episode on top of the office, its open date recorded first.
  void showScenario(int index);

  // Read by the tests and the benchmark.
  int getTapCount() const { return tapCount; }
  int getWalkingCount(int i) const { return walkingCount[i]; }

 private:
  engine::Node* areaContainer() const;
  engine::Node* officePicture() const;
  // The lend button of debtor i, or null.
  engine::Node* plusButton(int i) const;
  // The close button of a window: a click, and the window (tag 193) removed.
  void addWindowCloseButton(engine::Node* overlay, engine::Node* frame);
  // The tutorial's pointing arrow over a node, at tag 189 of `parent`.
  void showArrow(engine::Node* parent, engine::Vec2 bottomCentre, float rotation);
  void showTutorialWindow(int state);
  // True, the login bonus of that kind kept for later, while another window is open.
  bool waitForWindow(int bonusKind);
  void completeTutorialStep();
  // A height of the design's office (the upper part of the screen, under the header) where the
  // office is now: it keeps its distance to the top of the visible area.
  float officeY(float designY) const { return visibleOrigin.y + visibleSize.height - (winSize.height - designY); }

  float shutterTimer = 0;
  float mobCheckTimer = 0;
  float tutorialTimer = 0;
  bool shutterPending = false;
  int tapCount = 0;
  int savedTapCount = 0;
  int walkingCount[10] = {};
  DataManager* dataManager = nullptr;
  AudioManager* audioManager = nullptr;
  int waitingBonusKind = -1;  // a login bonus to announce once the window before it is closed
};

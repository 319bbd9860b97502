// The tutorial that walks a new player through the first steps: sixteen states, each staged by
// showTutorial (a message window, a pointing arrow, one button freed, a story or an event) and
// completed by the action it asks for, after which the frame loop stages the next one.
#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/action/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/TouchGuard.h"
#include "scenes/common/UILayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/ScenarioLayer.h"
#include "state/DataManager.h"
#include "state/LoginBonus.h"

#include <algorithm>
#include <string>

namespace {

// What the OK button of a tutorial window does. Paid: the step was completed and saved as the
// window opened (its reward is paid once, whatever happens to the game while the window is up);
// OK lets the next step come.
enum class OkKind { Close, Advance, Door, Paid };

struct TutorialWindow {
  int state;
  float width, height;
  std::string text;
  OkKind ok;
};

using DM = DataManager;

const TutorialWindow kWindows[] = {
    {DM::TUTORIAL_TAP_STATE, 530, 430,
     "首先是给债务者\n打电话让他们还钱。\n\n要回收先点击电话15回。", OkKind::Close},
    {DM::TUTORIAL_FIRST_UNLOCK_STATE, 530, 430,
     "你看，有自由职业者过来谈融资的事了。\n\n点击 ＋ 就可以进行融资。", OkKind::Close},
    {DM::TUTORIAL_REPAYMENT_STATE, 570, 530,
     "这家伙是我们的奴隶了。\n在事务所不断打电话要求还钱。\n你要是不追着要的话\n很可能连本金都要不回来。\n要注意啊。\n\n※"
     "关闭游戏也会自动还钱。",
     OkKind::Advance},
    {DM::TUTORIAL_INTRUDER_WARNING_STATE, 530, 430,
     "啊？外面很吵啊…。\n最近有些家伙多管闲事。\n你要是看见了就给我打回去。", OkKind::Advance},
    {DM::TUTORIAL_INTRUDER_ADVICE_STATE, 530, 460,
     "还有啊。\n打回去也是可以拿到钱的。\n但是你要注意放置久了对我们没好处。", OkKind::Advance},
    {DM::TUTORIAL_SECOND_DEBTOR_STATE, 530, 460,
     "这回是一个OL来谈融资的事了。\n应该能回收贷款了。\n融资的方法清楚了吗？", OkKind::Advance},
    {DM::TUTORIAL_SHUTTER_STATE, 530, 460,
     "装的凶恶点，\n这才能唬住来事务所的债务者啊。\n快点去讨债。\n\n※融资成功开始回收资金＆点击继续！",
     OkKind::Door},
    {DM::TUTORIAL_SHUTTER_ADVICE_STATE, 530, 560,
     "债务者躲着不肯还钱啊。\n那样的家伙哪怕把门撬开都要让他们还钱。\n懂了不？\n\n※以后讨债就由你来了。\n没有什么不敢撬的！",
     OkKind::Advance},
    {DM::TUTORIAL_REWARD_STATE, 530, 430, "教程结束获得奖励\n" + std::to_string(DM::TUTORIAL_REWARD_MONEY) + "円",
     OkKind::Paid},
};

}  // namespace

void GameScene::completeTutorialStep() {
  dataManager->addTutorialState();
  dataManager->save();
  dataManager->setTutorialFlg(false);
}

void GameScene::showScenario(int index) { ScenarioLayer::play(this, index, true); }

void GameScene::showArrow(engine::Node* parent, engine::Vec2 bottomCentre, float rotation) {
  auto* arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
  arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
  arrow->setPosition(bottomCentre);
  arrow->setRotation(rotation);
  // Over the telephone it stays with the office; in the list, the list carries it.
  if (parent == this) arrow->followScreen(engine::Vec2(0.5f, 1));
  parent->addChild(arrow, ARROW_TAG, ARROW_TAG);
  arrow->runAction(engine::RepeatForever::create(engine::Blink::create(2, 5)));
}

void GameScene::showTutorialWindow(int state) {
  const TutorialWindow* window = nullptr;
  for (const auto& w : kWindows)
    if (w.state == state) window = &w;
  if (!window) return;
  // One window at a time: a step's window left open until the next step comes (the door step's,
  // when the clock under it started the event) gives way to the new one.
  removeChildByTag(WINDOW_TAG);
  engine::Node* frame = nullptr;
  engine::Node* overlay = WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize},
                                                  engine::Size(window->width, window->height), 20, &frame);
  // The player may still be tapping what the last step asked for.
  TouchGuard::holdBack(overlay);
  auto* text = WindowFrame::text(window->text, 26, state == DM::TUTORIAL_REPAYMENT_STATE ? 450 : 410);
  text->setAnchorPoint(engine::Vec2(0, 0.5f));
  text->setPosition(WindowFrame::left(frame) + 60, frame->getPositionY() + 50);
  overlay->addChild(text);

  const OkKind kind = window->ok;
  auto* ok = WindowFrame::addDefaultButton(overlay, "ok_btn.png", engine::Vec2(0.5f, 0),
                                    engine::Vec2(frame->getPositionX(), WindowFrame::bottom(frame) + 30),
                                    [this, kind](engine::Ref*) {
                                      audioManager->playSound("se/click.mp3");
                                      if (kind == OkKind::Advance) completeTutorialStep();
                                      if (kind == OkKind::Paid) dataManager->setTutorialFlg(false);
                                      removeChildByTag(WINDOW_TAG);
                                      // The frame loop's own clock may have started the event
                                      // while the window was up; it is not started twice.
                                      if (kind == OkKind::Door && !dataManager->getShutterFlg() && !shutterPending)
                                        startShutter();
                                    });
  ok->setName("OkBtn");
}

void GameScene::showTutorial() {
  dataManager->setTutorialFlg(true);
  const int state = std::min(dataManager->getTutorialState(), DM::TUTORIAL_END_STATE);
  auto setPlusEnabled = [this](int i, bool enabled) {
    if (auto* plus = dynamic_cast<engine::MenuItem*>(plusButton(i))) plus->setEnabled(enabled);
  };
  auto pointAtPlus = [this](int i) {
    engine::Node* plus = plusButton(i);
    engine::Node* container = areaContainer();
    if (!plus || !container) return;
    const engine::Rect box = plus->getBoundingBox();
    showArrow(container, engine::Vec2(box.getMinX(), box.getMidY()), -90);
  };

  switch (state) {
    case DM::TUTORIAL_OPENING_STORY_STATE: showScenario(0); break;
    case DM::TUTORIAL_TAP_STATE:
      if (auto* layer = getChildByTag(TAP_LAYER_TAG))
        if (auto* menu = layer->getChildByTag(TAP_MENU_TAG))
          if (auto* button = menu->getChildByName("TapBtn"))
            showArrow(this, engine::Vec2(button->getBoundingBox().getMidX(), button->getBoundingBox().getMaxY()), 0);
      break;
    case DM::TUTORIAL_FIRST_UNLOCK_STATE:
    case DM::TUTORIAL_SECOND_UNLOCK_STATE:
      setPlusEnabled(dataManager->getTutorialUnlockArea(), true);
      pointAtPlus(dataManager->getTutorialUnlockArea());
      break;
    case DM::TUTORIAL_INTRUDER_STATE:
      setPlusEnabled(0, false);  // the first debtor's loan is made
      showMobChara();
      break;
    case DM::TUTORIAL_SECOND_DEBTOR_STATE:
      if (auto* list = getChildByTag<engine::ScrollView>(AREA_LIST_TAG)) list->jumpToPercentVertical(10);
      break;
    case DM::TUTORIAL_SHUTTER_STATE:
      setPlusEnabled(1, false);  // the second debtor's loan is made
      break;
    case DM::TUTORIAL_CLOSING_STORY_STATE: showScenario(1); break;
    case DM::TUTORIAL_REWARD_STATE:
      // The reward and the step's completion in one save: a game restarted while the window is
      // up goes on from the next step and is not paid again.
      dataManager->addCurrentMoney(DM::TUTORIAL_REWARD_MONEY);
      dataManager->addTutorialState();
      dataManager->save();
      break;
    case DM::TUTORIAL_LOGIN_BONUS_STATE:
      showLoginBonusWindow(LoginBonus::getInstance()->addItem(*dataManager));
      completeTutorialStep();
      showTutorial();
      return;
    case DM::TUTORIAL_END_STATE:
      NativeLauncher::sendScreen("TutorialEnd");
      completeTutorialStep();
      footerLayer->showGameBtn();
      areaBtnEnable();
      return;
    default: break;
  }
  showTutorialWindow(state);
}

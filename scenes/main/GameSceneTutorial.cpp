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
#include "scenes/common/WindowFrame.h"
#include "scenes/main/GameScene.h"
#include "scenes/main/UILayer.h"
#include "scenes/record/ScenarioLayer.h"
#include "state/DataManager.h"
#include "state/LoginBonus.h"

#include <algorithm>

namespace {

// What the OK button of a tutorial window does. Paid: the step was completed and saved as the
// window opened (its reward is paid once, whatever happens to the game while the window is up);
// OK lets the next step come.
enum class OkKind { Close, Advance, Door, Paid };

struct TutorialWindow {
  int state;
  float width, height;
  const char* text;
  OkKind ok;
};

const TutorialWindow kWindows[] = {
    {1, 530, 430, "首先是给债务者\n打电话让他们还钱。\n\n要回收先点击电话15回。", OkKind::Close},
    {2, 530, 430, "你看，有自由职业者过来谈融资的事了。\n\n点击 ＋ 就可以进行融资。", OkKind::Close},
    {3, 570, 530,
     "这家伙是我们的奴隶了。\n在事务所不断打电话要求还钱。\n你要是不追着要的话\n很可能连本金都要不回来。\n要注意啊。\n\n※"
     "关闭游戏也会自动还钱。",
     OkKind::Advance},
    {4, 530, 430, "啊？外面很吵啊…。\n最近有些家伙多管闲事。\n你要是看见了就给我打回去。", OkKind::Advance},
    {6, 530, 460, "还有啊。\n打回去也是可以拿到钱的。\n但是你要注意放置久了对我们没好处。", OkKind::Advance},
    {7, 530, 460, "这回是一个OL来谈融资的事了。\n应该能回收贷款了。\n融资的方法清楚了吗？", OkKind::Advance},
    {9, 530, 460,
     "装的凶恶点，\n这才能唬住来事务所的债务者啊。\n快点去讨债。\n\n※融资成功开始回收资金＆点击继续！",
     OkKind::Door},
    {10, 530, 560,
     "债务者躲着不肯还钱啊。\n那样的家伙哪怕把门撬开都要让他们还钱。\n懂了不？\n\n※以后讨债就由你来了。\n没有什么不敢撬的！",
     OkKind::Advance},
    {12, 530, 430, "教程结束获得奖励\n2000円", OkKind::Paid},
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
  auto* text = WindowFrame::text(window->text, 26, state == 3 ? 450 : 410);
  text->setAnchorPoint(engine::Vec2(0, 0.5f));
  text->setPosition(WindowFrame::left(frame) + 60, frame->getPositionY() + 50);
  overlay->addChild(text);

  const OkKind kind = window->ok;
  auto* ok = WindowFrame::addButton(overlay, "ok_btn.png", engine::Vec2(0.5f, 0),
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
  const int state = std::min(dataManager->getTutorialState(), 14);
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
    case 0: showScenario(0); break;
    case 1:
      if (auto* layer = getChildByTag(TAP_LAYER_TAG))
        if (auto* menu = layer->getChildByTag(TAP_MENU_TAG))
          if (auto* button = menu->getChildByName("TapBtn"))
            showArrow(this, engine::Vec2(button->getBoundingBox().getMidX(), button->getBoundingBox().getMaxY()), 0);
      break;
    case 2:
      setPlusEnabled(0, true);
      pointAtPlus(0);
      break;
    case 5:
      setPlusEnabled(0, false);
      showMobChara();
      break;
    case 7:
      if (auto* list = getChildByTag<engine::ScrollView>(AREA_LIST_TAG)) list->jumpToPercentVertical(10);
      break;
    case 8:
      setPlusEnabled(1, true);
      pointAtPlus(1);
      break;
    case 9: setPlusEnabled(1, false); break;
    case 11: showScenario(1); break;
    case 12:
      // The reward and the step's completion in one save: a game restarted while the window is
      // up goes on from the next step and is not paid again.
      dataManager->addCurrentMoney(DataManager::TUTORIAL_REWARD_MONEY);
      dataManager->addTutorialState();
      dataManager->save();
      break;
    case 13:
      showLoginBonusWindow(LoginBonus::getInstance()->addItem());
      completeTutorialStep();
      showTutorial();
      return;
    case 14:
      NativeLauncher::sendScreen("TutorialEnd");
      completeTutorialStep();
      footerLayer->showGameBtn();
      areaBtnEnable();
      return;
    default: break;
  }
  showTutorialWindow(state);
}

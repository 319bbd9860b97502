/*
 * Builds the window that asks whether to quit and decides what the back key does on the screen
 * beneath it. A key listener hands each release of the back key to onBackKey, which looks for a
 * child of the screen at TAG: with none it runs the screen's opener, with one it ends the game.
 * That child is the whole record of the window being open, so show adds it at TAG and No removes
 * it by TAG. Both ways of quitting save before they end the application.
 */
#include "scenes/common/ExitWindow.h"

#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/WindowFrame.h"
#include "state/DataManager.h"

ExitWindow* ExitWindow::create() { return engine::makeRef<ExitWindow>(); }

bool ExitWindow::init() {
  if (!ModalLayer::init()) return false;
  auto* director = engine::Director::getInstance();
  const engine::Size visible = director->getVisibleSize();
  const engine::Vec2 origin = director->getVisibleOrigin();

  auto* content = engine::Layer::create();
  // The window keeps to the centre of the screen; the overlay under it covers all of it anyway.
  content->followScreen(engine::Vec2(0.5f, 0.5f));
  addChild(content);

  const engine::Size size(visible.width + origin.x - 40, visible.height / 2 + origin.y + 140);
  const engine::Vec2 centre(origin.x + visible.width / 2, origin.y + visible.height / 2);
  WindowFrame::addFrame(content, size, centre);
  const float top = centre.y + size.height / 2;
  const float bottom = centre.y - size.height / 2;

  auto* title = WindowFrame::text("确认结束游戏吗？", 32, 0, engine::TextAlign::Center);
  title->setAnchorPoint(engine::Vec2(0.5f, 1));
  title->setPosition(centre.x, top - 30);
  content->addChild(title);

  // Centres the farewell between 70 points under the top edge and 116 above the bottom edge,
  // leaving room for the title and the buttons. As top and bottom lie evenly about centre.y, this
  // comes to centre.y + 23 at every window height.
  showFarewell(content, centre.x, (top - 70 + bottom + 116) / 2);
  NativeLauncher::showNendAdBanner();

  auto* yes = WindowFrame::addButton(content, "yes_btn.png", engine::Vec2(1, 0), engine::Vec2(centre.x - 5, bottom + 30), [](engine::Ref*) {
    NativeLauncher::hiddenNendAdBanner();
    AudioManager::getInstance()->clickSound();
    DataManager::getInstance()->save();
    engine::Director::getInstance()->end();
  });
  yes->setName("YesBtn");
  auto* no = WindowFrame::addDefaultButton(content, "no_btn.png", engine::Vec2(0, 0), engine::Vec2(centre.x + 5, bottom + 30), [this](engine::Ref*) {
    NativeLauncher::hiddenNendAdBanner();
    AudioManager::getInstance()->clickSound();
    // Comes last because removing the window can destroy it, and the captured `this` with it.
    if (auto* screen = getParent()) screen->removeChildByTag(TAG);
  });
  no->setName("NoBtn");
  return true;
}

void ExitWindow::showFarewell(engine::Node* content, float x, float middle) {
  auto* boss = engine::Sprite::createWithSpriteFrameName("top_left_11.png");
  auto* line = WindowFrame::text("明天也要来收钱哦！", 30, 0, engine::TextAlign::Center);
  const float bossHeight = boss->getContentSize().height;
  // Boss, a gap of 24 and the line, stacked around `middle`: with a boss 200 tall and a line of 36
  // the block is 260, so his top is at middle + 130, the rule at middle - 70 and the line's top at
  // middle - 94.
  const float height = bossHeight + 24 + line->getContentSize().height;
  boss->setName("FarewellBoss");
  boss->setAnchorPoint(engine::Vec2(0.5f, 1));
  boss->setPosition(x, middle + height / 2);
  content->addChild(boss);
  // the bust stands on a rule, which cuts it off cleanly
  auto* rule = engine::Sprite::createWithSpriteFrameName("border.png");
  rule->setPosition(x, middle + height / 2 - bossHeight);
  content->addChild(rule);
  line->setName("FarewellText");
  line->setAnchorPoint(engine::Vec2(0.5f, 0));
  line->setPosition(x, middle - height / 2);
  content->addChild(line);
}

void ExitWindow::show(engine::Node* screen) { screen->addChild(create(), TAG, TAG); }

void ExitWindow::endGame() {
  NativeLauncher::hiddenNendAdBanner();
  DataManager::getInstance()->save();
  engine::Director::getInstance()->end();
}

void ExitWindow::onBackKey(engine::Node* screen, const std::function<void()>& open) {
  if (screen->getChildByTag(TAG))
    endGame();
  else
    open();
}

void ExitWindow::listenForBackKey(engine::Node* screen, std::function<void()> open) {
  auto* listener = engine::EventListenerKeyboard::create();
  // Holds a bare pointer to `screen`, so it must not run once that node is gone.
  listener->onKeyReleased = [screen, open = std::move(open)](engine::KeyCode key, engine::Event*) {
    if (key == engine::KeyCode::BACK) onBackKey(screen, open);
  };
  screen->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
}

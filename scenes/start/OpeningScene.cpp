/*
 * Shows the opening text moving over a background and then switches to the office. Everything is
 * set up in init, and a single action sequence on the text drives both the movement and the scene
 * change. The opening is marked as seen and saved before any of it is shown.
 */
#include "scenes/start/OpeningScene.h"

#include "bridge/NativeLauncher.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/ScreenTextures.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

engine::Scene* OpeningScene::createScene() { return ScreenFrame::wrap(create(), "OpeningScene"); }

OpeningScene* OpeningScene::create() { return engine::makeRef<OpeningScene>(); }

bool OpeningScene::init() {
  if (!ScreenLayer::init()) return false;

  NativeLauncher::sendScreen("OpeningScene");
  // Seen as soon as it starts: a game closed during the opening does not show it again.
  DataManager* data = DataManager::getInstance();
  data->setOpFlg();
  data->save();
  // The office comes next: its pictures are made behind the opening.
  ScreenTextures::prepare(ScreenTextures::office(), nullptr);

  ScreenFrame::addTopPicture(this, "main_bg/op_bg.jpg", BACKGROUND_TAG);
  auto* story = engine::Sprite::create("op_txt.png");
  const float centreX = visibleOrigin.x + visibleSize.width / 2;
  story->setAnchorPoint(engine::Vec2(0.5f, 0));
  // The anchor is the bottom edge, so this puts the top of the text at the top of the screen. A
  // text 1500 points tall on a 960 point screen starts with its bottom at -540 and scrolls up 640
  // points, until its end stands 100 points above the lower edge.
  story->setPosition(centreX, visibleOrigin.y + visibleSize.height - story->getContentSize().height);
  story->followScreen(engine::Vec2(0.5f, 1));
  addChild(story, STORY_TAG, STORY_TAG);
  // The steps run strictly one after another, so the scene changes only after the text has stood
  // still for STAY_SECONDS.
  story->runAction(engine::Sequence::create(
      engine::DelayTime::create(WAIT_SECONDS),
      engine::MoveTo::create(MOVE_SECONDS, engine::Vec2(centreX, visibleOrigin.y + 100)),
      engine::DelayTime::create(STAY_SECONDS),
      engine::CallFunc::create([] { engine::Director::getInstance()->replaceScene(GameScene::createScene()); })));
  return true;
}

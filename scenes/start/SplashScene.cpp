/*
 * Puts a centred picture on a layer and arms a one-shot timer as the layer is initialised; the
 * timer's callback hands the director the next scene, so nothing else has to drive the change.
 */
#include "scenes/start/SplashScene.h"

#include "engine/action/TransitionFade.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/start/LoadingScene.h"

engine::Scene* SplashScene::createScene() { return ScreenFrame::wrap(create(), "SplashScene"); }

SplashScene* SplashScene::create() { return engine::makeRef<SplashScene>(); }

bool SplashScene::init() {
  // On failure no picture is added and no timer armed, so this layer would never move on.
  if (!engine::Layer::init()) return false;
  auto* director = engine::Director::getInstance();
  const engine::Rect visible = director->getVisibleRect();
  auto* splash = engine::Sprite::create("splash.png");
  splash->setPosition(visible.getMidX(), visible.getMidY());
  splash->followScreen(engine::Vec2(0.5f, 0.5f));
  ScreenFrame::addBleed(splash, "splash.png");
  addChild(splash, 0);
  scheduleOnce([this](float dt) { gameStart(dt); }, SHOW_SECONDS, "gameStart");
  return true;
}

void SplashScene::gameStart(float) {
  // The loading scene is built only now, when the timer fires, not while the splash is set up.
  engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(FADE_SECONDS, LoadingScene::createScene()));
}

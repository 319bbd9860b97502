// The recommendation page's screen.
#include "scenes/promo/KestoAdWebView.h"

#include "config/BuildSettings.h"
#include "engine/action/TransitionSlideInT.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WebView.h"
#include "scenes/main/GameScene.h"

engine::Scene* KestoAdWebView::createScene() {
  auto* scene = engine::Scene::create();
  scene->addChild(create(), 0, "KestoAdWebView");
  return scene;
}

KestoAdWebView* KestoAdWebView::create() { return engine::makeRef<KestoAdWebView>(); }

bool KestoAdWebView::init() {
  if (!engine::Layer::init()) return false;
  auto* director = engine::Director::getInstance();
  webView = engine::WebView::create();
  // With the anchor at the lower left corner, the visible area's origin and size can be used as
  // they are.
  webView->setAnchorPoint(engine::Vec2(0, 0));
  webView->setPosition(director->getVisibleOrigin());
  webView->setContentSize(director->getVisibleSize());
  webView->followScreen(engine::Vec2(0, 0), engine::Vec2(1, 1));
  addChild(webView, 0, "WebView");
  webView->loadURL(settings::RECOMMEND_URL);

  auto* keys = engine::EventListenerKeyboard::create();
  keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
    // Acts on the release of the back key; other keys are ignored.
    if (key == engine::KeyCode::BACK) closedWebView();
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
  auto* touches = engine::EventListenerTouchOneByOne::create();
  touches->setSwallowTouches(true);
  // Claiming the touch at its start is what brings its end to this layer, and the end is what
  // closes the page.
  touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  touches->onTouchEnded = [this](engine::Touch*, engine::Event*) { closedWebView(); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
  return true;
}

void KestoAdWebView::closedWebView() {
  // The back key and a tap both lead here, and this layer can still get input while the office
  // slides in for 0.3 seconds. The flag keeps a second call from building another main scene and
  // starting a second transition.
  if (closed) return;
  closed = true;
  engine::Director::getInstance()->replaceScene(
      engine::TransitionSlideInT::create(CLOSE_SLIDE_SECONDS, GameScene::createScene()));
}

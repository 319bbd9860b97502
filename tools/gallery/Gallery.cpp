// Page list, navigation bar and page transitions of the engine gallery.
#include "tools/gallery/Gallery.h"

#include "engine/action/TransitionFade.h"
#include "engine/action/TransitionSlideInT.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tools/gallery/GalleryArt.h"
#include "tools/gallery/GalleryPages.h"

namespace gallery {

using namespace engine;

namespace {

// Shows one demo page at a time, each in a scene of its own, and moves through the list in a
// circle. The images registerArt() caches must be there before a page is built, because the
// navigation buttons ask for theirs by name. start() runs the first page; after that the buttons
// and keys that createPageScene() adds to every scene call next() and prev(), which both end in
// go(). The shared state is the page list and current_, the index of the page last asked for.
constexpr float kW = 640;

// A round button with a caption that calls `onTap` when a touch starts and ends on it.
Sprite* navButton(const std::string& caption, const std::string& name, Vec2 position, std::function<void()> onTap) {
  Sprite* button = Sprite::create("gallery/button_blue.png");
  button->setName(name);
  button->setPosition(position);
  Label* text = Label::create(caption, 30);
  text->enableOutline(Color4B(20, 40, 90, 255), 2);
  text->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2 + 2);
  button->addChild(text);

  auto* listener = EventListenerTouchOneByOne::create();
  // A touch this button claims goes no further, so page content beneath the bar does not react to
  // it as well.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [button](Touch* t, Event*) {
    // Returning false declines the touch, so no end or cancel follows for it and the button keeps
    // its normal look.
    if (!button->containsWorldPoint(t->getLocation())) return false;
    button->setScale(0.95f);
    button->setColor(Color3B::GRAY);
    return true;
  };
  // Shared by the ended and cancelled handlers, so a touch that is interrupted cannot leave the
  // button small and gray.
  auto release = [button] {
    button->setScale(1);
    button->setColor(Color3B::WHITE);
  };
  // The captures are copies, since the locals of navButton() are gone by the time a touch arrives.
  listener->onTouchEnded = [button, release, onTap](Touch* t, Event*) {
    // Runs wherever the touch ended, and before the hit test, so the test sees the button at full
    // scale instead of 0.95. onTap comes last because it may start replacing the scene the button
    // belongs to.
    release();
    if (button->containsWorldPoint(t->getLocation())) onTap();
  };
  listener->onTouchCancelled = [release](Touch*, Event*) { release(); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
  return button;
}

}  // namespace

Gallery& Gallery::getInstance() {
  // Created on the first call and never deleted, so the listeners that capture this can rely on it
  // until the program ends.
  static Gallery* instance = new Gallery();
  return *instance;
}

Gallery::Gallery() {
  // The order here is the page order and gives the numbers shown. The count is taken from the
  // list's size, so a new entry joins the navigation without other changes.
  pages_ = {
      {"精灵与动作", &GalleryPages::spritesAndActions},
      {"九宫格拉伸", &GalleryPages::nineSlice},
      {"文字与数字", &GalleryPages::labels},
      {"菜单与开关", &GalleryPages::menus},
      {"按钮", &GalleryPages::buttons},
      {"滚动列表", &GalleryPages::scrollList},
      {"水波纹", &GalleryPages::ripple},
      {"进度条", &GalleryPages::progress},
      {"弹出窗口", &GalleryPages::window},
      {"触摸测试", &GalleryPages::touchTest},
      {"屏幕约定", &GalleryPages::screenRules},
  };
}

// Each image is stored under a path-like key that sprites use as their file name. navButton() asks
// for "gallery/button_blue.png" by that exact string, so a renamed key must be changed at its
// users too.
void Gallery::registerArt() {
  auto& cache = TextureCache::getInstance();
  cache.addImage(GalleryArt::coin(96), "gallery/coin.png");
  cache.addImage(GalleryArt::panel(180, 180, 60, 250, 236, 200), "gallery/panel.png");
  cache.addImage(GalleryArt::panel(120, 120, 40, 120, 200, 140), "gallery/panel_green.png");
  cache.addImage(GalleryArt::roundButton(180, 80, 70, 130, 230), "gallery/button_blue.png");
  cache.addImage(GalleryArt::roundButton(240, 90, 230, 90, 60), "gallery/button_red.png");
  cache.addImage(GalleryArt::roundButton(240, 90, 150, 150, 150), "gallery/button_gray.png");
  cache.addImage(GalleryArt::roundButton(64, 64, 200, 50, 50), "gallery/close.png");
  cache.addImage(GalleryArt::digitStrip(40, 64), "gallery/digits.png");
  cache.addImage(GalleryArt::pattern(512, 512), "gallery/pattern.png");
  cache.addImage(GalleryArt::dot(48, 255, 120, 40), "gallery/dot.png");
  cache.addImage(GalleryArt::dot(24, 80, 200, 255), "gallery/dot_small.png");
  cache.addImage(GalleryArt::roundButton(500, 40, 90, 220, 120), "gallery/bar.png");
  cache.addImage(GalleryArt::roundButton(500, 40, 60, 60, 70), "gallery/bar_back.png");
  cache.addImage(GalleryArt::roundButton(140, 70, 90, 200, 110), "gallery/toggle_on.png");
  cache.addImage(GalleryArt::roundButton(140, 70, 120, 120, 130), "gallery/toggle_off.png");
}

// Accepts an index outside the list and leaves current_ alone, so the caller has to store the page
// it shows. The z-orders stack the background at -10, the page at 0, the bars at 50 and their
// texts and buttons at 51.
Scene* Gallery::createPageScene(int index) {
  const int count = static_cast<int>(pages_.size());
  // In C++ the remainder keeps the sign of the dividend, hence the added count: with 11 pages, -1
  // gives -1, then 10, the last page, and 11 gives 0. The list must not be empty, or this divides
  // by zero.
  index = ((index % count) + count) % count;
  Scene* scene = Scene::create();
  scene->addChild(ColorLayer::create(Color4B(34, 40, 52, 255)), -10);
  // A builder may return null; the scene then still gets its bars, so the user can move on.
  if (Layer* content = pages_[index].build()) scene->addChild(content, 0, 100);

  // Title bar at the top, navigation at the bottom, both inside what the screen shows (a window
  // of another shape cuts the design area at its edges).
  const Vec2 origin = Director::getInstance()->getVisibleOrigin();
  const Size visible = Director::getInstance()->getVisibleSize();
  const float top = origin.y + visible.height, bottom = origin.y;
  ColorLayer* titleBar = ColorLayer::create(Color4B(20, 24, 32, 230), kW, 96);
  titleBar->setPosition(0, top - 96);
  scene->addChild(titleBar, 50);
  Label* title = Label::create(pages_[index].title, 44);
  title->setTextColor(Color4B(255, 220, 120, 255));
  title->enableOutline(Color4B(60, 30, 0, 255), 3);
  title->setPosition(kW / 2, top - 48);
  scene->addChild(title, 51);

  ColorLayer* navBar = ColorLayer::create(Color4B(20, 24, 32, 230), kW, 120);
  navBar->setPosition(0, bottom);
  scene->addChild(navBar, 50);
  // The buttons follow the visible edges while the page number stays at the design centre. With
  // 640 units visible from 0 they sit at 110 and 530; with 40 cut from each side, at 150 and 490.
  const float left = origin.x, right = origin.x + visible.width;
  scene->addChild(navButton("上一页", "Prev", Vec2(left + 110, bottom + 60), [this] { this->prev(); }), 51);
  scene->addChild(navButton("下一页", "Next", Vec2(right - 110, bottom + 60), [this] { this->next(); }), 51);
  Label* number = Label::create(std::to_string(index + 1) + " / " + std::to_string(count), 28);
  number->setPosition(kW / 2, bottom + 60);
  scene->addChild(number, 51);

  auto* keys = EventListenerKeyboard::create();
  // Acting on the release turns one page per key press, however long the key is held.
  keys->onKeyReleased = [this](KeyCode key, Event*) {
    if (key == KeyCode::RIGHT_ARROW || key == KeyCode::SPACE) next();
    else if (key == KeyCode::LEFT_ARROW) prev();
    else if (key == KeyCode::BACK) Director::getInstance()->end();
  };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
  return scene;
}

void Gallery::start(int index) {
  const int count = static_cast<int>(pages_.size());
  // Wrapped here too, because createPageScene() corrects only its own copy of the index.
  current_ = ((index % count) + count) % count;
  Director::getInstance()->runWithScene(createPageScene(current_));
}

// The index may run one past either end, as go() wraps it; the flag only picks the transition.
void Gallery::next() { go(current_ + 1, true); }
void Gallery::prev() { go(current_ - 1, false); }

void Gallery::go(int index, bool forward) {
  Director* director = Director::getInstance();
  // One page change at a time: a click during a transition is ignored.
  if (director->getRunningScene() && director->getRunningScene()->isTransition()) return;
  // Covers a scene change already requested but not yet running, which the check above does not
  // see. Without it a second click could build another scene and skip a page.
  if (director->getPendingScene()) return;
  const int count = static_cast<int>(pages_.size());
  // Set only after both early returns, so an ignored click does not move current_ away from the
  // page being shown.
  current_ = ((index % count) + count) % count;
  Scene* page = createPageScene(current_);
  if (forward)
    director->replaceScene(TransitionSlideInT::create(0.4f, page));
  else
    director->replaceScene(TransitionFade::create(0.4f, page));
}

}  // namespace gallery

// Menus, their items and buttons under touches: activation, pressed pictures, disabled items,
// toggles, swallowing, and items that remove things from their call-backs.
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Button.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// Touches sent through the input dispatcher drive menus, items and buttons in a running scene, and
// the tests check call-backs, visible pictures and what passes through. `item` builds a target
// that counts its activations in an int of the test, while `listenBelow` puts a listener on the
// scene itself, so its counter rises only for touches that nothing above swallowed. Menus are left
// at their default position, so an item's position is also the point to touch.
class MenuTest : public EngineTest {
 protected:
  // The texture carries only a size and needs no registered file, so these sprites work without
  // the picture cache.
  static Sprite* picture(int w = 100, int h = 50) { return Sprite::createWithTexture(std::make_shared<NullTexture>(w, h, false)); }
  // An item of 100 x 50 centred at `at`, counting its activations.
  MenuItemSprite* item(Vec2 at, int* presses) {
    Sprite* pressed = picture();
    pressed->setColor(Color3B::GRAY);
    pressed->setScale(0.95f);
    // The call-back holds the caller's pointer, so the counter must outlive any touch sent to the
    // item.
    auto* i = MenuItemSprite::create(picture(), pressed, [presses](Ref*) { ++*presses; });
    i->setPosition(at);
    return i;
  }
  // Counts touches that reach the scene below the menus.
  int* listenBelow() {
    auto* l = EventListenerTouchOneByOne::create();
    // The comparison is true after the increment, so the listener claims the touch. Counting on
    // the began phase makes a whole tap count once.
    l->onTouchBegan = [this](Touch*, Event*) { return ++below > 0; };
    input()->addEventListenerWithSceneGraphPriority(l, scene);
    return &below;
  }
  int below = 0;
};

TEST_F(MenuTest, ItemActivatesWhenTheFingerLiftsOnItAndShowsItsPressedPictureMeanwhile) {
  int presses = 0;
  MenuItemSprite* i = item(Vec2(200, 300), &presses);
  scene->addChild(Menu::create(i, nullptr), 5);
  int* passed = listenBelow();
  // The item spans x 150 to 250 and y 275 to 325, so this point is near its corner, not at its
  // centre.
  input()->dispatchTouchBegan(0, Vec2(240, 320));
  EXPECT_TRUE(i->isSelected());
  EXPECT_TRUE(i->getSelectedImage()->isVisible());
  EXPECT_FALSE(i->getNormalImage()->isVisible());
  input()->dispatchTouchEnded(0, Vec2(240, 320));
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(i->getNormalImage()->isVisible());

  input()->dispatchTouchBegan(0, Vec2(200, 300));
  // x = 400 lies well past the item's right edge at 250, so the later lift must not activate it.
  input()->dispatchTouchMoved(0, Vec2(400, 300));
  EXPECT_FALSE(i->isSelected()) << "sliding off releases the item";
  input()->dispatchTouchEnded(0, Vec2(400, 300));
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(*passed, 0) << "touches on an item are swallowed";

  tap(Vec2(10, 10));  // off every item: passes on
  EXPECT_EQ(*passed, 1);
}

TEST_F(MenuTest, DisabledHiddenOrInvisibleItemsLetTheTouchThrough) {
  int presses = 0;
  MenuItemSprite* disabled = item(Vec2(100, 100), &presses);
  MenuItemSprite* hidden = item(Vec2(100, 300), &presses);
  disabled->setEnabled(false);
  hidden->setVisible(false);
  Menu* menu = Menu::create(disabled, hidden, nullptr);
  scene->addChild(menu);
  int* passed = listenBelow();
  tap(Vec2(100, 100));
  tap(Vec2(100, 300));
  // The item is enabled again while its menu is disabled, so the third tap tests the menu's own
  // switch. All three taps must reach the scene.
  menu->setEnabled(false);
  disabled->setEnabled(true);
  tap(Vec2(100, 100));
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(*passed, 3);
  menu->setEnabled(true);
  tap(Vec2(100, 100));
  EXPECT_EQ(presses, 1);
}

TEST_F(MenuTest, DisabledItemShowsItsOwnPictureOrElseItsNormalOne) {
  Sprite* grey = picture();
  auto* withPicture = MenuItemSprite::create(picture(), picture(), grey, nullptr);
  withPicture->setEnabled(false);
  EXPECT_TRUE(grey->isVisible());
  EXPECT_FALSE(withPicture->getNormalImage()->isVisible());
  auto* without = MenuItemSprite::create(picture(), picture(), nullptr);
  without->setEnabled(false);
  EXPECT_TRUE(without->getNormalImage()->isVisible());
}

TEST_F(MenuTest, OverlappingItemsGoToTheTopMostAndMenusFollowTheirZOrder) {
  int lowPresses = 0, highPresses = 0;
  scene->addChild(Menu::create(item(Vec2(100, 100), &lowPresses), nullptr), 1);
  scene->addChild(Menu::create(item(Vec2(120, 100), &highPresses), nullptr), 2);
  // The items span x 50 to 150 and 70 to 170, so 110 is inside both and only the z-order of their
  // menus can decide.
  tap(Vec2(110, 100));
  EXPECT_EQ(highPresses, 1);
  EXPECT_EQ(lowPresses, 0);
}

TEST_F(MenuTest, ToggleShowsTheNextStateBeforeCallingBack) {
  auto* on = MenuItemSprite::create(picture(), picture(), nullptr);
  auto* off = MenuItemSprite::create(picture(), picture(), nullptr);
  // No toggle here has an index of 99, so a call-back that never ran could not pass for one that
  // saw a valid index.
  std::size_t seen = 99;
  MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
      [&](Ref* sender) { seen = static_cast<MenuItemToggle*>(sender)->getSelectedIndex(); }, on, off, nullptr);
  toggle->setPosition(300, 300);
  scene->addChild(Menu::create(toggle, nullptr));
  toggle->setSelectedIndex(1);
  EXPECT_TRUE(off->isVisible());
  EXPECT_FALSE(on->isVisible());
  tap(Vec2(300, 300));
  // The toggle stood at 1 of two states, so the tap wraps it to 0. Reading 1 here would mean the
  // call-back ran before the change.
  EXPECT_EQ(seen, 0u);
  EXPECT_TRUE(on->isVisible());
  tap(Vec2(300, 300));
  EXPECT_EQ(seen, 1u);
  toggle->setSelectedIndex(7);  // out of range: logged, unchanged
  EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenuOrWindow) {
  bool gone = false;
  Node* window = testing::Probe::create(&gone);
  scene->addChild(window, 193, 193);
  // The call-back removes the window that holds the menu and this very item, while the touch that
  // triggered it is still being dispatched.
  auto* close = MenuItemLabel::create(picture(), [&](Ref*) { scene->removeChildByTag(193); });
  close->setPosition(50, 50);
  window->addChild(Menu::create(close, nullptr));
  tap(Vec2(50, 50));
  EXPECT_EQ(scene->getChildByTag(193), nullptr);
  // Destruction is checked only after a frame has run, whereas the removal from the scene must
  // show at once.
  step();
  EXPECT_TRUE(gone);
  // This test does not call `listenBelow`, so a count of zero leaves no listener of the menu
  // behind.
  EXPECT_EQ(input()->listenerCount(), 0u) << "the menu's listener went with it";
}

TEST_F(MenuTest, ButtonReportsPhasesAndDisabledButtonsGetNothing) {
  registerPicture("btn.png", 80, 40);
  Button* button = Button::create("btn.png");
  ASSERT_NE(button, nullptr);
  button->setPosition(200, 200);
  scene->addChild(button);
  std::vector<Button::TouchEventType> phases;
  int clicks = 0;
  button->addTouchEventListener([&](Ref*, Button::TouchEventType t) { phases.push_back(t); });
  button->addClickEventListener([&](Ref*) { ++clicks; });
  input()->dispatchTouchBegan(0, Vec2(210, 205));
  EXPECT_TRUE(button->isHighlighted());
  // No pressed picture was given, so the button shows its press by shrinking the normal one.
  EXPECT_FLOAT_EQ(button->getNormalImage()->getScaleX(), 0.95f);
  input()->dispatchTouchMoved(0, Vec2(215, 205));
  input()->dispatchTouchEnded(0, Vec2(215, 205));
  input()->dispatchTouchBegan(0, Vec2(210, 205));
  // The button spans 160 to 240 by 180 to 220, so this lift is outside: it reports CANCELED and
  // adds no click. No move was sent, hence no MOVED in the second run of phases.
  input()->dispatchTouchEnded(0, Vec2(500, 500));  // lifted elsewhere
  using T = Button::TouchEventType;
  EXPECT_EQ(phases, (std::vector<T>{T::BEGAN, T::MOVED, T::ENDED, T::BEGAN, T::CANCELED}));
  EXPECT_EQ(clicks, 1);

  phases.clear();
  int* passed = listenBelow();
  button->setEnabled(false);
  tap(Vec2(200, 200));
  // Enabling the button again first means the second tap is turned away by the touch switch alone.
  button->setEnabled(true);
  button->setTouchEnabled(false);
  tap(Vec2(200, 200));
  EXPECT_TRUE(phases.empty());
  EXPECT_EQ(*passed, 2);
  // A missing picture makes a button of no size, which nothing touches.
  Button* missing = Button::create("missing-button.png");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->getContentSize(), Size());
}

}  // namespace
}  // namespace engine

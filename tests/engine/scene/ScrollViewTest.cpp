// The scroll view: dragging, ends with and without bounce, taps on its buttons, clipping.
#include "engine/scene/Button.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// Most tests here drive a 600 x 400 view over 1000 points of content with touches sent straight to
// the input, then read where the container stands. The container's y runs from 400 - 1000 = -600,
// showing the top, to 0, showing the bottom, and grows as the finger moves up. Moves act on the
// container directly, while gliding and easing back need step() to advance them.
class ScrollViewTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    view = ScrollView::create(Size(600, 400));
    view->setPosition(20, 100);  // the view covers (20..620, 100..500)
    view->setInnerContainerSize(Size(600, 1000));
    scene->addChild(view, 12, 12);
  }
  float y() const { return view->getInnerContainerPosition().y; }
  // Sends the way in equal moves with a frame after each, so the view sees motion spread over
  // time. The finger stays down: a test that needs the release sends it itself.
  void drag(Vec2 from, Vec2 to, int steps = 4) {
    input()->dispatchTouchBegan(1, from);
    for (int i = 1; i <= steps; ++i) {
      input()->dispatchTouchMoved(1, from + (to - from) * (static_cast<float>(i) / steps));
      step();
    }
  }
  ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsByPercent) {
  EXPECT_FLOAT_EQ(y(), -600);  // the content's top at the view's top
  view->jumpToPercentVertical(10);
  // Percent counts down from the top over the 600 points of travel: -600 + 600 * 10 / 100 = -540.
  EXPECT_FLOAT_EQ(y(), -540);
  view->jumpToPercentVertical(100);
  EXPECT_FLOAT_EQ(y(), 0);
  view->jumpToPercentVertical(250);  // held at the bottom
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollViewTest, DragMovesTheContainerWithTheFinger) {
  // With inertia off, the container's position depends on the finger's travel alone.
  view->setInertiaScrollEnabled(false);
  drag(Vec2(300, 200), Vec2(300, 320));
  EXPECT_FLOAT_EQ(y(), -480);
  drag(Vec2(300, 200), Vec2(340, 150));  // vertical only
  // -480 + (150 - 200) = -530; the 40 points sideways are ignored.
  EXPECT_FLOAT_EQ(y(), -530);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
  input()->dispatchTouchEnded(1, Vec2(340, 150));
  drag(Vec2(300, 600), Vec2(300, 700));  // outside the view: nothing
  EXPECT_FLOAT_EQ(y(), -530);
}

TEST_F(ScrollViewTest, WithoutBounceTheContainerStopsAtItsEnds) {
  view->setBounceEnabled(false);
  drag(Vec2(300, 400), Vec2(300, 150));  // pulls the top down past its end
  // Followed freely, the 250-point pull would have reached -850.
  EXPECT_FLOAT_EQ(y(), -600);
}

TEST_F(ScrollViewTest, WithBounceItOvershootsThenEasesBackInside) {
  view->setBounceEnabled(true);
  view->setInertiaScrollEnabled(false);
  drag(Vec2(300, 400), Vec2(300, 200));
  EXPECT_LT(y(), -600) << "dragged past the top";
  input()->dispatchTouchEnded(1, Vec2(300, 200));
  // Easing back counts as scrolling, so the view reports it until the container has settled.
  EXPECT_TRUE(view->isScrolling());
  step(1.0f / 60, 10);
  // Ten frames are too few to get back and twenty are enough, which puts the easing between a
  // sixth and a third of a second.
  EXPECT_LT(y(), -600);
  step(1.0f / 60, 10);
  EXPECT_FLOAT_EQ(y(), -600);
  EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, AFlingKeepsMovingThenStops) {
  view->jumpToPercentVertical(50);
  // From -300, two moves of 20 points, a frame apart, give the release its speed.
  drag(Vec2(300, 200), Vec2(300, 240), 2);
  input()->dispatchTouchEnded(1, Vec2(300, 240));
  const float released = y();
  step(1.0f / 60, 5);
  EXPECT_GT(y(), released);
  // Five seconds are ample for the glide to run out, and it must not have carried the container
  // past the bottom at 0.
  step(1.0f / 60, 300);
  EXPECT_FALSE(view->isScrolling());
  EXPECT_LE(y(), 0);
}

TEST_F(ScrollViewTest, NonSwallowingButtonsLetThePageScrollAndTellTapsFromScrolls) {
  registerPicture("row.png", 200, 80);
  Button* row = Button::create("row.png");
  // Otherwise the button would keep the touch and the view beneath could not scroll with it.
  row->setSwallowTouches(false);
  row->setPosition(300, 950);  // near the content's top: on screen at the start
  view->addChild(row);
  // The row was added without a tag, so it still has the default one; asking the view must search
  // the container.
  EXPECT_EQ(view->getChildByTag(Node::INVALID_TAG), row) << "children live in the container";
  float downY = 0;
  int taps = 0;
  row->addTouchEventListener([&](Ref*, Button::TouchEventType t) {
    // The container's place at the press is remembered, so the release can tell a tap by how far
    // the page moved, not the finger.
    if (t == Button::TouchEventType::BEGAN) downY = y();
    if (t == Button::TouchEventType::ENDED && std::abs(y() - downY) < 5) ++taps;
  });
  // The row's centre on screen: 20 + 300 across and 100 - 600 + 950 = 450 up.
  const Vec2 onRow(320, 450);
  input()->dispatchTouchBegan(1, onRow);
  input()->dispatchTouchMoved(1, onRow + Vec2(0, 3));
  input()->dispatchTouchEnded(1, onRow + Vec2(0, 3));
  EXPECT_EQ(taps, 1) << "a 3-point wobble is a tap";
  // Even a tap's wobble moves the page, by 3 points. No step has run, so nothing has eased or
  // glided.
  EXPECT_FLOAT_EQ(y(), -597);

  input()->dispatchTouchBegan(1, onRow);
  input()->dispatchTouchMoved(1, onRow + Vec2(0, 30));
  input()->dispatchTouchEnded(1, onRow + Vec2(0, 30));
  EXPECT_EQ(taps, 1) << "a 30-point drag is a scroll";
  // The second drag starts from -597, and its 30 points are well over the limit of 5.
  EXPECT_FLOAT_EQ(y(), -567);
}

TEST_F(ScrollViewTest, ButtonsScrolledOutOfTheViewAreNotHitAndDrawingIsClipped) {
  int presses = 0;
  auto* item = MenuItemSprite::create(Sprite::createWithTexture(std::make_shared<NullTexture>(100, 100, false)), nullptr,
                                      [&](Ref*) { ++presses; });
  // The null ends the menu's argument list.
  view->addChild(Menu::create(item, nullptr));
  item->setPosition(300, 650);  // on screen at 100 + (-600) + 650 = 150: inside the view
  tap(Vec2(320, 150));
  EXPECT_EQ(presses, 1);
  item->setPosition(300, 590);  // screen y 90: below the view's bottom edge (100)
  // The item is 100 high, so its upper part, up to y = 140, still shows in the view; the tap is
  // refused because the touched point is outside.
  tap(Vec2(320, 90));
  EXPECT_EQ(presses, 1);
  step();
  ASSERT_EQ(renderer.clips.size(), 1u);
  EXPECT_EQ(renderer.clips[0], Rect(20, 100, 600, 400));
  // Each clip that was set must also be taken off, or whatever is drawn after the view would be
  // cut to it.
  EXPECT_EQ(renderer.clipDepth(), 0);
}

}  // namespace
}  // namespace engine

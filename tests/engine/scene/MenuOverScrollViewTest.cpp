// Menus on a scrolling page: a swallowing menu keeps a drag that starts on its item for itself,
// a non-swallowing one lets the page scroll under the finger and still activates its item.
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

namespace engine {
namespace {

using testing::EngineTest;

class MenuOverScrollViewTest : public EngineTest {};

TEST_F(MenuOverScrollViewTest, OnlyANonSwallowingMenuLetsThePageScrollUnderItsItems) {
  const struct {
    bool swallow;
    float scrolled;  // how far a 50-point drag from the item moves the page
  } cases[] = {{true, 0}, {false, 50}};
  for (const auto& c : cases) {
    auto* view = ScrollView::create(Size(600, 400));
    view->setPosition(20, 100);
    view->setInnerContainerSize(Size(600, 1000));
    view->setInertiaScrollEnabled(false);
    scene->addChild(view);
    int presses = 0;
    auto* item = MenuItemSprite::create(Sprite::createWithTexture(std::make_shared<NullTexture>(200, 80, false)), nullptr,
                                        [&](Ref*) { ++presses; });
    item->setPosition(300, 900);  // on screen at 100 + (-600) + 900 = 400
    auto* menu = Menu::create(item);
    EXPECT_TRUE(menu->isSwallowTouches()) << "swallowing by default";
    menu->setSwallowTouches(c.swallow);
    view->addChild(menu);
    const float top = view->getInnerContainerPosition().y;

    input()->dispatchTouchBegan(1, Vec2(320, 400));
    for (float y = 410; y <= 450; y += 10) input()->dispatchTouchMoved(1, Vec2(320, y));
    input()->dispatchTouchEnded(1, Vec2(320, 450));
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y - top, c.scrolled) << c.swallow;
    // The item moved with the page, so the finger lifted on it only when the page scrolled.
    EXPECT_EQ(presses, c.swallow ? 0 : 1) << c.swallow;

    tap(Vec2(320, 400 + c.scrolled));
    EXPECT_EQ(presses, c.swallow ? 1 : 2) << "a plain tap activates the item either way";
    scene->removeChild(view);
  }
}

}  // namespace
}  // namespace engine

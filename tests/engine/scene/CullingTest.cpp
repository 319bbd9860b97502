// Drawing only what shows: nodes wholly outside the screen or a scroll view's clip are left out,
// with what lies inside their box, and everything that can show is still drawn.
#include "engine/scene/Label.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using testing::EngineTest;

class CullingTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    registerPicture("cull/box.png", 100, 100);
    // Text pictures 10 points a character, 20 high.
    Label::setRasterizeFunction([](const std::string& text, const TextStyle&) {
      return Image(static_cast<int>(text.size()) * 10, 20);
    });
  }
  void TearDown() override {
    Label::setRasterizeFunction(nullptr);
    EngineTest::TearDown();
  }
  Sprite* box(Node* parent, Vec2 at) {
    Sprite* s = Sprite::create("cull/box.png");
    s->setPosition(at);
    parent->addChild(s);
    return s;
  }
  // Whether the last frame drew a quad with a corner at this output point.
  bool drewAt(Vec2 corner) const {
    return std::any_of(renderer.calls.begin(), renderer.calls.end(), [&](const testing::RecordingRenderer::Call& c) {
      return std::any_of(c.vertices.begin(), c.vertices.end(), [&](const Vertex& v) {
        return std::abs(v.position.x - corner.x) < 0.01f && std::abs(v.position.y - corner.y) < 0.01f;
      });
    });
  }
};

TEST_F(CullingTest, OnlyBoxesThatReachTheScreenAreDrawn) {
  const struct {
    const char* what;
    Vec2 centre;
    bool drawn;
  } cases[] = {
      {"inside", {320, 568}, true},
      {"across the left edge", {10, 568}, true},
      {"across the top edge", {320, 1170}, true},
      {"left of the screen", {-200, 568}, false},
      {"right of the screen", {900, 568}, false},
      {"above the screen", {320, 1400}, false},
      {"below the screen", {320, -300}, false},
  };
  for (const auto& c : cases) {
    Sprite* s = box(scene, c.centre);
    step();
    EXPECT_EQ(drewAt(c.centre - Vec2(50, 50)), c.drawn) << c.what;
    EXPECT_EQ(renderer.lastFrameStats().culledNodes, c.drawn ? 0 : 1) << c.what;
    s->removeFromParent();
  }
}

TEST_F(CullingTest, ACulledNodeStillDrawsChildrenOutsideItsBox) {
  Sprite* off = box(scene, {-200, 568});  // its box: (-250..-150, 518..618)
  Sprite* inside = box(off, {50, 50});    // within the parent's box: left out with it
  Sprite* reaching = box(off, {450, 50});  // 400 points to the right: on the screen
  Node* holder = Node::create();           // a plain node has no size: its children are tested
  holder->setPosition(20, 20);
  off->addChild(holder);
  box(holder, {430, 30});
  step();
  EXPECT_FALSE(drewAt(Vec2(-250, 518)));
  EXPECT_FALSE(drewAt(inside->convertToWorldSpace(Vec2())));
  EXPECT_TRUE(drewAt(reaching->convertToWorldSpace(Vec2())));
  EXPECT_TRUE(drewAt(Vec2(150, 518)));
  EXPECT_EQ(renderer.calls.size(), 2u);
}

TEST_F(CullingTest, AScrollViewDrawsOnlyTheRowsInItsClip) {
  ScrollView* view = ScrollView::create(Size(600, 400));
  view->setPosition(20, 100);  // shows (20..620, 100..500)
  view->setInnerContainerSize(Size(600, 3000));
  scene->addChild(view);
  // Rows 100 high, 150 apart.
  for (int row = 0; row < 20; ++row) box(view, {300, 75.0f + 150.0f * static_cast<float>(row)});
  step();
  // The container starts with its top at the view's top: rows 17 to 19 show.
  EXPECT_EQ(renderer.calls.size(), 3u);
  EXPECT_EQ(renderer.lastFrameStats().culledNodes, 17);
  // A view wholly off the screen draws nothing and pushes no clip.
  view->setPositionY(-800);
  step();
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_TRUE(renderer.clips.empty());
}

TEST_F(CullingTest, TextRunningOutOfItsBoxKeepsItsLabelDrawn) {
  Label* label = Label::create("a long line of text", 20);
  label->setDimensions(40, 20);  // the text is 190 wide, from the left of a 40-wide box
  label->setPosition(-30, 568);  // box (-50..-10): off the screen; the text reaches x = 140
  scene->addChild(label);
  step();
  EXPECT_EQ(renderer.calls.size(), 1u);
  label->setPositionX(-250);  // the text now ends at x = -80
  step();
  EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace engine

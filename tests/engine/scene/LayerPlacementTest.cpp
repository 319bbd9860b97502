// Layers and scenes sit at their position by their origin whatever their anchor, while scroll
// views (and every other node) are placed by their anchor; refused children keep their tag; and
// one-shot schedules need no key.
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "tests/engine/scene/EngineFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

class LayerPlacementTest : public EngineTest {};

// The node's own rectangle in world points (no rotation in these tests).
Rect worldBox(const Node* node) {
  const Size& s = node->getContentSize();
  const Vec2 a = node->convertToWorldSpace(Vec2()), b = node->convertToWorldSpace(Vec2(s.width, s.height));
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

TEST_F(LayerPlacementTest, AnAnchoredPageInsideAScrollViewShowsItsContentInsideTheView) {
  // The debtor list's shape: a view anchored at its top centre, a 640-wide page anchored at its
  // top centre and given no position, a strip at the top of the page.
  ScrollView* view = ScrollView::create(Size(640, 700));
  view->setAnchorPoint(Vec2(0.5f, 1));
  view->setPosition(320, 900);
  view->setInnerContainerSize(Size(640, 2130));
  scene->addChild(view, 12, 12);
  Layer* page = Layer::create();
  page->setContentSize(Size(640, 2130));
  page->setAnchorPoint(Vec2(0.5f, 1));
  view->addChild(page, 13, 13);
  Node* strip = Node::create();
  strip->setContentSize(Size(600, 100));
  strip->setAnchorPoint(Vec2(0.5f, 1));
  strip->setPosition(320, 2130);
  page->addChild(strip);

  EXPECT_EQ(worldBox(view), Rect(0, 200, 640, 700));
  // The view opens at the top of the page: the strip is the first thing under its top edge.
  EXPECT_EQ(worldBox(strip), Rect(20, 800, 600, 100));
  EXPECT_TRUE(strip->isWorldPointInsideClipping(Vec2(320, 850)));
}

TEST_F(LayerPlacementTest, LayersAndScenesArePlacedByTheirOriginScaledAboutTheirAnchor) {
  const std::vector<std::pair<const char*, std::function<Node*()>>> kinds = {
      {"layer", [] { return Layer::create(); }},
      {"colour layer", [] { return ColorLayer::create(Color4B(255, 0, 0, 255), 200, 100); }},
      {"menu", [] { return Menu::create(); }},
      {"scene", [] { return Scene::create(); }},
  };
  for (const auto& [name, make] : kinds) {
    Node* node = make();
    node->setContentSize(Size(200, 100));
    node->setAnchorPoint(Vec2(0.5f, 1));
    node->setPosition(10, 20);
    scene->addChild(node);
    EXPECT_EQ(worldBox(node), Rect(10, 20, 200, 100)) << name;
    EXPECT_TRUE(node->isIgnoreAnchorPointForPosition()) << name;
    // Scaling keeps the origin on the position.
    node->setScale(2);
    EXPECT_EQ(worldBox(node), Rect(10, 20, 400, 200)) << name;
  }
  // Any other node still stands on its anchor.
  Node* plain = Node::create();
  plain->setContentSize(Size(200, 100));
  plain->setAnchorPoint(Vec2(0.5f, 1));
  plain->setPosition(10, 20);
  scene->addChild(plain);
  EXPECT_EQ(worldBox(plain), Rect(-90, -80, 200, 100));
}

TEST_F(LayerPlacementTest, ARefusedChildKeepsItsTagAndName) {
  Node* first = Node::create();
  Node* child = Node::create();
  child->setTag(5);
  child->setName("keep");
  first->addChild(child, 0, 7);
  Node* other = Node::create();
  other->addChild(child, 0, 9);           // already has a parent
  other->addChild(child, 0, "changed");  // the same
  EXPECT_EQ(child->getTag(), 7);
  EXPECT_EQ(child->getName(), "keep");
  EXPECT_EQ(child->getParent(), first);
  EXPECT_EQ(other->getChildByTag(9), nullptr);
  other->addChild(other, 0, 3);  // itself
  EXPECT_EQ(other->getTag(), Node::INVALID_TAG);
}

TEST_F(LayerPlacementTest, OneShotSchedulesWithoutAKeyEachRunOnce) {
  std::vector<std::string> ran;
  Node* node = Node::create();
  scene->addChild(node);
  node->scheduleOnce([&](float) { ran.push_back("a"); }, 0.5f);
  node->scheduleOnce([&](float) { ran.push_back("b"); }, 0.5f);  // does not replace the first
  node->scheduleOnce([&](float) { ran.push_back("c"); }, 1.0f);
  step(0.25f, 2);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  step(0.25f, 8);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  // A clean-up drops those not yet due.
  node->scheduleOnce([&](float) { ran.push_back("late"); }, 0.1f);
  node->removeFromParent();
  step(0.25f, 2);
  EXPECT_EQ(ran.size(), 3u);
}

}  // namespace
}  // namespace engine::testing

// Nodes: transforms and bounding boxes, child order and look-up, cascading opacity and tint as
// drawn, and the ownership rules (release of unkept nodes, clean-up on removal).
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

namespace engine {
namespace {

using testing::EngineTest;
using testing::Probe;

// Checks nodes through what can be observed from outside: converted points, child lists, recorded
// draw calls and destruction flags. Trees are built under the fixture's scene. Drawing, the
// release of unkept nodes and the progress of actions happen in step(), so a test has to call it
// before looking at them. Order, look-up and transforms answer at once, without a frame.
class NodeTest : public EngineTest {};

// Scaling and rotating in floats seldom gives exact values, so points are compared within a
// thousandth.
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

TEST_F(NodeTest, TransformsFollowAnchorScaleAndClockwiseRotation) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2);
  scene->addChild(parent);
  Node* child = Node::create();
  child->setContentSize(Size(40, 20));
  child->setAnchorPoint(Vec2(0.5f, 1));  // top centre
  child->setPosition(10, 10);
  parent->addChild(child);
  // The anchor sits 20 right and 20 up inside the 40 by 20 box, so at position (10, 10) the lower
  // left corner falls at (-10, -10). The box is in the parent's space, so the parent's scale of 2
  // does not enter into it.
  EXPECT_EQ(child->getBoundingBox(), Rect(-10, -10, 40, 20));
  expectNear(child->convertToWorldSpace(Vec2(20, 20)), Vec2(120, 120));  // the anchor lands on the position
  expectNear(child->convertToNodeSpace(Vec2(120, 120)), Vec2(20, 20));
  child->setRotation(90);  // clockwise: the top now points right
  // The bottom centre lies 20 below the anchor, and a clockwise quarter turn puts it 20 to the
  // left. In world points that is 120 - 2 * 20 = 80, with y unchanged.
  expectNear(child->convertToWorldSpace(Vec2(20, 0)), Vec2(80, 120));
  const Rect turned = child->getBoundingBox();
  EXPECT_NEAR(turned.size.width, 20, 1e-3);
  EXPECT_NEAR(turned.size.height, 40, 1e-3);
  // In the child's own space this is (20, 10), the middle of its box. The next point comes out as
  // (20, 35), past the height of 20.
  EXPECT_TRUE(child->containsWorldPoint(Vec2(100, 120)));
  EXPECT_FALSE(child->containsWorldPoint(Vec2(150, 120)));
}

TEST_F(NodeTest, ChildrenKeepZOrderWithInsertionOrderForTiesAndAreFoundByTagAndName) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  Node* d = Node::create();
  scene->addChild(a, 5, 1);
  scene->addChild(b, -1, 2);
  scene->addChild(c, 5, "third");
  scene->addChild(d, 0, 4);
  // a and c tie at 5 and stay in the order they were added; b at -1 comes before d at 0.
  EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{b, d, a, c}));
  a->setLocalZOrder(5);  // re-set: moves after its equals
  EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{b, d, c, a}));
  EXPECT_EQ(scene->getChildByTag(4), d);
  EXPECT_EQ(scene->getChildByName("third"), c);
  EXPECT_EQ(scene->getChildByTag(99), nullptr);
  scene->addChild(d);  // already has a parent: refused
  scene->addChild(nullptr, 1);
  EXPECT_EQ(scene->getChildrenCount(), 4u);
  scene->removeChildByTag(2);
  scene->removeChildByName("third");
  EXPECT_EQ(scene->getChildren(), (std::vector<Node*>{d, a}));
}

TEST_F(NodeTest, OpacityAndTintCascadeIntoTheDrawnColourButNotThroughLayers) {
  auto texture = std::make_shared<NullTexture>(10, 10, false);
  Node* item = Node::create();
  Sprite* picture = Sprite::createWithTexture(texture);
  item->addChild(picture);
  item->setOpacity(90);
  item->setColor(Color3B::GRAY);
  scene->addChild(item);
  Layer* overlay = ColorLayer::create(Color4B(0, 0, 0, 90));
  Sprite* window = Sprite::createWithTexture(texture);
  overlay->addChild(window);
  scene->addChild(overlay);
  step();
  // The item is a plain node and adds no draw call, so the three are the picture, the overlay and
  // the window, in child order.
  ASSERT_EQ(renderer.calls.size(), 3u);
  const Color4B faded = renderer.calls[0].vertices[0].color;
  // The picture's own colour is white and opaque, so what is drawn is the parent's tint, 166 a
  // channel, with the parent's opacity of 90 as alpha.
  EXPECT_EQ(faded, Color4B(166, 166, 166, 90));
  EXPECT_EQ(renderer.calls[1].vertices[0].color, Color4B(0, 0, 0, 90)) << "the overlay itself";
  EXPECT_EQ(renderer.calls[2].vertices[0].color, Color4B(255, 255, 255, 255)) << "a window on the overlay stays opaque";
  item->setCascadeOpacityEnabled(false);
  EXPECT_EQ(picture->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, SpriteDrawsItsFrameWithFlipsAndNothingWhenTransparent) {
  auto texture = std::make_shared<NullTexture>(200, 100, false);
  auto frame = std::make_shared<SpriteFrame>(SpriteFrame{"f", texture, Rect(50, 0, 100, 50)});
  Sprite* s = Sprite::createWithSpriteFrame(frame);
  s->setPosition(100, 100);
  scene->addChild(s);
  EXPECT_EQ(s->getContentSize(), Size(100, 50));
  step();
  ASSERT_EQ(renderer.calls.size(), 1u);
  // This reference points into renderer.calls, which the next frame clears, so it is good only
  // until the next step(); the later checks index renderer.calls afresh.
  const auto& v = renderer.calls[0].vertices;
  expectNear(v[0].position, Vec2(50, 75));  // centred on its position
  // The frame covers x 50 to 150 of 200 and y 0 to 50 of 100, so u runs from 0.25 to 0.75 and v
  // from 0 to 0.5. The lower left vertex has the larger v because v grows downwards in the
  // picture.
  expectNear(v[0].texCoord, Vec2(0.25f, 0.5f));
  expectNear(v[3].texCoord, Vec2(0.75f, 0));
  s->setFlippedX(true);
  step();
  expectNear(renderer.calls[0].vertices[0].texCoord, Vec2(0.75f, 0.5f));
  s->setOpacity(0);
  step();
  EXPECT_TRUE(renderer.calls.empty());
  EXPECT_TRUE(Sprite::createWithSpriteFrameName("no-such-frame.png")->isPlaceholder());
  EXPECT_TRUE(Sprite::create("no-such-file.png")->isPlaceholder());
  Sprite* empty = Sprite::create();
  empty->setTextureRect(Rect(0, 0, 640, 300));
  EXPECT_EQ(empty->getContentSize(), Size(640, 300));
}

TEST_F(NodeTest, UnkeptNodesAreReleasedAtTheEndOfTheStepAndKeptOnesLive) {
  bool loose = false, kept = false;
  // Nothing holds this node, yet it lives until the step ends, which leaves a caller time to add a
  // new node to a parent.
  Probe::create(&loose);
  scene->addChild(Probe::create(&kept));
  EXPECT_FALSE(loose);
  step();
  EXPECT_TRUE(loose);
  EXPECT_FALSE(kept);
  // The kept one goes while its flag still exists, not in the tear-down after it.
  scene->removeAllChildren();
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsSchedulesAndListenersButWithoutKeepsThem) {
  Node* parked = Node::create();
  Node* cleaned = Node::create();
  for (Node* n : {parked, cleaned}) {
    scene->addChild(n);
    n->runAction(RepeatForever::create(MoveBy::create(1, Vec2(10, 0))));
    n->schedule([](float) {}, 1, "tick");
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    input()->addEventListenerWithSceneGraphPriority(l, n);
  }
  // These references keep both nodes alive while they have no parent, so they can still be asked
  // about their actions and schedules.
  RefPtr<Node> keepParked(parked), keepCleaned(cleaned);
  parked->removeFromParentAndCleanup(false);
  cleaned->removeFromParent();
  EXPECT_EQ(parked->getNumberOfRunningActions(), 1u);
  EXPECT_TRUE(parked->isScheduled("tick"));
  EXPECT_EQ(cleaned->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(cleaned->isScheduled("tick"));
  // The one listener left is the parked node's.
  EXPECT_EQ(input()->listenerCount(), 1u);
  scene->addChild(parked);  // back in the scene: its action goes on
  // Half of a one-second move by 10 gives 5.
  step(0.5f);
  EXPECT_FLOAT_EQ(parked->getPositionX(), 5);
}

// A colour layer made without a size covers the whole canvas, whatever its shape, and is never
// culled; what a screen places on it keeps design coordinates.
TEST_F(NodeTest, ColorLayerCoversTheWholeCanvasByDefault) {
  director()->setFrameSize(1125, 2436);
  ColorLayer* overlay = ColorLayer::create(Color4B(0, 0, 0, 90));
  EXPECT_TRUE(overlay->fillsScreen());
  EXPECT_EQ(overlay->getContentSize(), director()->getWinSize());
  Rect bounds;
  EXPECT_FALSE(overlay->getDrawBounds(bounds));
  // The colour's alpha becomes the layer's opacity.
  EXPECT_EQ(overlay->getOpacity(), 90);
  EXPECT_FALSE(ColorLayer::create(Color4B(0, 0, 0, 90), 10, 10)->fillsScreen());
}

}  // namespace
}  // namespace engine

// Timing of actions: exact carry-over through sequences, spawns and repeats, the end states of
// the simple actions, tags, and removal of nodes from inside action call-backs.
#include "engine/action/Actions.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/scene/EngineFixture.h"

#include <cmath>

namespace engine {
namespace {

using testing::EngineTest;
using testing::Probe;

class ActionTest : public EngineTest {
 protected:
  // The scene holds the node from here on, so the returned pointer is good while the node stays in
  // it.
  Node* addNode() {
    Node* n = Node::create();
    scene->addChild(n);
    return n;
  }
};

struct FrameCase {
  float dt;
  int framesToEnd;      // first frame after which 1.6 s have passed
  float xAfterFirst;    // where the middle move is after one frame
};

// The members last 0.3 + 1.0 + 0.3 = 1.6 s. At 1/60 s that is 96 frames exactly, so time lost
// between members would show as a late end. With 0.5 s frames the first one stops 0.2 s into the
// move, at x = 20, and the fourth passes the end.
TEST_F(ActionTest, SequenceEndsAfterExactlySumOfMembersWhateverTheFrameLength) {
  const FrameCase cases[] = {
      {1.0f / 60, 96, 0.0f},
      {0.75f, 3, 45.0f},  // 0.3 s delay done, 0.45 s of the move carried over
      {0.1f, 16, 0.0f},
      {0.5f, 4, 20.0f},
      {2.0f, 1, 100.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dt);
    Node* n = addNode();
    int ended = 0;
    n->runAction(Sequence::create(DelayTime::create(0.3f), MoveBy::create(1.0f, Vec2(100, 0)), DelayTime::create(0.3f),
                                  CallFunc::create([&] { ++ended; }), nullptr));
    step(c.dt);
    EXPECT_NEAR(n->getPositionX(), c.xAfterFirst, 1e-3);
    // One frame has run and the last is held back, so 96 frames go as 1, 94 and 1.
    step(c.dt, c.framesToEnd - 2);
    EXPECT_EQ(ended, c.framesToEnd == 1 ? 1 : 0) << "ended one frame early";
    if (c.framesToEnd > 1) step(c.dt);
    EXPECT_EQ(ended, 1) << "not ended after " << c.framesToEnd << " frames";
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    scene->removeAllChildren();
  }
}

TEST_F(ActionTest, SpawnEndsWithItsLongestMember) {
  Node* n = addNode();
  auto* spawn = Spawn::create(MoveBy::create(0.5f, Vec2(50, 0)), DelayTime::create(1.0f), RotateBy::create(0.25f, 90));
  EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
  int ended = 0;
  n->runAction(Sequence::create(spawn, CallFunc::create([&] { ++ended; })));
  // Nine frames make 0.9 s: the move and the turn have reached their ends and hold there, while
  // the sequence still waits for the 1 s delay.
  step(0.1f, 9);
  EXPECT_EQ(ended, 0);
  EXPECT_FLOAT_EQ(n->getPositionX(), 50);
  EXPECT_FLOAT_EQ(n->getRotation(), 90);
  step(0.1f);
  EXPECT_EQ(ended, 1);
}

TEST_F(ActionTest, RepeatForeverNeverEndsAndLosesNoTime) {
  Node* n = addNode();
  n->runAction(RepeatForever::create(RotateBy::create(0.1f, 90)));
  step(1.0f / 60, 600);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  // 10 s of frames: 100 turns of 90 degrees, whatever the frame boundaries.
  EXPECT_NEAR(n->getRotation(), 9000, 0.5);
  // One frame of 0.35 s spans three and a half turns, 3.5 x 90 = 315 degrees, so several rounds
  // have to start within a single step. The rotation adds up and is not wrapped at 360.
  step(0.35f);
  EXPECT_NEAR(n->getRotation(), 9315, 0.5);
}

TEST_F(ActionTest, RepeatRunsItsCountWithCarryOver) {
  Node* n = addNode();
  int ended = 0;
  n->runAction(Sequence::create(Repeat::create(MoveBy::create(0.3f, Vec2(10, 0)), 3), CallFunc::create([&] { ++ended; })));
  // The first round takes 0.3 s and moves 10; the 0.1 s left over goes into the second, a third of
  // its way, giving 13.333. At 0.8 s the third round is still running, and at 0.9 s the call-back
  // fires in the frame that ends it.
  step(0.4f);
  EXPECT_NEAR(n->getPositionX(), 13.333f, 1e-2);
  step(0.4f);
  EXPECT_EQ(ended, 0);
  step(0.1f);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(n->getPositionX(), 30);
}

TEST_F(ActionTest, JumpInPlaceReturnsToItsStartAndJumpToLandsOnTarget) {
  Node* n = addNode();
  n->setPosition(100, 200);
  n->runAction(Repeat::create(JumpBy::create(0.5f, Vec2(), 10, 2), 3));
  float highest = 0;
  // Three rounds of 0.5 s are 90 frames; the loop stops one short so that the landing is checked
  // by itself.
  for (int f = 0; f < 89; ++f) {
    step(1.0f / 60);
    highest = std::max(highest, n->getPositionY() - 200);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
  }
  // Each jump lasts 0.25 s, or 15 frames, so its peak falls between two frames and no frame need
  // show exactly 10.
  EXPECT_NEAR(highest, 10, 0.2);
  step(1.0f / 60);
  EXPECT_EQ(n->getPosition(), Vec2(100, 200));

  Node* m = addNode();
  m->runAction(JumpTo::create(0.5f, Vec2(40, -30), 25, 1));
  step(0.25f);
  // Halfway, the straight line to the target is at -15, and the single jump adds its full height
  // of 25.
  EXPECT_NEAR(m->getPositionY(), -15 + 25, 1e-3);
  step(0.25f);
  EXPECT_EQ(m->getPosition(), Vec2(40, -30));
}

// make builds the action when its row runs. Actions built along with the table would be held by
// the pool alone, which lets go at the first step.
struct EndStateCase {
  const char* name;
  std::function<Action*()> make;
  std::function<void(Node*)> check;
};

TEST_F(ActionTest, SimpleActionsReachTheirEndState) {
  const EndStateCase cases[] = {
      {"MoveTo", [] { return MoveTo::create(0.5f, Vec2(7, 9)); }, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 9)); }},
      {"ScaleTo", [] { return ScaleTo::create(0.5f, 0.95f); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleY(), 0.95f); }},
      {"ScaleBy", [] { return ScaleBy::create(0.5f, 2, 3); },
       [](Node* n) {
         EXPECT_FLOAT_EQ(n->getScaleX(), 4);
         EXPECT_FLOAT_EQ(n->getScaleY(), 6);
       }},
      {"RotateTo short way", [] { return RotateTo::create(0.5f, -20); }, [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 340); }},
      {"FadeOut", [] { return FadeOut::create(0.1f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
      {"FadeTo", [] { return FadeTo::create(0.3f, 90); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 90); }},
      {"TintTo", [] { return TintTo::create(0.2f, Color3B::RED); }, [](Node* n) { EXPECT_EQ(n->getColor(), Color3B::RED); }},
      {"Blink restores", [] { return Blink::create(0.6f, 3); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
      {"Hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
      {"FlipX", [] { return FlipX::create(true); }, [](Node* n) { EXPECT_TRUE(n->isFlippedX()); }},
      {"EaseOut", [] { return EaseOut::create(MoveTo::create(0.3f, Vec2(0, 50)), 2); },
       [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 50)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = addNode();
    n->setPosition(0, 0);
    n->setScale(2);
    // From 350 to -20 degrees the short way is 10 degrees back, hence the 340 in the table.
    // Likewise the scale of 2 turns ScaleBy's 2 and 3 into 4 and 6.
    n->setRotation(350);
    n->setOpacity(200);
    n->runAction(c.make());
    // Longer than the longest row, the blink of 0.6 s, so one frame ends them all.
    step(0.7f);
    c.check(n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionTest, BlinkHidesAndShowsAndStoppingRestoresVisibility) {
  Node* n = addNode();
  auto* blink = RepeatForever::create(Blink::create(3, 5));  // 0.6 s cycles
  n->runAction(blink);
  // The checks fall at 0.1, 0.4 and 0.7 s: hidden early in the 0.6 s cycle, shown later in it, and
  // hidden again once the next cycle has begun.
  step(0.1f);
  EXPECT_FALSE(n->isVisible());
  step(0.3f);
  EXPECT_TRUE(n->isVisible());
  step(0.3f);
  EXPECT_FALSE(n->isVisible());
  // The stop falls in a hidden phase; if it did not restore the node, nothing would show it again.
  n->stopAction(blink);
  EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, TagsFindAndStopActions) {
  Node* n = addNode();
  auto* fade = Sequence::create(DelayTime::create(1), FadeTo::create(0.3f, 90));
  fade->setTag(10);
  n->runAction(fade);
  n->runAction(MoveBy::create(1, Vec2(10, 0)));
  EXPECT_EQ(n->getActionByTag(10), fade);
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  // The fade is stopped before any frame has run. The opacity staying at 255 and the move reaching
  // 10 show that the tag stopped that action alone.
  n->stopActionByTag(10);
  EXPECT_EQ(n->getActionByTag(10), nullptr);
  step(2);
  EXPECT_EQ(n->getOpacity(), 255);
  EXPECT_FLOAT_EQ(n->getPositionX(), 10);
  n->runAction(RepeatForever::create(RotateBy::create(1, 10)));
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RunningAnActionAgainMovesItToItsNewNode) {
  Node* first = addNode();
  Node* second = addNode();
  auto* move = MoveBy::create(1, Vec2(10, 0));
  first->runAction(move);
  step();  // the pool lets go: only the first node holds the action now
  // The first node has the only hold on the move, so it must be kept alive while it changes nodes.
  second->runAction(move);
  EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
  step(1);
  EXPECT_FLOAT_EQ(second->getPositionX(), 10);
}

TEST_F(ActionTest, ActionsOfNodesOutsideTheRunningSceneWait) {
  RefPtr<Node> loose = Node::create();  // kept: nothing else holds it before it is added
  loose->runAction(MoveBy::create(1, Vec2(10, 0)));
  // This half second must not count: once in the scene, the node gets another 0.5 s and stands at
  // 5, not at 10.
  step(0.5f);
  EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
  scene->addChild(loose);
  step(0.5f);
  EXPECT_FLOAT_EQ(loose->getPositionX(), 5);
}

TEST_F(ActionTest, ActionStartedFromACallbackBeginsWithTheNextFrame) {
  Node* n = addNode();
  Node* other = addNode();
  n->runAction(Sequence::create(DelayTime::create(0.5f),
                                CallFunc::create([&] { other->runAction(MoveBy::create(1, Vec2(60, 0))); })));
  // The call-back runs in this frame, but the move it starts must not take part in it. The next
  // half second then brings 30 of the 60.
  step(0.5f);
  EXPECT_FLOAT_EQ(other->getPositionX(), 0);
  step(0.5f);
  EXPECT_FLOAT_EQ(other->getPositionX(), 30);
}

TEST_F(ActionTest, RemovingSelfOrSiblingsFromCallbacksIsSafe) {
  bool selfGone = false, siblingGone = false;
  Probe* self = Probe::create(&selfGone);
  Probe* sibling = Probe::create(&siblingGone);
  scene->addChild(self);
  scene->addChild(sibling);
  sibling->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(1, 0))));
  int after = 0;
  self->runAction(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { sibling->removeFromParent(); }),
                                   RemoveSelf::create(), CallFunc::create([&] { ++after; })));
  // This one step passes the 0.2 s delay, so both removals happen in the same frame, from within a
  // running action.
  step(0.25f);
  EXPECT_EQ(after, 0) << "members after a remove-self must not run";
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  step();
  EXPECT_TRUE(selfGone);
  EXPECT_TRUE(siblingGone);
}

TEST_F(ActionTest, ReplacingTheSceneFromACallbackIsSafe) {
  Node* n = addNode();
  // The node is removed while its own sequence still has a move to come.
  n->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                  director()->replaceScene(Scene::create());
                                  n->removeFromParent();
                                }),
                                MoveBy::create(1, Vec2(5, 5))));
  step(0.2f);
  // The old scene may be gone by now; the pointer serves only as an address to compare.
  EXPECT_NE(director()->getRunningScene(), scene);
}

TEST_F(ActionTest, AnimateShowsEachFrameForItsDelayAndLoops) {
  auto texture = std::make_shared<NullTexture>(64, 32, false);
  std::vector<SpriteFramePtr> frames;
  for (int i = 0; i < 2; ++i)
    frames.push_back(std::make_shared<SpriteFrame>(SpriteFrame{"f" + std::to_string(i), texture, Rect(i * 32.0f, 0, 32, 32)}));
  Sprite* s = Sprite::createWithSpriteFrame(frames[0]);
  scene->addChild(s);
  auto* animation = Animation::createWithSpriteFrames(frames, 0.3f, 9);
  EXPECT_FLOAT_EQ(animation->getDuration(), 5.4f);
  s->runAction(Animate::create(animation));
  const int expected[] = {0, 1, 0, 1};
  // The checks come after 1, 19, 37 and 55 frames, each one frame past a change at 0, 0.3, 0.6 or
  // 0.9 s, so rounding at the border does not matter.
  for (int k = 0; k < 4; ++k) {
    step(1.0f / 60, k == 0 ? 1 : 18);
    EXPECT_EQ(s->getSpriteFrame(), frames[static_cast<std::size_t>(expected[k])]) << "after " << k * 0.3 << " s";
  }
  step(1.0f / 60, 324 - 55);  // 5.4 s in all
  EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  // The last picture stays on show; the sprite does not go back to frames[0], which it had at the
  // start.
  EXPECT_EQ(s->getSpriteFrame(), frames[1]);
}

TEST_F(ActionTest, LiquidDeformsTheGridOnlyWhileRunning) {
  GridNode* grid = GridNode::create();
  scene->addChild(grid);
  grid->addChild(Sprite::createWithTexture(std::make_shared<NullTexture>(100, 100, false)));
  // Each spawn lasts as long as the liquid, 0.5 s, so three rounds take 1.5 s, the sum of the two
  // steps below.
  grid->runAction(Repeat::create(Spawn::create(Liquid::create(0.5f, Size(5, 5), 1, 5), JumpBy::create(0.1f, Vec2(), 5, 1)), 3));
  step(0.1f);
  EXPECT_TRUE(grid->isGridActive());
  // Vertex (2, 2) lies inside the 5 by 5 grid and moves, while (0, 3) is on its edge.
  EXPECT_NE(grid->getVertex(2, 2), grid->getOriginalVertex(2, 2));
  EXPECT_EQ(grid->getVertex(0, 3), grid->getOriginalVertex(0, 3)) << "the border stays in place";
  EXPECT_EQ(renderer.targetDepth(), 0);
  step(1.4f);
  EXPECT_FALSE(grid->isGridActive());
  EXPECT_EQ(grid->getPosition(), Vec2());
}

}  // namespace
}  // namespace engine

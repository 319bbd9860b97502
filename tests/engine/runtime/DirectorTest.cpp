// The director: the no-border design resolution, the order of one frame, scene replacement and
// transitions, the autorelease pool, and the scheduler it runs.
#include "engine/action/Actions.h"
#include "engine/base/MainThread.h"
#include "engine/scene/Scheduler.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ScrollView.h"
#include "tests/engine/scene/EngineFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::EngineTest;
using testing::Probe;

class DirectorTest : public EngineTest {};

struct ScreenCase {
  float w, h;
  ScreenInsets insets;
  float scale;
  Rect visible, canvas;
};

// The whole design always on screen, scaled to fit the safe area; the visible area is the
// design's column as tall as the safe area, the canvas the whole frame around it.
TEST_F(DirectorTest, TheWholeDesignFitsTheSafeAreaAndTheCanvasIsTheWholeFrame) {
  const ScreenCase cases[] = {
      {640, 1136, {}, 1.0f, Rect(0, 0, 640, 1136), Rect(0, 0, 640, 1136)},
      {1280, 2272, {}, 2.0f, Rect(0, 0, 640, 1136), Rect(0, 0, 640, 1136)},
      // a tall phone: taller than the design, as wide
      {1125, 2436, {}, 1.7578125f, Rect(0, -124.9067f, 640, 1385.8133f), Rect(0, -124.9067f, 640, 1385.8133f)},
      // a tablet and a phone turned: wider than the design; the column stays, margins at its sides
      {1536, 2048, {}, 1.8028169f, Rect(0, 0, 640, 1136), Rect(-106, 0, 852, 1136)},
      {844, 390, {}, 0.3433099f, Rect(0, 0, 640, 1136), Rect(-909.2103f, 0, 2458.4207f, 1136)},
      // a notch above and a home bar below: the safe area lies between them
      {390, 844, {47, 0, 34, 0}, 0.609375f, Rect(0, -58.0513f, 640, 1252.1026f), Rect(0, -113.8462f, 640, 1385.0256f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    director()->setFrameSize(c.w, c.h);
    director()->setSafeAreaInsets(c.insets);
    director()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    EXPECT_NEAR(director()->getDesignScale(), c.scale, 1e-4);
    const Rect v = director()->getVisibleRect(), k = director()->getCanvasRect();
    EXPECT_NEAR(v.getMinX(), c.visible.getMinX(), 1e-2);
    EXPECT_NEAR(v.getMinY(), c.visible.getMinY(), 1e-2);
    EXPECT_NEAR(v.size.width, c.visible.size.width, 1e-2);
    EXPECT_NEAR(v.size.height, c.visible.size.height, 1e-2);
    EXPECT_NEAR(k.getMinX(), c.canvas.getMinX(), 1e-2);
    EXPECT_NEAR(k.getMinY(), c.canvas.getMinY(), 1e-2);
    EXPECT_NEAR(k.size.width, c.canvas.size.width, 1e-2);
    EXPECT_NEAR(k.size.height, c.canvas.size.height, 1e-2);
    EXPECT_EQ(director()->getWinSize(), Size(640, 1136));
    // The frame's corners are the canvas's; a point maps to its pixel and back.
    const Vec2 topLeft = director()->convertFramePointToDesign(Vec2(0, 0));
    const Vec2 bottomRight = director()->convertFramePointToDesign(Vec2(c.w, c.h));
    EXPECT_NEAR(topLeft.x, k.getMinX(), 1e-2);
    EXPECT_NEAR(topLeft.y, k.getMaxY(), 1e-2);
    EXPECT_NEAR(bottomRight.x, k.getMaxX(), 1e-2);
    EXPECT_NEAR(bottomRight.y, k.getMinY(), 1e-2);
    const Vec2 back = director()->convertDesignPointToFrame(director()->convertFramePointToDesign(Vec2(100, 200)));
    EXPECT_NEAR(back.x, 100, 1e-2);
    EXPECT_NEAR(back.y, 200, 1e-2);
    director()->setSafeAreaInsets({});
  }
  director()->setFrameSize(0, -5);  // nonsense is refused, the last good size stays
  EXPECT_EQ(director()->getFrameSize(), Size(390, 844));
  director()->setSafeAreaInsets({-1, 0, 0, 0});
  director()->setSafeAreaInsets({0, 500, 0, 400});  // nothing left between them
  EXPECT_EQ(director()->getSafeAreaInsets(), ScreenInsets());
}

// When the screen changes shape, the nodes that follow a point of the visible area or the canvas
// move by that point's move (composing with what else moved them), stretch when asked, and a
// scroll view keeps the row at its top where it was.
TEST_F(DirectorTest, NodesFollowingTheScreenMoveAndStretchWithIt) {
  director()->setFrameSize(640, 1136);
  auto* scene = Scene::create();
  auto* top = Node::create();
  top->setPosition(320, 1100);
  top->followScreen(Vec2(0.5f, 1));
  auto* bottom = Node::create();
  bottom->setPosition(320, 40);
  bottom->followScreen(Vec2(0.5f, 0));
  auto* still = Node::create();
  still->setPosition(320, 40);
  auto* shade = Node::create();
  shade->setContentSize(Size(640, 1136));
  shade->followScreen(Vec2(0, 0), Vec2(1, 1), Node::ScreenArea::CANVAS);
  auto* list = ScrollView::create(Size(640, 500));
  list->setAnchorPoint(Vec2(0.5f, 1));
  list->setPosition(320, 900);
  list->setInnerContainerSize(Size(640, 2000));
  list->followScreen(Vec2(0.5f, 1), Vec2(0, 1));
  for (Node* n : {top, bottom, still, shade, static_cast<Node*>(list)}) scene->addChild(n);
  director()->runWithScene(scene);
  top->runAction(MoveBy::create(1, Vec2(0, -100)));
  bottom->runAction(MoveTo::create(1, Vec2(320, 140)));
  step(0.5f);
  const float topY = top->getPositionY(), bottomY = bottom->getPositionY();
  const float listTop = list->getContentSize().height - list->getInnerContainerPosition().y;

  director()->setFrameSize(1125, 2436);  // 124.93 points more above and below
  const float grow = director()->getVisibleSize().height - 1136;
  EXPECT_NEAR(top->getPositionY(), topY + grow / 2, 0.01);
  EXPECT_NEAR(bottom->getPositionY(), bottomY - grow / 2, 0.01);
  EXPECT_EQ(still->getPosition(), Vec2(320, 40));
  EXPECT_EQ(shade->getPosition(), director()->getCanvasRect().origin);
  EXPECT_EQ(shade->getContentSize(), director()->getCanvasRect().size);
  EXPECT_NEAR(list->getContentSize().height, 500 + grow, 0.01);
  EXPECT_NEAR(list->getContentSize().height - list->getInnerContainerPosition().y, listTop, 0.01);
  // The actions in flight end where they would have, moved with the screen.
  step(0.5f, 3);
  EXPECT_NEAR(top->getPositionY(), 1000 + grow / 2, 0.01);
  EXPECT_NEAR(bottom->getPositionY(), 140 - grow / 2, 0.01);
}

// A scene that writes its enter and exit into a journal.
class JournalScene : public Scene {
 public:
  static JournalScene* create(std::vector<std::string>* journal, std::string name) {
    auto* s = makeRef<JournalScene>();
    s->journal_ = journal;
    s->name_ = std::move(name);
    return s;
  }
  void onEnter() override {
    Scene::onEnter();
    journal_->push_back(name_ + " enter");
  }
  void onExit() override {
    journal_->push_back(name_ + " exit");
    Scene::onExit();
  }

 private:
  std::vector<std::string>* journal_ = nullptr;
  std::string name_;
};

class JournalRenderer : public testing::RecordingRenderer {
 public:
  std::vector<std::string>* journal = nullptr;
  void beginFrame(Color4B clear) override {
    journal->push_back("draw");
    RecordingRenderer::beginFrame(clear);
  }
};

TEST_F(DirectorTest, OneFrameRunsUpdatesActionsPostedWorkReplacementDrawingInThatOrder) {
  std::vector<std::string> journal;
  JournalRenderer journalRenderer;
  journalRenderer.journal = &journal;
  director()->setRenderer(&journalRenderer);
  auto* first = JournalScene::create(&journal, "A");
  director()->replaceScene(first);
  step();
  journal.clear();

  Probe* node = Probe::create(nullptr);
  first->addChild(node);
  node->onUpdate = [&](float) {
    if (journal.empty()) journal.push_back("update");
  };
  node->scheduleUpdate();
  node->scheduleOnce([&](float) { journal.push_back("once"); }, 0, "once");
  node->runAction(CallFunc::create([&] {
    journal.push_back("action");
    MainThread::post([&] { journal.push_back("posted"); });
    director()->replaceScene(JournalScene::create(&journal, "B"));
  }));
  step();
  const std::vector<std::string> expected = {"update", "once", "action", "posted", "A exit", "B enter", "draw"};
  EXPECT_EQ(journal, expected);
  director()->setRenderer(&renderer);
  director()->reset();  // the scenes write to the journal until they go
}

TEST_F(DirectorTest, ReplaceSceneTakesEffectAtTheEndOfTheStepAndTheLastRequestWins) {
  RefPtr<Scene> second = Scene::create();  // dropped by the director: kept here to look at
  Scene* third = Scene::create();
  bool oldNodeGone = false;
  Probe* oldNode = Probe::create(&oldNodeGone);
  scene->addChild(oldNode);
  oldNode->runAction(RepeatForever::create(RotateBy::create(1, 10)));

  director()->replaceScene(second);
  director()->replaceScene(third);
  EXPECT_EQ(director()->getRunningScene(), scene) << "nothing changes before the step";
  step();
  EXPECT_EQ(director()->getRunningScene(), third);
  EXPECT_TRUE(third->isRunning());
  EXPECT_FALSE(second->isRunning());
  step();
  EXPECT_TRUE(oldNodeGone) << "the old scene and its nodes are released";
}

TEST_F(DirectorTest, FadeTransitionRunsItsTimeThenHandsOverWithoutTouches) {
  std::vector<std::string> journal;
  RefPtr<JournalScene> from = JournalScene::create(&journal, "A");
  RefPtr<JournalScene> to = JournalScene::create(&journal, "B");
  director()->replaceScene(from.get());
  step();
  int touched = 0;
  auto* listener = EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](Touch*, Event*) { return ++touched > 0; };
  input()->addEventListenerWithSceneGraphPriority(listener, to);

  director()->replaceScene(TransitionFade::create(0.5f, to.get()));
  step();
  EXPECT_TRUE(director()->getRunningScene()->isTransition());
  EXPECT_TRUE(from->isRunning()) << "the old scene runs until the hand-over";
  EXPECT_TRUE(to->isRunning());
  tap(Vec2(10, 10));
  EXPECT_EQ(touched, 0);
  step(1.0f / 60, 29);
  EXPECT_TRUE(director()->getRunningScene()->isTransition());
  step(1.0f / 60);  // 30 frames, 0.5 s, after the transition took over
  EXPECT_EQ(director()->getRunningScene(), to);
  EXPECT_FALSE(from->isRunning());
  const std::vector<std::string> expected = {"A enter", "B enter", "A exit"};
  EXPECT_EQ(journal, expected);
  tap(Vec2(10, 10));
  EXPECT_EQ(touched, 1);
  director()->reset();  // the scenes write to the journal until they go
}

TEST_F(DirectorTest, SlideTransitionDrawsTheNewSceneComingDownFromTheTop) {
  Scene* to = Scene::create();
  auto* marker = ColorLayer::create(Color4B(255, 0, 0, 255), 10, 10);
  to->addChild(marker);
  director()->replaceScene(TransitionSlideInT::create(0.3f, to));
  step(0.15f);  // the transition starts; half of it passes during the next step
  step(0.15f);
  ASSERT_FALSE(renderer.calls.empty());
  EXPECT_NEAR(renderer.calls.back().vertices[0].position.y, 1136 / 2.0f, 1) << "half way down";
  step(0.15f);
  EXPECT_EQ(director()->getRunningScene(), to);
}

}  // namespace
}  // namespace engine

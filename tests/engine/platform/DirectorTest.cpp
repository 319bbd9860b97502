// The director: the no-border design resolution, the order of one frame, scene replacement and
// transitions, the autorelease pool, and the scheduler it runs.
#include "engine/action/Actions.h"
#include "engine/base/MainThread.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/ColorLayer.h"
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
  float scale;
  Size visible;
  Vec2 origin;
};

TEST_F(DirectorTest, NoBorderPolicyFillsTheScreenAndCutsTheOverflowEvenly) {
  const ScreenCase cases[] = {
      {640, 1136, 1.0f, Size(640, 1136), Vec2(0, 0)},
      {1536, 2048, 2.4f, Size(640, 853.333f), Vec2(0, 141.333f)},     // 4:3 tablet: top and bottom cut
      {1125, 2436, 2.144366f, Size(524.632f, 1136), Vec2(57.684f, 0)},  // tall phone: sides cut
      {720, 1280, 1.126761f, Size(639.0f, 1136), Vec2(0.5f, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    director()->setFrameSize(c.w, c.h);
    director()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    EXPECT_NEAR(director()->getDesignScale(), c.scale, 1e-4);
    EXPECT_NEAR(director()->getVisibleSize().width, c.visible.width, 1e-2);
    EXPECT_NEAR(director()->getVisibleSize().height, c.visible.height, 1e-2);
    EXPECT_NEAR(director()->getVisibleOrigin().x, c.origin.x, 1e-2);
    EXPECT_NEAR(director()->getVisibleOrigin().y, c.origin.y, 1e-2);
    EXPECT_EQ(director()->getWinSize(), Size(640, 1136));
    // The window's top-left pixel is the visible area's top-left point; its bottom-right the opposite.
    const Vec2 topLeft = director()->convertFramePointToDesign(Vec2(0, 0));
    const Vec2 bottomRight = director()->convertFramePointToDesign(Vec2(c.w, c.h));
    EXPECT_NEAR(topLeft.x, c.origin.x, 1e-2);
    EXPECT_NEAR(topLeft.y, c.origin.y + c.visible.height, 1e-2);
    EXPECT_NEAR(bottomRight.x, c.origin.x + c.visible.width, 1e-2);
    EXPECT_NEAR(bottomRight.y, c.origin.y, 1e-2);
  }
  director()->setFrameSize(0, -5);  // nonsense is refused, the last good size stays
  EXPECT_EQ(director()->getFrameSize(), Size(720, 1280));
}

// Screens are laid out against the visible area they were built in: once it is kept, a window
// resized to another shape shows the same area as large as fits, centred between bars, and
// touches and drawing follow the picture, not the window.
TEST_F(DirectorTest, AKeptVisibleAreaIsLetterBoxedInAResizedWindow) {
  director()->setFrameSize(405, 720);
  director()->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
  const Rect area = director()->getVisibleRect();
  director()->keepVisibleArea(true);
  const struct {
    float w, h;
    Vec2 bars;  // left and bottom, pixels
  } cases[] = {
      {1280, 720, Vec2((1280 - 720 * area.size.width / area.size.height) / 2, 0)},  // wide: bars at the sides
      {405, 1440, Vec2(0, (1440 - 405 * area.size.height / area.size.width) / 2)},  // tall: bars above and below
      {810, 1440, Vec2(0, 0)},                                                       // the same shape, larger
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    director()->setFrameSize(c.w, c.h);
    EXPECT_EQ(director()->getVisibleRect(), area);
    EXPECT_NEAR(director()->getLetterbox().x, c.bars.x, 0.01);
    EXPECT_NEAR(director()->getLetterbox().y, c.bars.y, 0.01);
    const Vec2 topLeft = director()->convertFramePointToDesign(Vec2(c.bars.x, c.bars.y));
    const Vec2 bottomRight = director()->convertFramePointToDesign(Vec2(c.w - c.bars.x, c.h - c.bars.y));
    EXPECT_NEAR(topLeft.x, area.getMinX(), 0.01);
    EXPECT_NEAR(topLeft.y, area.getMaxY(), 0.01);
    EXPECT_NEAR(bottomRight.x, area.getMaxX(), 0.01);
    EXPECT_NEAR(bottomRight.y, area.getMinY(), 0.01);
    // Nothing is drawn over the bars: a letter-boxed frame is clipped to the visible area.
    step();
    ASSERT_EQ(renderer.clips.empty(), c.bars.x == 0 && c.bars.y == 0);
    if (!renderer.clips.empty()) {
      EXPECT_EQ(renderer.clips.front(), area);
    }
  }
  director()->keepVisibleArea(false);  // the no-border policy decides again
  EXPECT_EQ(director()->getLetterbox(), Vec2());
  EXPECT_NEAR(director()->getVisibleSize().height, 1136, 0.01);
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

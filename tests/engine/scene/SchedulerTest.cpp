// The scheduler: per-frame updates, one-shot and repeating call-backs with exact timing, and
// changes made from inside them.
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/scene/Scheduler.h"
#include "tests/engine/scene/EngineFixture.h"

#include <vector>

namespace engine {
namespace {

using testing::EngineTest;
using testing::Probe;

// Drives the scheduler with chosen frame lengths and counts the call-backs, so each expected count
// follows from simple sums of time. Call-backs are set through nodes in the fixture's scene and
// run inside step(). They capture the test's local variables by reference, so no step may run
// after those are gone.
class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, ScheduleOnceFiresOnceWhenItsDelayHasPassed) {
  Probe* node = Probe::create(nullptr);
  scene->addChild(node);
  int fired = 0;
  node->scheduleOnce([&](float) { ++fired; }, 1.5f, "start");
  EXPECT_TRUE(node->isScheduled("start"));
  // 89 frames come to about 1.483 s, just short of the delay; the 90th brings the sum to 1.5 s.
  step(1.0f / 60, 89);
  EXPECT_EQ(fired, 0);
  step(1.0f / 60);
  EXPECT_EQ(fired, 1);
  step(1.0f / 60, 200);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(node->isScheduled("start"));
}

TEST_F(SchedulerTest, RepeatingScheduleKeepsExactTimeAcrossLongFrames) {
  Probe* node = Probe::create(nullptr);
  scene->addChild(node);
  std::vector<float> calls;
  node->schedule([&](float dt) { calls.push_back(dt); }, 0.3f, "tick");
  step(0.2f);
  EXPECT_TRUE(calls.empty());
  step(0.2f);  // 0.4 s: once
  step(0.7f);  // 1.1 s: at 0.6 and 0.9
  // The 0.7 s frame has to make two calls; at most one call a frame would give only two in all.
  ASSERT_EQ(calls.size(), 3u);
  // The call-back is given its interval, not the 0.4 s that had really passed.
  EXPECT_FLOAT_EQ(calls[0], 0.3f);
  node->unschedule("tick");
  step(1);
  EXPECT_EQ(calls.size(), 3u);
  // Scheduling the same key again replaces the old schedule.
  int a = 0, b = 0;
  // An interval of 0 means one call every frame.
  node->schedule([&](float) { ++a; }, 0, "k");
  node->schedule([&](float) { ++b; }, 0, "k");
  step(0.1f, 3);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 3);
}

TEST_F(SchedulerTest, AClockJumpCannotFreezeTheFrame) {
  Probe* node = Probe::create(nullptr);
  scene->addChild(node);
  int calls = 0;
  node->schedule([&](float) { ++calls; }, 0.001f, "fast");
  node->runAction(RepeatForever::create(RotateBy::create(0.0001f, 1)));
  // Uncapped, this frame would owe 1e6 / 0.001, a thousand million calls, and the action even more
  // repeats.
  step(1e6f);  // returns at all: the catch-up is bounded
  EXPECT_EQ(calls, 100);
  // Only one call follows, so the time beyond the cap was dropped; a kept backlog would bring a
  // burst here.
  step(0.0015f);
  EXPECT_EQ(calls, 101) << "ordinary timing resumes";
}

TEST_F(SchedulerTest, UpdatesRunEveryFrameOnlyWhileTheNodeRuns) {
  // The reference is needed because a step runs while the node has no parent, and unkept nodes are
  // released when a step ends.
  RefPtr<Probe> node = Probe::create(nullptr);
  float total = 0;
  int calls = 0;
  node->onUpdate = [&](float dt) {
    total += dt;
    ++calls;
  };
  node->scheduleUpdate();
  step(0.5f);
  EXPECT_EQ(calls, 0) << "not in the running scene yet";
  scene->addChild(node);
  step(0.25f, 4);
  EXPECT_EQ(calls, 4);
  // Four frames of 0.25 s; the 0.5 s spent outside the scene is not made up.
  EXPECT_FLOAT_EQ(total, 1.0f);
  node->removeFromParent();  // with clean-up: the update goes away for good
  scene->addChild(node);
  step();
  EXPECT_EQ(calls, 4);
}

TEST_F(SchedulerTest, ChangesFromInsideUpdatesAreSafe) {
  bool victimGone = false;
  Probe* killer = Probe::create(nullptr);
  Probe* victim = Probe::create(&victimGone);
  Probe* late = Probe::create(nullptr);
  scene->addChild(killer);
  scene->addChild(victim);
  scene->addChild(late);
  int victimCalls = 0, lateCalls = 0, killerCalls = 0;
  victim->onUpdate = [&](float) { ++victimCalls; };
  late->onUpdate = [&](float) { ++lateCalls; };
  killer->onUpdate = [&](float) {
    ++killerCalls;
    if (killerCalls == 1) {
      victim->removeFromParent();  // scheduled after the killer: must not run this frame
      late->scheduleUpdate();      // scheduled now: first runs next frame
      killer->removeFromParent();  // itself, while its own update runs
    }
  };
  killer->scheduleUpdate();
  victim->scheduleUpdate();
  step();
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(lateCalls, 0);
  step();
  EXPECT_EQ(lateCalls, 1);
  EXPECT_EQ(killerCalls, 1);
  EXPECT_TRUE(victimGone);
}

TEST_F(SchedulerTest, ACallbackCanUnscheduleAndRescheduleItself) {
  Probe* node = Probe::create(nullptr);
  scene->addChild(node);
  int fired = 0;
  // A named std::function, because a lambda cannot refer to itself by name while it is being
  // defined.
  std::function<void(float)> again = [&](float) {
    ++fired;
    node->scheduleOnce(again, 1, "again");  // replaces the running one-shot
  };
  node->scheduleOnce(again, 1, "again");
  // One call a second gives three. If the finished one-shot were cleared by its key after the
  // call, the new schedule would go with it and the count would stop at 1.
  step(1, 3);
  EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, ACallbackKeepsItsOwnStateFromCallToCall) {
  Probe* node = Probe::create(nullptr);
  scene->addChild(node);
  std::vector<int> seen;
  // The count lives inside the lambda itself, so the scheduler must call the stored function;
  // calling a fresh copy each time would give 1, 1, 1.
  node->schedule([&seen, n = 0](float) mutable { seen.push_back(++n); }, 0, "count");
  step(0.1f, 3);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace engine

// Shared set-up for the tests of the game's screens: the real engine without a window (frames
// are stepped without drawing; screenshot() draws one offscreen), the baked atlases loaded with the build's texture key, a manual clock, a silent
// audio engine that records every call, a recording host and ad network for the bridge, a fresh
// game state and an empty writable folder. Frames are 1/60 s, as in headless runs.
//
//   class ShopTest : public screen_test::ScreenTest {};
//   TEST_F(ShopTest, Something) {
//     loadSave("tutorial-done.plist");
//     run(ShopScene::createScene());
//     tap("193/**/frame=btn_build_0.png");
//     step(1.0);
//     EXPECT_EQ(dm().getTapLv(), 2);
//   }
#pragma once

#include "bridge/RecordingAdNetwork.h"
#include "bridge/RecordingHost.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Image;
class Node;
class Scene;
}  // namespace engine

namespace screen_test {

// 2026-01-05 09:00:00 UTC, a Monday: the manual clock's start unless a test sets another.
constexpr std::int64_t kStart = 1767603600;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs `scene` as the running scene (replacing one already running) and steps until it has
  // been entered and has run one frame.
  void run(engine::Scene* scene);
  // Frames of 1/60 s (the clock advances with them) for `seconds`, rounded to whole frames.
  void step(double seconds);
  void frames(int count, float dt = 1.0f / 60);

  // The running scene's screen layer (its first child) as a T; null when it is another kind.
  template <class T>
  T* screen() const {
    return dynamic_cast<T*>(screenLayer());
  }
  engine::Node* screenLayer() const;

  // Checks that an amount beside its caption in a window lies inside the window's frame, clear
  // of the caption by the windows' gap, shrunk uniformly and never grown.
  static void expectAmountFits(const engine::Node* amount, const engine::Node* caption, const engine::Rect& frame);

  // The node a path names below the running scene (tags, names, and whatever else the engine's
  // node paths accept); null when none.
  engine::Node* node(const std::string& path) const;
  // Touch down and up at the centre of the node the path names (a failed expectation when it
  // names none), with one frame after each half, as a finger does.
  void tap(const std::string& path);
  void tap(engine::Node* target);
  void tapAt(engine::Vec2 point);
  // Touch down at `from`, move to `to` over `seconds` (one move a frame), lift.
  void drag(engine::Vec2 from, engine::Vec2 to, double seconds);
  void backKey();
  // Draws the running scene offscreen at the frame size and writes it as a PNG (false, with a
  // failed expectation, when it cannot).
  bool screenshot(const std::string& file);
  // The same picture in memory, rows from the top (false, with a failed expectation, when it
  // cannot be drawn).
  bool picture(engine::Image& out);

  // Copies tests/fixtures/saves/<name> to the writable folder as data.plist and loads it.
  void loadSave(const std::string& name);

  DataManager& dm() const { return *DataManager::getInstance(); }
  engine::ManualClock& clock() const { return *clock_; }
  engine::SilentAudioEngine& audio() const { return *audio_; }
  RecordingHost& host() const { return *host_; }
  RecordingAdNetwork& ads() const { return *ads_; }

  // Log lines written since the test began.
  const std::vector<std::string>& logLines() const { return log_; }
  bool logged(const std::string& line) const;
  bool loggedContaining(const std::string& part) const;

 private:
  std::shared_ptr<engine::ManualClock> clock_;
  std::shared_ptr<engine::SilentAudioEngine> audio_;
  std::shared_ptr<RecordingHost> host_;
  std::shared_ptr<RecordingAdNetwork> ads_;
  std::vector<std::string> log_;
  int logSink_ = 0;
};

}  // namespace screen_test

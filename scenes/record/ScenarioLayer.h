// The story player: a full-screen layer that plays one episode as comic-style speech balloons,
// one line per tap, each balloon beside the picture of its speaker. The newest line always
// appears at the same height; the two before it stand 200 and 400 points higher, and older ones
// are gone. It removes itself when the lines run out or the skip button is pressed; while the
// tutorial is running, the end of an episode also completes the tutorial's story step.
//
//   ScenarioLayer::play(screen, index, /*recordOpenDate=*/true);
// which is:
//   auto* story = ScenarioLayer::create();
//   screen->addChild(story, 194, 194);
//   DataManager::getInstance()->setOpenDate(index);   // where the starter records the day
//   story->setScenario(index);
//   story->showScenario();                            // the first line is on screen at once
//
// The player loads its own two talk atlases and releases them when it is destroyed. Its skip
// button is the item "SkipBtn" of its menu "SkipMenu" (node path "194/SkipMenu/SkipBtn").
//
// Episode files, "scenario/scenario01.plist" (episode 0) to "scenario/scenario24.plist"
// (episode 23): a property list whose root is an array of dictionaries, one a line, played in
// order, with the keys "balloon" and "chara" (frame names in the talk atlases), "charaDirection"
// (0: balloon on the left edge and the speaker to its right; any other value: both mirrored,
// balloon on the right edge) and "words" (the text; backslash and "n" break the line). A missing
// key reads as an empty string or 0; an element that is not a dictionary is skipped.
//
// A frame name that is not in the talk atlases (an empty one included) still gives its line:
// a missing speaker is drawn as nothing, and a missing balloon as a plain white box of the
// balloon's usual size, so the words stay readable and in their usual place.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "scenes/common/ScreenLayer.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class ScenarioLayer : public ScreenLayer {
 public:
  // One dialogue line of an episode.
  struct ScenarioData {
    std::string balloon;     // frame of the speech balloon
    std::string chara;       // frame of the speaking character
    int charaDirection = 0;  // 0: balloon left, speaker right; otherwise mirrored
    std::string words;       // the text; backslash and "n" mark a line break
    bool operator==(const ScenarioData&) const = default;
  };

  // Titles of the 24 story episodes.
  static const char* const SCENARIO_TITLE[24];
  // The two talk atlases the player loads and releases.
  static const char* const TALK_ATLAS[2];
  // Most lines on screen at once.
  static constexpr int MAX_LINES = 3;
  // How far older lines move up when a new one comes, and how long they take.
  static constexpr float LINE_STEP = 200.0f;
  static constexpr float LINE_MOVE_TIME = 0.3f;

  // The tag (and z-order) of the player on the screen that plays it.
  static constexpr int TAG = 194;

  static ScenarioLayer* create();
  // Plays episode `index` over `screen` in the order every starter uses: the player added at
  // TAG, the day recorded as the episode's open date when `recordOpenDate` (replays from the
  // record screen do not record it again), the episode read and its first line shown at once.
  static ScenarioLayer* play(engine::Node* screen, int index, bool recordOpenDate);
  bool init() override;

  // The file of an episode: "scenario/scenario%02d.plist" with index + 1.
  static std::string getScenarioFile(int index);
  // The lines of an episode file, in order; none (with a log line) when the file is missing,
  // unreadable or not an array of lines.
  static std::vector<ScenarioData> readScenario(const std::string& file);

  // Appends the lines of episode `index` to the queue.
  void setScenario(int index);
  // Shows the next line, or ends the episode when none is left.
  void showScenario();
  // Ends the episode: completes a running tutorial's story step, then leaves the scene on the
  // next frame. Only the first call acts.
  void endScenario();
  void showSkipBtn();

  // Replaces every `from` in `text` by `to`, going on after each replacement (so a replacement
  // is never searched again). An empty `from` changes nothing.
  static void strReplace(std::string& text, const std::string& from, const std::string& to);

  // What is queued and on screen, oldest first (for tests and tools).
  const std::deque<ScenarioData>& getPendingLines() const { return pendingLines; }
  std::vector<engine::Sprite*> getBalloonSprites() const;
  std::vector<engine::Sprite*> getCharaSprites() const;
  std::vector<engine::Label*> getWordLabels() const;
  bool isEnded() const { return ended; }

 protected:
  ~ScenarioLayer() override;

 private:
  // The sprite of a talk frame; an empty sprite of `fallback` size when the frame is missing.
  engine::Sprite* createTalkSprite(const std::string& frameName, const engine::Size& fallback) const;

  std::deque<ScenarioData> pendingLines;
  std::vector<engine::RefPtr<engine::Sprite>> balloonSprites;
  std::vector<engine::RefPtr<engine::Sprite>> charaSprites;
  std::vector<engine::RefPtr<engine::Label>> wordLabels;
  bool ended = false;
};

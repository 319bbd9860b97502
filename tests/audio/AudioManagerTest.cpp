// Which music plays when (normal, intruder, boost), the two sound settings and their store, and
// how effects are played.
#include "audio/AudioManager.h"

#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Drives AudioManager with a recording engine and a settings file of its own, then compares three
// views: what the manager calls current, what the engine was told to play, and what was logged.
// The stored settings and DataManager's boost flag both influence the music, so the fixture resets
// them around each test. The arbitration cases build an engine and a manager each, and the last
// test goes through the game's shared manager instead.
const std::string MAIN = "bgm/main.mp3";
const std::string IMPEDIMENT = "bgm/impediment.mp3";
const std::string FEVER = "bgm/fever.mp3";

// Records the pitch, pan and gain every effect is played with.
class RecordingAudio : public engine::SilentAudioEngine {
 public:
  struct Effect {
    std::string path;
    bool loop;
    float pitch, pan, gain;
  };
  // Records the call and then passes it on, so the base class's calls() and effectsPlayed() still
  // include it.
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
    effects.push_back({path, loop, pitch, pan, gain});
    return SilentAudioEngine::playEffect(path, loop, pitch, pan, gain);
  }
  // Counts starts, not pieces: a restart of the same music shows as one more.
  long musicPlays() const {
    return std::count_if(calls().begin(), calls().end(), [](const Call& c) { return c.op == "playBackgroundMusic"; });
  }
  std::vector<Effect> effects;
};

class AudioManagerTest : public ::testing::Test {
 protected:
  // The old file goes before the store opens it, and the log sink is in place before the manager
  // is created, because one test looks for the line its constructor logs.
  void SetUp() override {
    std::filesystem::remove(path_);
    DataManager::resetForTests();
    store_ = std::make_unique<engine::KeyValueStore>(path_);
    logId_ = engine::Log::addSink([this](const std::string& line) { log_.push_back(line); });
    audio_ = std::make_unique<AudioManager>(&engine_, store_.get());
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    engine::Log::removeSink(logId_);
    DataManager::resetForTests();
    std::filesystem::remove(path_);
  }
  bool logged(const std::string& line) const { return std::find(log_.begin(), log_.end(), line) != log_.end(); }

  const std::string path_ = engine::FileUtils::getInstance().getWritablePath() + "audio-test-settings.plist";
  // The manager is given pointers to the engine and the store. Members are destroyed in reverse
  // order, so declaring audio_ after both makes it go first.
  RecordingAudio engine_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<AudioManager> audio_;
  std::vector<std::string> log_;
  int logId_ = 0;
};

TEST_F(AudioManagerTest, CreationIsLoggedAndBothSettingsStartOn) {
  EXPECT_TRUE(logged("AudioManager constractor"));
  EXPECT_EQ(audio_->getBgm(), 1);
  EXPECT_EQ(audio_->getSe(), 1);
  EXPECT_EQ(audio_->getCurrentBgm(), "");
}

// The music that results from a series of requests, with music on or off and a boost running or not.
TEST_F(AudioManagerTest, MusicArbitration) {
  // current is what the manager remembers and heard what the engine plays; they differ when music
  // is off. For "the intruder leaves during a boost", IMPEDIMENT is the first start, and the
  // request for MAIN becomes FEVER, the second start, hence 2 plays.
  const struct {
    const char* name;
    bool musicOn;
    bool boost;
    std::vector<std::string> requests;
    std::string current;
    std::string heard;
    long plays;
    const char* logLine;
  } cases[] = {
      {"first request plays", true, false, {MAIN}, MAIN, MAIN, 1, nullptr},
      {"the same music is not restarted", true, false, {MAIN, MAIN}, MAIN, MAIN, 1, "BGM相同"},
      {"a boost never replaces the intruder", true, false, {IMPEDIMENT, FEVER}, IMPEDIMENT, IMPEDIMENT, 1, "打扰出现中"},
      {"normal music during a boost is the boost music", true, true, {MAIN}, FEVER, FEVER, 1, nullptr},
      {"the intruder leaves during a boost", true, true, {IMPEDIMENT, MAIN}, FEVER, FEVER, 2, nullptr},
      {"an intruder comes during a boost", true, true, {FEVER, IMPEDIMENT}, IMPEDIMENT, IMPEDIMENT, 2, nullptr},
      {"normal music asked for again during a boost", true, true, {MAIN, MAIN}, FEVER, FEVER, 1, "BGM相同"},
      {"normal music asked for while the boost music plays", true, true, {FEVER, MAIN}, FEVER, FEVER, 1, "BGM相同"},
      {"the boost ends", true, false, {FEVER, MAIN}, MAIN, MAIN, 2, nullptr},
      {"music off: nothing heard", false, false, {IMPEDIMENT}, IMPEDIMENT, "", 0, nullptr},
      {"music off during a boost", false, true, {MAIN}, FEVER, "", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the file and reloading drops the music-off setting an earlier case may have stored,
    // so a case starts from the default, music on.
    std::filesystem::remove(path_);
    store_->reload();
    if (!c.musicOn) store_->setIntegerForKey("bgmKey", 0);
    DataManager::getInstance()->setMiniFeverTimeFlg(c.boost);
    RecordingAudio engine;
    AudioManager audio(&engine, store_.get());
    // Cleared after the manager is built, or its constructor's line would stand at log_[0], where
    // the requested name is expected.
    log_.clear();

    for (const auto& r : c.requests) audio.playBgm(r);

    EXPECT_EQ(audio.getCurrentBgm(), c.current);
    EXPECT_EQ(engine.currentMusic(), c.heard);
    EXPECT_EQ(engine.musicPlays(), c.plays);
    for (const auto& call : engine.calls()) {
      if (call.op == "playBackgroundMusic") {
        EXPECT_EQ(call.value, 1.0f) << "music always loops";
      }
    }
    if (c.logLine) {
      EXPECT_TRUE(logged(c.logLine));
    }
    // Stops the test here if lines are missing, since the next two checks index the log.
    ASSERT_GE(log_.size(), 2u);
    EXPECT_EQ(log_[0], c.requests[0]);  // the requested name, then the current one
    // Empty because the manager is new: nothing was current at the first request.
    EXPECT_EQ(log_[1], "");
  }
}

TEST_F(AudioManagerTest, SwitchingMusicOnStartsThePieceOfTheMoment) {
  audio_->setBgm(0);
  // Nothing is heard, but the request is remembered; switching music on below starts this piece
  // without another playBgm.
  audio_->playBgm(IMPEDIMENT);
  EXPECT_EQ(engine_.currentMusic(), "");

  audio_->setBgm(1);
  EXPECT_EQ(engine_.currentMusic(), IMPEDIMENT);
  // One click for each setBgm call so far, switching off included.
  EXPECT_EQ(engine_.effectsPlayed(), (std::vector<std::string>{"se/click.mp3", "se/click.mp3"}));

  audio_->setBgm(0);
  EXPECT_EQ(engine_.currentMusic(), "");
  EXPECT_EQ(engine_.calls().back().op, "playEffect");  // the click comes after the stop
}

TEST_F(AudioManagerTest, SettingsAreWrittenToDiskAtOnce) {
  audio_->setBgm(0);
  audio_->setSe(0);
  // A second store on the same file sees only what has reached the disk. The default of 1 is the
  // opposite of the expected 0, so a missing key fails the check too.
  engine::KeyValueStore reread(path_);
  EXPECT_EQ(reread.getIntegerForKey("bgmKey", 1), 0);
  EXPECT_EQ(reread.getIntegerForKey("seKey", 1), 0);
  audio_->setSe(1);
  // Here the expected value is 1, so the default turns to 0 for the same reason.
  EXPECT_EQ(engine::KeyValueStore(path_).getIntegerForKey("seKey", 0), 1);
}

TEST_F(AudioManagerTest, EffectsPlayOnceAtNormalPitchWhenOn) {
  audio_->setSe(0);  // switching off is silent
  EXPECT_TRUE(engine_.effects.empty());
  audio_->playSound("se/collect.wav");
  EXPECT_TRUE(engine_.effects.empty());

  audio_->setSe(1);  // switching on clicks
  audio_->playSound("se/collect.wav");
  // The click and the second request; the sound asked for while effects were off is dropped, not
  // played later.
  ASSERT_EQ(engine_.effects.size(), 2u);
  EXPECT_EQ(engine_.effects[0].path, "se/click.mp3");
  for (const auto& e : engine_.effects) {
    EXPECT_FALSE(e.loop);
    EXPECT_EQ(e.pitch, 1.0f);
    EXPECT_EQ(e.pan, 0.0f);
    EXPECT_EQ(e.gain, 1.0f);
  }
  EXPECT_EQ(engine_.effects[1].path, "se/collect.wav");
}

// The game's manager plays through whichever audio engine is installed at the time of the call.
TEST_F(AudioManagerTest, TheGamesManagerUsesTheInstalledAudioEngine) {
  // The test keeps its own shared pointer, so it can still inspect the recorder after installing
  // it.
  auto engine = std::make_shared<RecordingAudio>();
  engine::AudioEngine::setInstance(engine);
  AudioManager::getInstance()->clickSound();
  EXPECT_EQ(engine->effectsPlayed(), std::vector<std::string>{"se/click.mp3"});
  // Takes the recorder out again so that later tests do not play into it.
  engine::AudioEngine::setInstance(nullptr);
}

}  // namespace

// The SDL_mixer audio engine on SDL's dummy sound device, and on a machine with no device.
#include "engine/platform/desktop/SdlAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

// A mono 16-bit WAV file of a short tone.
std::string toneWav(double seconds) {
  const int rate = 22050;
  const int samples = static_cast<int>(rate * seconds);
  std::string out;
  // Writes the low bytes of v, lowest first, as WAV wants them: the rate 22050 is 0x5622 and
  // becomes 22 56 00 00.
  auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  out += "RIFF";
  // The size counts what follows this field: 36 bytes of header and two bytes a sample. A tone of
  // 0.05 s has 1102 samples, so 2240.
  put(36 + samples * 2, 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(rate, 4);
  put(rate * 2, 4);
  put(2, 2);
  put(16, 2);
  out += "data";
  put(samples * 2, 4);
  // The peak of 8000 fits well into 16 bits. The casts keep negative samples in two's complement,
  // so -1 is written as 0xFFFF.
  for (int i = 0; i < samples; ++i) put(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))), 2);
  return out;
}

class SdlAudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = FileUtils::getInstance().getWritablePath();
    music_ = dir + "tone_music.wav";
    effect_ = dir + "tone_effect.wav";
    ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(music_, toneWav(0.05)));
    ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(effect_, toneWav(0.05)));
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    sink_ = Log::addSink([this](const std::string& l) { lines_.push_back(l); });
  }
  void TearDown() override {
    Log::removeSink(sink_);
    ::unsetenv("SDL_AUDIODRIVER");
  }
  int linesContaining(const std::string& text) const {
    int n = 0;
    // The comparison adds 1 for a line that holds the text, however often it stands there.
    for (const auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }
  std::string music_, effect_;
  int sink_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SdlAudioEngineTest, MusicLoopsStopsAndPlaysAgain) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // SDL looks up its driver when sound is opened, so the variable is set before the engine is
  // built.
  SdlAudioEngine audio;
  ASSERT_TRUE(audio.hasDevice());
  audio.preloadBackgroundMusic(music_);
  audio.playBackgroundMusic(music_, true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // Several lengths of the tone later a looping track is still playing.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  // 250 ms is five times the 0.05 s tone: a track played once would have ended.
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.playBackgroundMusic(music_, true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SdlAudioEngineTest, EffectsPlayAndVolumesMapOntoTheMixer) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioEngine audio;
  ASSERT_TRUE(audio.hasDevice());
  audio.preloadEffect(effect_);
  const unsigned id = audio.playEffect(effect_);
  EXPECT_NE(id, 0u);

  // Volumes are scaled to the mixer's 0 to 128 and cut to whole steps: 0.3 x 128 = 38.4 gives 38.
  // Requests outside 0 to 1 end at the nearer limit.
  const std::pair<float, int> volumes[] = {{0.5f, MIX_MAX_VOLUME / 2}, {0.3f, 38}, {1.5f, MIX_MAX_VOLUME}, {-1.0f, 0}};
  for (const auto& [asked, mixer] : volumes) {
    audio.setBackgroundMusicVolume(asked);
    EXPECT_EQ(Mix_VolumeMusic(-1), mixer) << asked;
    audio.setEffectsVolume(asked);
    // The id is the mixer channel plus one, which keeps 0 free for an effect that did not play. A
    // volume of -1 only asks for the present one.
    EXPECT_EQ(Mix_Volume(static_cast<int>(id) - 1, -1), mixer) << asked;
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), std::clamp(asked, 0.0f, 1.0f));
  }
}

TEST_F(SdlAudioEngineTest, MissingFilesAreLoggedOnceAndNeverPlayed) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlAudioEngine audio;
  ASSERT_TRUE(audio.hasDevice());
  EXPECT_EQ(audio.playEffect("se/not-there.wav"), 0u);
  EXPECT_EQ(audio.playEffect("se/not-there.wav"), 0u);
  audio.playBackgroundMusic("bgm/not-there.mp3", true);
  // Play and preload meet the same absent file, yet it may be logged only once.
  audio.preloadBackgroundMusic("bgm/not-there.mp3");
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(linesContaining("se/not-there.wav"), 1);
  EXPECT_EQ(linesContaining("bgm/not-there.mp3"), 1);
  // A file that is there but is not sound.
  const std::string junk = FileUtils::getInstance().getWritablePath() + "junk.wav";
  // This file can be found, so the failure comes from its content; the result is the same, id 0
  // and one line in the log.
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(junk, "not a sound"));
  EXPECT_EQ(audio.playEffect(junk), 0u);
  EXPECT_EQ(linesContaining("junk.wav"), 1);
}

// No sound system at all, and a sound system whose device cannot be opened (SDL's disk device
// writing into a folder that does not exist): one log line, and nothing of SDL's audio left
// running, which would otherwise keep probing the machine's sound cards while the game runs.
TEST_F(SdlAudioEngineTest, ADeviceThatCannotBeOpenedIsToldOnceAndNotProbedAgain) {
  const struct {
    const char* driver;
    const char* says;
  } cases[] = {{"no-such-driver", "no sound system"}, {"disk", "cannot open the sound device"}};
  ::setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/sound.raw", 1);
  for (const auto& c : cases) {
    lines_.clear();
    ::setenv("SDL_AUDIODRIVER", c.driver, 1);
    {
      SdlAudioEngine audio;
      EXPECT_FALSE(audio.hasDevice()) << c.driver;
      EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << c.driver;
      audio.playBackgroundMusic(music_, true);
      audio.playEffect(effect_);
      audio.preloadEffect(effect_);
    }
    ASSERT_EQ(lines_.size(), 1u) << c.driver;
    EXPECT_NE(lines_[0].find(c.says), std::string::npos) << lines_[0];
  }
  ::unsetenv("SDL_DISKAUDIOFILE");
}

TEST_F(SdlAudioEngineTest, WithoutASoundDeviceEverythingIsSilentAndSafe) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlAudioEngine audio;
  EXPECT_FALSE(audio.hasDevice());
  audio.preloadBackgroundMusic(music_);
  audio.playBackgroundMusic(music_, true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // as asked, though nothing is heard
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.playEffect(effect_), 0u);
  audio.setBackgroundMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.5f);
}

}  // namespace
}  // namespace engine

// The audio engine over SDL_mixer: looping music and one-shot effects, loaded once by path and
// kept. A machine without a sound device gets a log line and an engine that plays silently.
#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <set>
#include <string>

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioEngine : public AudioEngine {
 public:
  // Opens the sound device (SDL's audio subsystem is started if it is not running).
  SdlAudioEngine();
  ~SdlAudioEngine() override;
  SdlAudioEngine(const SdlAudioEngine&) = delete;
  SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

  // False when no sound device could be opened; every call then does nothing audible.
  bool hasDevice() const { return open_; }

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

  void preloadEffect(const std::string& path) override;
  // Pitch, pan and gain are not applied: effects play as recorded.
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f) override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return effectsVolume_; }

 private:
  _Mix_Music* music(const std::string& path);
  Mix_Chunk* effect(const std::string& path);
  // The file's full path, or empty (logged once per name) when it does not exist.
  std::string locate(const std::string& path);

  bool open_ = false;
  bool startedSubsystem_ = false;
  bool playing_ = false;  // what was asked, for the silent case
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  std::map<std::string, _Mix_Music*> music_;
  std::map<std::string, Mix_Chunk*> effects_;
  std::set<std::string> reported_;
};

}  // namespace engine

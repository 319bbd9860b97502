// The audio engine in the browser: Web Audio, with the browser's own decoders (MP3, WAV). Files
// are read from the packed resources and decoded once; music loops through one source, each
// effect plays through a source of its own. Browsers start sound only after the player's first
// touch: until then effects are dropped, and the music asked for starts at that touch.
#pragma once

#include "engine/audio/AudioEngine.h"

#include <set>
#include <string>

namespace engine {

class WebAudioEngine : public AudioEngine {
 public:
  WebAudioEngine();

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return playing_; }
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }

  void preloadEffect(const std::string& path) override;
  // Pitch, pan and gain are not applied: effects play as recorded, as on the desktop.
  unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                      float gain = 1.0f) override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return effectsVolume_; }

  // Hidden page: sound pauses; shown again: it goes on.
  void pause();
  void resume();

 private:
  // The file's full path, or empty (logged once per name) when it does not exist.
  std::string locate(const std::string& path);

  bool available_ = false;
  bool playing_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextId_ = 1;
  std::set<std::string> reported_;
};

}  // namespace engine

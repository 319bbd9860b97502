// The audio engine interface: looping music, one-shot effects, volumes, preloading.
// Backends: SdlAudioEngine (SDL_mixer) and SilentAudioEngine (records every call, for tests).
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  virtual void preloadBackgroundMusic(const std::string& path) = 0;
  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  // Stops the music; the data stays loaded.
  virtual void stopBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;
  virtual float getBackgroundMusicVolume() const = 0;

  virtual void preloadEffect(const std::string& path) = 0;
  // Plays an effect once; returns an id (0 when it could not be played).
  virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                              float gain = 1.0f) = 0;
  virtual void setEffectsVolume(float volume) = 0;
  virtual float getEffectsVolume() const = 0;

  // The engine every caller uses. SilentAudioEngine until the platform installs another.
  static AudioEngine& getInstance();
  static void setInstance(std::shared_ptr<AudioEngine> engine);
};

}  // namespace engine

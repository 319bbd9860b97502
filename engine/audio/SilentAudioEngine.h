// An audio engine that plays nothing and records every call, for tests and headless runs. It can
// also describe what it was asked to play as it happens, one line a call, for a run's sound log:
//   music bgm/main.mp3 loop      stop music      music volume 0.5
//   effect se/click.mp3          effects volume 0.3
// (preloading is not described).
#pragma once

#include "engine/audio/AudioEngine.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SilentAudioEngine : public AudioEngine {
 public:
  struct Call {
    std::string op;    // "preloadBackgroundMusic", "playBackgroundMusic", "stopBackgroundMusic", ...
    std::string path;  // the file, where the call has one
    float value = 0;   // loop flag (0/1) or volume, where the call has one
    bool operator==(const Call&) const = default;
  };

  void preloadBackgroundMusic(const std::string& path) override;
  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return playing_; }
  void setBackgroundMusicVolume(float volume) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }
  void preloadEffect(const std::string& path) override;
  unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
  void setEffectsVolume(float volume) override;
  float getEffectsVolume() const override { return effectsVolume_; }

  using Listener = std::function<void(const std::string& line)>;
  // Receives the line of every later call that plays, stops or sets a volume.
  void setListener(Listener listener) { listener_ = std::move(listener); }

  // Whether calls are kept for calls() (true unless changed). A long run that only listens turns
  // it off: kept, the list grows by every sound the game plays.
  void setKeepingCalls(bool keep) { keepCalls_ = keep; }
  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }
  // The music now playing, empty when stopped.
  const std::string& currentMusic() const { return music_; }
  // Paths of every effect played, in order.
  std::vector<std::string> effectsPlayed() const;

 private:
  void tell(const std::string& line) const {
    if (listener_) listener_(line);
  }
  void record(Call call) {
    if (keepCalls_) calls_.push_back(std::move(call));
  }

  std::vector<Call> calls_;
  bool keepCalls_ = true;
  Listener listener_;
  std::string music_;
  bool playing_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned nextId_ = 1;
};

}  // namespace engine

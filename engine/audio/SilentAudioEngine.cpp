// The recording audio engine and the process-wide audio engine slot.
#include "engine/audio/SilentAudioEngine.h"

namespace engine {

namespace {
std::shared_ptr<AudioEngine>& slot() {
  static std::shared_ptr<AudioEngine>* s = new std::shared_ptr<AudioEngine>(std::make_shared<SilentAudioEngine>());
  return *s;
}
}  // namespace

AudioEngine& AudioEngine::getInstance() { return *slot(); }

void AudioEngine::setInstance(std::shared_ptr<AudioEngine> engine) {
  slot() = engine ? std::move(engine) : std::make_shared<SilentAudioEngine>();
}

void SilentAudioEngine::preloadBackgroundMusic(const std::string& path) {
  calls_.push_back({"preloadBackgroundMusic", path, 0});
}

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  calls_.push_back({"playBackgroundMusic", path, loop ? 1.0f : 0.0f});
  music_ = path;
  playing_ = true;
}

void SilentAudioEngine::stopBackgroundMusic() {
  calls_.push_back({"stopBackgroundMusic", {}, 0});
  music_.clear();
  playing_ = false;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
  calls_.push_back({"setBackgroundMusicVolume", {}, volume});
  musicVolume_ = volume;
}

void SilentAudioEngine::preloadEffect(const std::string& path) { calls_.push_back({"preloadEffect", path, 0}); }

unsigned SilentAudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
  calls_.push_back({"playEffect", path, loop ? 1.0f : 0.0f});
  return nextId_++;
}

void SilentAudioEngine::setEffectsVolume(float volume) {
  calls_.push_back({"setEffectsVolume", {}, volume});
  effectsVolume_ = volume;
}

std::vector<std::string> SilentAudioEngine::effectsPlayed() const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.op == "playEffect") out.push_back(c.path);
  return out;
}

}  // namespace engine

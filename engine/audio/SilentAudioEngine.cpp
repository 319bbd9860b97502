// The recording audio engine and the process-wide audio engine slot.
#include "engine/audio/SilentAudioEngine.h"

#include <cstdio>

namespace engine {

namespace {
std::string volumeText(float volume) {
  char text[24];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(volume));
  return text;
}

std::shared_ptr<AudioEngine>& slot() {
  // The slot is allocated once and never freed, so static destructors that still ask for the
  // engine find it. It starts with a silent engine, so getInstance() has something to dereference
  // before any setInstance().
  static std::shared_ptr<AudioEngine>* s = new std::shared_ptr<AudioEngine>(std::make_shared<SilentAudioEngine>());
  return *s;
}
}  // namespace

AudioEngine& AudioEngine::getInstance() { return *slot(); }

void AudioEngine::setInstance(std::shared_ptr<AudioEngine> engine) {
  // Null puts a fresh silent engine back, so the slot is never empty. A reference taken earlier
  // from getInstance() dangles once the replaced engine loses its last owner.
  slot() = engine ? std::move(engine) : std::make_shared<SilentAudioEngine>();
}

void SilentAudioEngine::preloadBackgroundMusic(const std::string& path) {
  record({"preloadBackgroundMusic", path, 0});
}

void SilentAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  record({"playBackgroundMusic", path, loop ? 1.0f : 0.0f});
  // The listener runs before the fields change, so it still sees the previous currentMusic().
  tell("music " + path + (loop ? " loop" : ""));
  music_ = path;
  playing_ = true;
}

void SilentAudioEngine::stopBackgroundMusic() {
  record({"stopBackgroundMusic", {}, 0});
  tell("stop music");
  music_.clear();
  playing_ = false;
}

void SilentAudioEngine::setBackgroundMusicVolume(float volume) {
  record({"setBackgroundMusicVolume", {}, volume});
  tell("music volume " + volumeText(volume));
  musicVolume_ = volume;
}

void SilentAudioEngine::preloadEffect(const std::string& path) { record({"preloadEffect", path, 0}); }

unsigned SilentAudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
  record({"playEffect", path, loop ? 1.0f : 0.0f});
  tell("effect " + path + (loop ? " loop" : ""));
  return nextId_++;
}

void SilentAudioEngine::setEffectsVolume(float volume) {
  record({"setEffectsVolume", {}, volume});
  tell("effects volume " + volumeText(volume));
  effectsVolume_ = volume;
}

std::vector<std::string> SilentAudioEngine::effectsPlayed() const {
  std::vector<std::string> out;
  // This reads the kept calls, so the result lacks effects played before clear() or while keeping
  // was off.
  for (const auto& c : calls_)
    if (c.op == "playEffect") out.push_back(c.path);
  return out;
}

}  // namespace engine

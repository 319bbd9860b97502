// Web Audio through a small script of our own on the page's side (Module.loAudio).
#include "engine/platform/web/WebAudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

// The page's side, in engine/platform/web/library.js.
extern "C" {
// Resolves sound names to existing files and hands their full paths to the page, which does the
// playing. The volumes and the music flag are kept on this side, so they can be set and read even
// when the browser has no Web Audio and nothing is passed on.
int lo_audio_start();
void lo_audio_preload(const char* path);
void lo_audio_music(const char* path, int loop);
void lo_audio_stop_music();
int lo_audio_effect(const char* path, int loop);
void lo_audio_volumes(float music, float effects);
void lo_audio_hidden(int hidden);
}

}  // namespace

WebAudioEngine::WebAudioEngine() {
  available_ = lo_audio_start() != 0;
  if (!available_) log("audio: this browser has no Web Audio; playing silently");
  else lo_audio_volumes(musicVolume_, effectsVolume_);
}

std::string WebAudioEngine::locate(const std::string& path) {
  auto& files = FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(path);
  if (files.isFileExist(full)) return full;
  // insert() reports true only for a new name, so a missing effect asked for many times logs one
  // line.
  if (reported_.insert(path).second) log("audio file not found: %s", path.c_str());
  return {};
}

void WebAudioEngine::preloadBackgroundMusic(const std::string& path) {
  if (!available_) return;
  const std::string full = locate(path);
  if (!full.empty()) lo_audio_preload(full.c_str());
}

void WebAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  // Set before the checks: the flag records that music was asked for, and stays true without audio
  // or when the file is missing.
  playing_ = true;
  if (!available_) return;
  const std::string full = locate(path);
  if (!full.empty()) lo_audio_music(full.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::stopBackgroundMusic() {
  playing_ = false;
  if (available_) lo_audio_stop_music();
}

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  // The page takes both volumes in one call, so the unchanged one is sent along.
  if (available_) lo_audio_volumes(musicVolume_, effectsVolume_);
}

void WebAudioEngine::preloadEffect(const std::string& path) { preloadBackgroundMusic(path); }

unsigned WebAudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
  if (!available_) return 0;
  const std::string full = locate(path);
  // The page's result only decides between success and failure. The id returned is counted here
  // from 1, leaving 0 to mean that nothing was played.
  if (full.empty() || lo_audio_effect(full.c_str(), loop ? 1 : 0) == 0) return 0;
  return nextId_++;
}

void WebAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (available_) lo_audio_volumes(musicVolume_, effectsVolume_);
}

void WebAudioEngine::pause() {
  if (available_) lo_audio_hidden(1);
}

void WebAudioEngine::resume() {
  if (available_) lo_audio_hidden(0);
}

}  // namespace engine

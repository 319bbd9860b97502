// Music and effects through SDL_mixer.
#include "engine/platform/desktop/SdlAudioEngine.h"

#include "engine/base/FileUtils.h"
#include "engine/platform/desktop/LibraryOutput.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kChannels = 16;

int mixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudioEngine::SdlAudioEngine() {
  // The sound libraries tell the terminal of every card they look for and miss.
  const LibraryOutput quiet("audio");
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log("audio: no sound system (%s); playing silently", SDL_GetError());
      return;
    }
    startedSubsystem_ = true;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("audio: cannot open the sound device (%s); playing silently", Mix_GetError());
    // Left running, SDL's audio subsystem would look for new devices every second (a thread
    // opening every sound card's control file) for as long as the game runs. The device is not
    // asked for again: this engine stays silent.
    Mix_Quit();
    if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedSubsystem_ = false;
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_VolumeMusic(mixerVolume(musicVolume_));
  Mix_Volume(-1, mixerVolume(effectsVolume_));
}

SdlAudioEngine::~SdlAudioEngine() {
  if (open_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  for (auto& [path, m] : music_) Mix_FreeMusic(m);
  for (auto& [path, c] : effects_) Mix_FreeChunk(c);
  if (open_) Mix_CloseAudio();
  Mix_Quit();
  if (startedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioEngine::locate(const std::string& path) {
  auto& files = FileUtils::getInstance();
  const std::string full = files.fullPathForFilename(path);
  if (files.isFileExist(full)) return full;
  if (reported_.insert(path).second) log("audio file not found: %s", path.c_str());
  return {};
}

_Mix_Music* SdlAudioEngine::music(const std::string& path) {
  if (!open_) return nullptr;
  if (auto it = music_.find(path); it != music_.end()) return it->second;
  const std::string full = locate(path);
  if (full.empty()) return nullptr;
  Mix_Music* m = Mix_LoadMUS(full.c_str());
  if (!m) {
    if (reported_.insert(path).second) log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  music_.emplace(path, m);
  return m;
}

Mix_Chunk* SdlAudioEngine::effect(const std::string& path) {
  if (!open_) return nullptr;
  if (auto it = effects_.find(path); it != effects_.end()) return it->second;
  const std::string full = locate(path);
  if (full.empty()) return nullptr;
  // The file is closed here rather than by the mixer, which forgets to on some failures.
  SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
  Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!c) {
    if (reported_.insert(path).second) log("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  effects_.emplace(path, c);
  return c;
}

void SdlAudioEngine::preloadBackgroundMusic(const std::string& path) { music(path); }

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  playing_ = true;
  Mix_Music* m = music(path);
  if (!m) return;
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) log("audio: cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void SdlAudioEngine::stopBackgroundMusic() {
  playing_ = false;
  if (open_) Mix_HaltMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
  if (!open_) return playing_;
  return playing_ && Mix_PlayingMusic() != 0;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
  musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlAudioEngine::preloadEffect(const std::string& path) { effect(path); }

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop, float, float, float) {
  Mix_Chunk* c = effect(path);
  if (!c) return 0;
  const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (channel < 0) return 0;  // every channel busy: this effect is dropped
  Mix_Volume(channel, mixerVolume(effectsVolume_));
  return static_cast<unsigned>(channel) + 1;
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine

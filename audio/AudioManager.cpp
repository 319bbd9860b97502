// Music arbitration and sound settings over the engine's audio engine and key-value store.
#include "audio/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "state/DataManager.h"

namespace {
const char* const BGM_KEY = "bgmKey";
const char* const SE_KEY = "seKey";
const char* const MAIN_BGM = "bgm/main.mp3";
const char* const IMPEDIMENT_BGM = "bgm/impediment.mp3";
const char* const FEVER_BGM = "bgm/fever.mp3";
}  // namespace

AudioManager* AudioManager::getInstance() {
  // Allocated once and never deleted, so the pointer stays valid until the process ends.
  static AudioManager* instance = new AudioManager;
  return instance;
}

AudioManager::AudioManager(engine::AudioEngine* audio, engine::KeyValueStore* store) : audio_(audio), store_(store) {
  engine::log("AudioManager constractor");
}

engine::AudioEngine& AudioManager::audio() const { return audio_ ? *audio_ : engine::AudioEngine::getInstance(); }

engine::KeyValueStore& AudioManager::store() const { return store_ ? *store_ : engine::KeyValueStore::getInstance(); }

void AudioManager::playLoop(const std::string& path) { audio().playBackgroundMusic(path, true); }

void AudioManager::playBgm(const std::string& name) {
  engine::log("%s", name.c_str());
  engine::log("%s", currentBgm.c_str());
  // Asking again for the recorded piece leaves it running instead of starting it over.
  if (name == currentBgm) {
    engine::log("BGM相同");
    return;
  }
  // The intruder music gives way to a request for the normal music, not to one for the boost
  // music. If a boost is still on by then, the branch below turns that request into the boost
  // music.
  if (currentBgm == IMPEDIMENT_BGM && name == FEVER_BGM) {
    engine::log("打扰出现中");
    return;
  }
  const DataManager* data = DataManager::getInstance();
  if (name == MAIN_BGM && (data->getFeverTimeFlg() || data->getMiniFeverTimeFlg())) {
    // The boost music may already be the one playing: it goes on rather than starting again.
    if (currentBgm == FEVER_BGM) {
      engine::log("BGM相同");
      return;
    }
    // Records the boost piece, not the normal one asked for, so a request for the normal music
    // after the boost differs from currentBgm and gets through.
    currentBgm = FEVER_BGM;
    if (getBgm() == 1) playLoop(currentBgm);
    return;
  }
  // Recorded even with music off, so setBgm(1) can later start the piece that is due.
  currentBgm = name;
  if (getBgm() == 1) playLoop(currentBgm);
}

// Leaves currentBgm as it is, which lets setBgm resume the same piece.
void AudioManager::stopBgm() { audio().stopBackgroundMusic(); }

// With nothing stored yet, music counts as on.
int AudioManager::getBgm() const { return store().getIntegerForKey(BGM_KEY, 1); }

void AudioManager::setBgm(int value) {
  store().setIntegerForKey(BGM_KEY, value);
  store().flush();
  if (getBgm() == 0) {
    stopBgm();
  } else if (!currentBgm.empty()) {  // nothing asked for yet: nothing to start
    playLoop(currentBgm);
  }
  clickSound();
}

int AudioManager::getSe() const { return store().getIntegerForKey(SE_KEY, 1); }

void AudioManager::setSe(int value) {
  store().setIntegerForKey(SE_KEY, value);
  store().flush();
  // Comes after the store, so switching effects on is heard at once and switching them off is
  // silent.
  clickSound();
}

void AudioManager::playSound(const std::string& path) {
  if (getSe() == 1) audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void AudioManager::clickSound() { playSound("se/click.mp3"); }

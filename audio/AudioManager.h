// The one place the game plays music and sound effects through. It keeps the player's two sound
// settings ("bgmKey", "seKey") in the key-value store and decides which of the three pieces of
// music plays: the normal music, the intruder music or the boost music.
#pragma once

#include <string>

namespace engine {
class AudioEngine;
class KeyValueStore;
}  // namespace engine

class AudioManager {
 public:
  static AudioManager* getInstance();

  // Plays through `audio` and keeps the settings in `store`; a null one means the engine's own
  // (looked up on every call). The game uses getInstance(); tests build their own.
  explicit AudioManager(engine::AudioEngine* audio = nullptr, engine::KeyValueStore* store = nullptr);

  // Asks for a background music; the boost music wins over the normal one and the intruder music
  // over the boost music.
  void playBgm(const std::string& name);
  void stopBgm();
  int getBgm() const;
  // Music on (1) or off (0), stored at once.
  void setBgm(int value);
  int getSe() const;
  // Effects on (1) or off (0), stored at once.
  void setSe(int value);
  // Plays an effect once, if effects are on.
  void playSound(const std::string& path);
  void clickSound();

  // The music that should be playing now (empty before the first request).
  const std::string& getCurrentBgm() const { return currentBgm; }

 private:
  engine::AudioEngine& audio() const;
  engine::KeyValueStore& store() const;
  void playLoop(const std::string& path);

  engine::AudioEngine* audio_;
  engine::KeyValueStore* store_;
  std::string currentBgm;
};

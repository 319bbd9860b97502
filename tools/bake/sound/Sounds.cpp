// The baker's sound module: every music loop and effect of the game, by resource path.
#include "tools/bake/Registry.h"
#include "tools/bake/sound/MusicLoops.h"
#include "tools/bake/sound/SoundEffects.h"

namespace bake {

void registerSounds(Registry& registry) {
  registry.sound("bgm/main.mp3", music::mainTheme);
  registry.sound("bgm/impediment.mp3", music::impedimentTheme);
  registry.sound("bgm/fever.mp3", music::feverTheme);
  registry.sound("se/click.mp3", sfx::click);
  registry.sound("se/collect.wav", sfx::coin);
  registry.sound("se/cutin_failed.wav", sfx::failureJingle);
  registry.sound("se/cutin_success.mp3", sfx::successJingle);
  registry.sound("se/door_tap.mp3", sfx::knock);
  registry.sound("se/error.wav", sfx::errorBuzz);
  registry.sound("se/register_click.mp3", sfx::registerRing);
}

}  // namespace bake

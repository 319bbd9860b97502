// What the baker makes: atlas frames, plain pictures and sounds, each with the recipe that draws
// or synthesises it. Art and sound modules add their recipes; the baker writes them out.
#pragma once

#include "engine/render/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace bake {

using Drawer = std::function<engine::Image()>;

struct FrameRecipe {
  std::string atlas;  // "parts0" .. "parts4", "chara0" .. "chara5", "area0" .. "area8", "talk0", "talk1"
  std::string name;   // frame name, e.g. "collect_btn.png"
  Drawer draw;
};

struct FileRecipe {
  std::string path;  // path in the resources, e.g. "main_bg/top_bg.png"; ".png" or ".jpg"
  Drawer draw;
  int jpegQuality = 90;  // for a ".jpg": lower for pictures only ever seen blurred or in passing
};

struct Sound {
  int sampleRate = 44100;
  int channels = 1;            // 1 or 2, samples interleaved
  std::vector<float> samples;  // -1 .. 1
};

struct SoundRecipe {
  std::string path;  // "bgm/main.mp3", "se/collect.wav", ...; ".mp3" (LAME) or ".wav" (16-bit PCM)
  std::function<Sound()> synth;
};

class Registry {
 public:
  void frame(std::string atlas, std::string name, Drawer draw) {
    frames_.push_back({std::move(atlas), std::move(name), std::move(draw)});
  }
  void file(std::string path, Drawer draw, int jpegQuality = 90) {
    files_.push_back({std::move(path), std::move(draw), jpegQuality});
  }
  void sound(std::string path, std::function<Sound()> synth) { sounds_.push_back({std::move(path), std::move(synth)}); }

  const std::vector<FrameRecipe>& frames() const { return frames_; }
  const std::vector<FileRecipe>& files() const { return files_; }
  const std::vector<SoundRecipe>& sounds() const { return sounds_; }

 private:
  std::vector<FrameRecipe> frames_;
  std::vector<FileRecipe> files_;
  std::vector<SoundRecipe> sounds_;
};

// The modules of the baker, each adding its recipes.
void registerUiArt(Registry& registry);         // windows, buttons, bars, backgrounds, offices, digits
void registerCharacterArt(Registry& registry);  // debtors, intruder, car, faces, talk atlases
void registerSounds(Registry& registry);        // music and effects

}  // namespace bake

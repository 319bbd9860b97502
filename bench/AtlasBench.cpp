// What the 20 atlases of the launch cost: one texture container read from memory and decoded
// (decrypted, inflated and checked into its picture), each atlas in turn on one thread; all 20
// frame lists made known to the sprite-frame cache as the launch does, without their textures;
// and all 20 prepared in the background up to the moment every texture is in.
#include "app/AppDelegate.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureContainer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

engine::TextureContainer::Key gameKey() {
  return {settings::TEXTURE_KEY[0], settings::TEXTURE_KEY[1], settings::TEXTURE_KEY[2], settings::TEXTURE_KEY[3]};
}

std::string resource(const std::string& name) { return engine::FileUtils::executableDir() + "/resources/" + name; }

void BM_DecodeEveryAtlasInTurn(benchmark::State& state) {
  std::vector<std::string> files;
  for (const char* atlas : AppDelegate::ATLASES) {
    auto bytes = engine::FileUtils::getInstance().getContents(resource(std::string(atlas) + ".pvr.ccz"));
    if (!bytes) {
      state.SkipWithError("atlas missing: build the resources first");
      return;
    }
    files.push_back(std::move(*bytes));
  }
  const auto key = gameKey();
  std::size_t pixels = 0;
  for (auto _ : state) {
    for (const auto& file : files) {
      auto image = engine::TextureContainer::decode(file, key);
      if (!image) {
        state.SkipWithError("an atlas did not decode");
        return;
      }
      pixels += image->pixels.size();
      benchmark::DoNotOptimize(image->pixels.data());
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(pixels));
}
BENCHMARK(BM_DecodeEveryAtlasInTurn)->Unit(benchmark::kMillisecond);

// The baked resources, textures made by the null renderer, for as long as a benchmark runs.
struct Resources {
  engine::NullRenderer renderer;
  Resources() {
    engine::Log::setStderrEnabled(false);
    engine::TextureCache::getInstance().setRenderer(&renderer);
    engine::FileUtils::getInstance().setSearchPaths({engine::FileUtils::executableDir() + "/resources"});
  }
  ~Resources() { engine::TextureCache::getInstance().setRenderer(nullptr); }
};

void BM_KnowEveryAtlas(benchmark::State& state) {
  const Resources resources;
  for (auto _ : state) {
    AppDelegate::loadAtlases();
    state.PauseTiming();
    engine::SpriteFrameCache::getInstance().removeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_KnowEveryAtlas)->Unit(benchmark::kMillisecond);

void BM_PrepareEveryAtlasInTheBackground(benchmark::State& state) {
  const Resources resources;
  std::vector<std::string> lists;
  for (const char* atlas : AppDelegate::ATLASES) lists.push_back(std::string(atlas) + ".plist");
  auto& cache = engine::SpriteFrameCache::getInstance();
  for (auto _ : state) {
    AppDelegate::loadAtlases();
    cache.prepare(lists);
    cache.finishLoading();
    state.PauseTiming();
    cache.removeAll();
    engine::TextureCache::getInstance().removeAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrepareEveryAtlasInTheBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

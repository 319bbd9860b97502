// What one frame of the engine costs: N sprites each moving, turning and fading, stepped by the
// director alone (update), and stepped and drawn with the software renderer offscreen; beside
// them the same sprites drawn by plain SDL calls on the same kind of renderer, the baseline the
// engine's overhead is measured against. Also 20 labels whose text changes every frame.
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kW = 640, kH = 1136;
constexpr float kDt = 1.0f / 60;
constexpr int kSpriteSize = 64;

Image spriteImage() {
  Image img(kSpriteSize, kSpriteSize);
  const float c = kSpriteSize / 2.0f;
  for (int y = 0; y < kSpriteSize; ++y)
    for (int x = 0; x < kSpriteSize; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      std::uint8_t* p = img.pixel(x, y);
      p[0] = 240;
      p[1] = static_cast<std::uint8_t>(120 + x * 2);
      p[2] = static_cast<std::uint8_t>(40 + y * 3);
      p[3] = d < c - 1 ? 255 : d < c ? 128 : 0;
    }
  return img;
}

// Where sprite i starts: a spread over the screen that every variant shares.
Vec2 startOf(int i) { return Vec2(40 + (i * 37) % (kW - 80), 40 + (i * 53) % (kH - 80)); }

// The engine's scene: N sprites with a move, a rotation and a fade, all repeating.
struct EngineScene {
  std::unique_ptr<SdlRenderer> renderer;
  Director* director = Director::getInstance();

  explicit EngineScene(int n, bool draw) {
    Log::setStderrEnabled(false);
    renderer = SdlRenderer::createOffscreen(kW, kH);
    director->reset();
    director->setFrameSize(kW, kH);
    director->setDesignResolutionSize(kW, kH, ResolutionPolicy::SHOW_ALL);
    TextureCache::getInstance().setRenderer(renderer.get());
    director->setRenderer(draw ? renderer.get() : nullptr);
    TexturePtr texture = TextureCache::getInstance().addImage(spriteImage(), "bench/sprite.png");
    Scene* scene = Scene::create();
    for (int i = 0; i < n; ++i) {
      Sprite* s = Sprite::createWithTexture(texture);
      s->setPosition(startOf(i));
      s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1, Vec2(30, 0)), MoveBy::create(1, Vec2(-30, 0)))));
      s->runAction(RepeatForever::create(RotateBy::create(2, 360)));
      s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1, 80), FadeTo::create(1, 255))));
      scene->addChild(s);
    }
    director->runWithScene(scene);
    director->step(kDt);
  }
  ~EngineScene() {
    director->setRenderer(nullptr);
    director->reset();
    TextureCache::getInstance().removeAll();
    TextureCache::getInstance().setRenderer(nullptr);
  }
};

void BM_EngineUpdate(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)), false);
  for (auto _ : state) scene.director->step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EngineUpdateAndDraw(benchmark::State& state) {
  EngineScene scene(static_cast<int>(state.range(0)), true);
  for (auto _ : state) scene.director->step(kDt);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["draw_calls"] = scene.renderer->lastFrameStats().drawCalls;
}

// The same picture with plain SDL: the same motion worked out by hand, each sprite one
// SDL_RenderGeometry call on a software renderer drawing into a surface.
void BM_PlainSdl(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  const Image img = spriteImage();
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  SDL_UpdateTexture(texture, nullptr, img.pixels.data(), img.width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  std::vector<Vec2> start(n);
  for (int i = 0; i < n; ++i) start[i] = startOf(i);
  SDL_Vertex v[4];
  const int idx[6] = {0, 1, 2, 2, 1, 3};
  double t = 0;
  for (auto _ : state) {
    t += kDt;
    const double phase = std::fmod(t, 2.0);
    const float dx = static_cast<float>(phase < 1 ? 30 * phase : 30 * (2 - phase));
    const float angle = static_cast<float>(std::fmod(t, 2.0) * 180) * 3.14159265f / 180;
    const auto alpha = static_cast<std::uint8_t>(phase < 1 ? 255 - 175 * phase : 80 + 175 * (phase - 1));
    const float cs = std::cos(angle), sn = std::sin(angle), h = kSpriteSize / 2.0f;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < n; ++i) {
      const float cx = start[i].x + dx, cy = kH - start[i].y;
      const float corners[4][2] = {{-h, -h}, {h, -h}, {-h, h}, {h, h}};
      for (int k = 0; k < 4; ++k) {
        v[k].position = {cx + corners[k][0] * cs - corners[k][1] * sn, cy + corners[k][0] * sn + corners[k][1] * cs};
        v[k].color = {255, 255, 255, alpha};
        v[k].tex_coord = {k % 2 ? 1.0f : 0.0f, k / 2 ? 1.0f : 0.0f};
      }
      SDL_RenderGeometry(renderer, texture, v, 4, idx, 6);
    }
    SDL_RenderPresent(renderer);
    benchmark::DoNotOptimize(surface->pixels);
  }
  state.SetItemsProcessed(state.iterations() * n);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// 20 labels whose text changes every frame, stepped and drawn: one rasterisation each a frame.
void BM_ChangingLabels(benchmark::State& state) {
  EngineScene scene(0, true);
  Scene* root = scene.director->getRunningScene();
  std::vector<Label*> labels;
  for (int i = 0; i < 20; ++i) {
    Label* label = Label::create("0円", 28);
    label->setPosition(320, 80 + i * 50.0f);
    root->addChild(label);
    labels.push_back(label);
  }
  long long n = 1000000;
  for (auto _ : state) {
    for (Label* label : labels) label->setString(std::to_string(n++) + "円");
    scene.director->step(kDt);
  }
  state.SetItemsProcessed(state.iterations() * 20);
}

}  // namespace

BENCHMARK(BM_EngineUpdate)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineUpdateAndDraw)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSdl)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangingLabels)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

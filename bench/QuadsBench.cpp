// The sprite path against its peers: N textured quads from one 2048 x 2048 atlas, moving every
// frame, drawn in a window and shown without waiting for the screen, by
//  - ours: N engine sprites under one node, visited and drawn by the engine's GL renderer over an
//    SDL window's GL ES 2 context, as the game's window draws;
//  - SFML: one sf::VertexArray of quads refilled every frame and drawn with the atlas (GL_QUADS,
//    which GL ES 2 and WebGL lack, and which software GL draws at half the cost of triangles);
//  - SFML triangles: the same quads as a vertex array of triangles, six vertices each;
//  - Allegro: one vertex array refilled every frame, drawn with al_draw_indexed_prim;
//  - SDL: one SDL_Vertex array refilled every frame, drawn with SDL_RenderGeometry.
// The figure is the main thread's processor time per frame (refilling, transforming, handing the
// vertices to the graphics library, and what the driver does on that thread), the median of five
// rounds taken in turns in the same run; the table gives each beside ours. Needs a display:
// DISPLAY, or an Xvfb on the PATH, which the benchmark then starts itself.
//
//   build/release/bin/bench_QuadsBench            # the table for 100, 1,000 and 10,000 quads
//   build/release/bin/bench_QuadsBench ours 10000 # one library at one count, for a profiler
#include "bench/BenchDisplay.h"
#include "engine/base/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <SFML/Graphics.hpp>
#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640, kH = 960;
constexpr int kAtlas = 2048, kCell = 32, kQuad = 24;
constexpr int kRounds = 5;

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The atlas: 64 x 64 cells of 32 x 32 texels, each a pattern of its own.
engine::Image atlasPicture() {
  engine::Image img(kAtlas, kAtlas);
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      std::uint8_t* p = img.pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 7 + y);
      p[1] = static_cast<std::uint8_t>(y * 5);
      p[2] = static_cast<std::uint8_t>((x ^ y) * 3);
      p[3] = (x % kCell < 2 || y % kCell < 2) ? 0 : 255;
    }
  return img;
}

// Where quad i is in frame f (its top-left, pixels from the top-left of the window), and which cell
// of the atlas it shows: the same for every library.
struct Placement {
  float x, y;
  int cellX, cellY;
};
Placement placement(int i, int f) {
  const float vx = static_cast<float>((i * 7) % 11) - 5, vy = static_cast<float>((i * 5) % 9) - 4;
  float x = static_cast<float>((i * 37) % (kW - kQuad)) + vx * static_cast<float>(f);
  float y = static_cast<float>((i * 53) % (kH - kQuad)) + vy * static_cast<float>(f);
  const float spanX = static_cast<float>(kW - kQuad), spanY = static_cast<float>(kH - kQuad);
  x -= spanX * std::floor(x / spanX);
  y -= spanY * std::floor(y / spanY);
  return {x, y, i % (kAtlas / kCell), (i / (kAtlas / kCell)) % (kAtlas / kCell)};
}

// One library's frames: `frame(f)` draws and shows frame f.
struct Runner {
  std::function<void(int)> frame;
  std::function<void()> close;
};

double msPerFrame(Runner& runner, int frames) {
  for (int f = 0; f < 10; ++f) runner.frame(f);  // warm: textures resident, buffers grown
  const double start = threadMs();
  for (int f = 10; f < 10 + frames; ++f) runner.frame(f);
  return (threadMs() - start) / frames;
}

SDL_Window* sdlWindow(const char* title) {
  return SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH, SDL_WINDOW_SHOWN);
}

Runner ours(int n, const engine::Image& atlas) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window =
      SDL_CreateWindow("ours", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "bench_QuadsBench: no GL ES 2 context: %s\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    return {};
  }
  SDL_GL_SetSwapInterval(0);
  auto renderer = std::make_shared<engine::GlRenderer>([window] { SDL_GL_SwapWindow(window); });
  renderer->setViewport(kW, kH, 1, engine::Vec2());
  const engine::TexturePtr texture = renderer->createTexture(atlas);
  engine::RefPtr<engine::Node> root(engine::Node::create());
  std::vector<engine::Sprite*> sprites;
  for (int i = 0; i < n; ++i) {
    const Placement p = placement(i, 0);
    auto* sprite = engine::Sprite::createWithTexture(
        texture, engine::Rect(static_cast<float>(p.cellX * kCell), static_cast<float>(p.cellY * kCell), kCell, kCell));
    sprite->setScale(static_cast<float>(kQuad) / kCell);
    root->addChild(sprite);
    sprites.push_back(sprite);
  }
  return {[=](int f) {
            for (int i = 0; i < n; ++i) {
              const Placement p = placement(i, f);
              // Design points have y up; the sprite is placed by its centre.
              sprites[static_cast<std::size_t>(i)]->setPosition(p.x + kQuad / 2.0f, static_cast<float>(kH) - p.y - kQuad / 2.0f);
            }
            renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
            root->visit(*renderer, engine::AffineTransform::identity());
            renderer->endFrame();
          },
          [=]() mutable {
            root = nullptr;
            renderer.reset();
            SDL_GL_DeleteContext(context);
            SDL_DestroyWindow(window);
          }};
}

Runner plainSdl(int n, const engine::Image& atlas) {
  SDL_Window* window = sdlWindow("sdl");
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  SDL_Texture* texture = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kAtlas, kAtlas);
  SDL_UpdateTexture(texture, nullptr, atlas.pixels.data(), kAtlas * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto vertices = std::make_shared<std::vector<SDL_Vertex>>(static_cast<std::size_t>(n) * 4);
  auto indices = std::make_shared<std::vector<int>>();
  for (int i = 0; i < n; ++i)
    for (int k : {0, 1, 2, 2, 1, 3}) indices->push_back(i * 4 + k);
  return {[=](int f) {
            SDL_Vertex* v = vertices->data();
            for (int i = 0; i < n; ++i, v += 4) {
              const Placement p = placement(i, f);
              const float u0 = static_cast<float>(p.cellX * kCell) / kAtlas, v0 = static_cast<float>(p.cellY * kCell) / kAtlas;
              const float u1 = u0 + static_cast<float>(kCell) / kAtlas, v1 = v0 + static_cast<float>(kCell) / kAtlas;
              const SDL_Color white{255, 255, 255, 255};
              v[0] = {{p.x, p.y}, white, {u0, v0}};
              v[1] = {{p.x + kQuad, p.y}, white, {u1, v0}};
              v[2] = {{p.x, p.y + kQuad}, white, {u0, v1}};
              v[3] = {{p.x + kQuad, p.y + kQuad}, white, {u1, v1}};
            }
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderGeometry(sdl, texture, vertices->data(), n * 4, indices->data(), n * 6);
            SDL_RenderPresent(sdl);
          },
          [=] {
            SDL_DestroyTexture(texture);
            SDL_DestroyRenderer(sdl);
            SDL_DestroyWindow(window);
          }};
}

// SFML's vertex array of `n` quads, as sf::Quads or as two triangles each.
Runner sfmlArray(int n, const engine::Image& atlas, bool triangles) {
  auto window = std::make_shared<sf::RenderWindow>(sf::VideoMode(kW, kH), "sfml");
  window->setVerticalSyncEnabled(false);
  auto texture = std::make_shared<sf::Texture>();
  texture->create(kAtlas, kAtlas);
  texture->update(atlas.pixels.data());
  const std::size_t each = triangles ? 6 : 4;
  auto quads = std::make_shared<sf::VertexArray>(triangles ? sf::Triangles : sf::Quads, static_cast<std::size_t>(n) * each);
  return {[=](int f) {
            sf::VertexArray& va = *quads;
            for (int i = 0; i < n; ++i) {
              const Placement p = placement(i, f);
              const float u0 = static_cast<float>(p.cellX * kCell), v0 = static_cast<float>(p.cellY * kCell);
              sf::Vertex* q = &va[static_cast<std::size_t>(i) * each];
              q[0] = sf::Vertex({p.x, p.y}, {u0, v0});
              q[1] = sf::Vertex({p.x + kQuad, p.y}, {u0 + kCell, v0});
              q[2] = sf::Vertex({p.x + kQuad, p.y + kQuad}, {u0 + kCell, v0 + kCell});
              q[3] = sf::Vertex({p.x, p.y + kQuad}, {u0, v0 + kCell});
              if (triangles) {  // top-left, top-right, bottom-right; bottom-left, top-left, bottom-right
                q[4] = q[0];
                q[5] = q[2];
              }
            }
            sf::Event event;
            while (window->pollEvent(event)) {
            }
            window->clear(sf::Color::Black);
            window->draw(va, texture.get());
            window->display();
          },
          [=] { window->close(); }};
}

Runner sfml(int n, const engine::Image& atlas) { return sfmlArray(n, atlas, false); }
Runner sfmlTriangles(int n, const engine::Image& atlas) { return sfmlArray(n, atlas, true); }

Runner allegro(int n, const engine::Image& atlas) {
  al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);  // 2: never wait for the screen
  ALLEGRO_DISPLAY* display = al_create_display(kW, kH);
  if (!display) return {};
  al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP);
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(kAtlas, kAtlas);
  ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  for (int y = 0; y < kAtlas; ++y)
    std::copy_n(atlas.pixels.data() + static_cast<std::size_t>(y) * kAtlas * 4, kAtlas * 4,
                static_cast<std::uint8_t*>(region->data) + static_cast<std::ptrdiff_t>(y) * region->pitch);
  al_unlock_bitmap(bitmap);
  auto vertices = std::make_shared<std::vector<ALLEGRO_VERTEX>>(static_cast<std::size_t>(n) * 4);
  auto indices = std::make_shared<std::vector<int>>();
  for (int i = 0; i < n; ++i)
    for (int k : {0, 1, 2, 2, 1, 3}) indices->push_back(i * 4 + k);
  const ALLEGRO_COLOR white = al_map_rgba(255, 255, 255, 255);
  return {[=](int f) {
            ALLEGRO_VERTEX* v = vertices->data();
            for (int i = 0; i < n; ++i, v += 4) {
              const Placement p = placement(i, f);
              const float u0 = static_cast<float>(p.cellX * kCell), v0 = static_cast<float>(p.cellY * kCell);
              v[0] = {p.x, p.y, 0, u0, v0, white};
              v[1] = {p.x + kQuad, p.y, 0, u0 + kCell, v0, white};
              v[2] = {p.x, p.y + kQuad, 0, u0, v0 + kCell, white};
              v[3] = {p.x + kQuad, p.y + kQuad, 0, u0 + kCell, v0 + kCell, white};
            }
            al_clear_to_color(al_map_rgb(0, 0, 0));
            al_draw_indexed_prim(vertices->data(), nullptr, bitmap, indices->data(), n * 6, ALLEGRO_PRIM_TRIANGLE_LIST);
            al_flip_display();
          },
          [=] {
            al_destroy_bitmap(bitmap);
            al_destroy_display(display);
          }};
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::setStderrEnabled(false);
  bench::Display display;
  if (!display.ready || SDL_Init(SDL_INIT_VIDEO) != 0 || !al_init() || !al_init_primitives_addon()) {
    std::fprintf(stderr, "bench_QuadsBench: no display (DISPLAY, or Xvfb on the PATH): nothing measured\n");
    return 0;
  }
  const engine::Image atlas = atlasPicture();
  const struct {
    const char* name;
    Runner (*make)(int, const engine::Image&);
  } libraries[] = {{"ours", &ours}, {"SFML", &sfml}, {"SFML-triangles", &sfmlTriangles}, {"Allegro", &allegro}, {"SDL", &plainSdl}};
  if (argc == 3) {
    for (const auto& library : libraries) {
      if (std::string(argv[1]) != library.name) continue;
      const int n = std::max(1, std::atoi(argv[2]));
      Runner runner = library.make(n, atlas);
      if (!runner.frame) return 1;
      std::printf("%s, %d quads: %.3f ms\n", library.name, n, msPerFrame(runner, 600));
      runner.close();
      return 0;
    }
    std::fprintf(stderr, "bench_QuadsBench: no library %s (ours, SFML, SFML-triangles, Allegro, SDL)\n", argv[1]);
    return 2;
  }
  std::printf("main-thread CPU per frame, ms (median of %d rounds); beside each, ours / it\n", kRounds);
  std::printf("%8s %10s %18s %18s %18s %18s\n", "quads", "ours", "SFML", "SFML triangles", "Allegro", "SDL geometry");
  for (const int n : {100, 1000, 10000}) {
    const int frames = n >= 10000 ? 60 : 200;
    std::vector<std::vector<double>> rounds(std::size(libraries));
    for (int r = 0; r < kRounds; ++r) {
      for (std::size_t l = 0; l < std::size(libraries); ++l) {
        Runner runner = libraries[l].make(n, atlas);
        if (!runner.frame) continue;
        rounds[l].push_back(msPerFrame(runner, frames));
        runner.close();
      }
    }
    double median[std::size(libraries)] = {};
    for (std::size_t l = 0; l < std::size(libraries); ++l) {
      auto& v = rounds[l];
      std::sort(v.begin(), v.end());
      median[l] = v.empty() ? 0 : v[v.size() / 2];
    }
    std::printf("%8d %10.3f", n, median[0]);
    for (std::size_t l = 1; l < std::size(libraries); ++l)
      std::printf(" %8.3f (%5.2fx)", median[l], median[l] > 0 ? median[0] / median[l] : 0.0);
    std::printf("\n");
    std::fflush(stdout);
  }
  al_uninstall_system();
  SDL_Quit();
  return 0;
}

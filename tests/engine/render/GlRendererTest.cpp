// The GL renderer in a hidden window of an Xvfb of the test's own (software GL, as a window
// without a GPU draws): the pixels of opaque pictures drawn without blending, and the pictures a
// large opaque one hides, against what the software renderer of the headless pictures draws.
// Skipped where no Xvfb or no GL ES 2 context can be had.
#include "engine/render/GlRenderer.h"
#include "engine/platform/desktop/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

extern char** environ;

namespace engine {
namespace {

// Design points of 4 x 4 pixels: pictures large enough to hide others.
constexpr int kScale = 4, kW = 64 * kScale, kH = 48 * kScale;
const Color4B kBlack{0, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};

// The system's display and GL libraries keep allocations of theirs to the end of the process (the
// message bus, the driver): the leak checker overlooks what is allocated while the window is up.
void pauseLeakChecks(bool paused) {
#if defined(__SANITIZE_ADDRESS__)
  if (paused) {
    __lsan_disable();
  } else {
    __lsan_enable();
  }
#else
  (void)paused;
#endif
}

// An Xvfb on a display number it picks itself (-displayfd), stopped with the fixture.
class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pauseLeakChecks(true);
    int fds[2];
    if (access("/usr/bin/Xvfb", X_OK) != 0 || pipe(fds) != 0) GTEST_SKIP() << "no Xvfb";
    const std::string fd = std::to_string(fds[1]);
    char* args[] = {const_cast<char*>("/usr/bin/Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>(fd.c_str()),
                    const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("320x240x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool spawned = posix_spawn(&xvfb_, args[0], &actions, nullptr, args, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char number[16] = {0};
    const ssize_t n = spawned ? read(fds[0], number, sizeof number - 1) : 0;
    close(fds[0]);
    if (n <= 0) GTEST_SKIP() << "Xvfb did not start";
    display_ = ":" + std::string(number, static_cast<std::size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("gl", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!context_) GTEST_SKIP() << "no GL ES 2 context: " << SDL_GetError();
    gl_ = std::make_unique<GlRenderer>();
    gl_->setViewport(kW, kH, kScale, {0, 0});
    soft_ = SdlRenderer::createOffscreen(kW, kH);
    ASSERT_NE(soft_, nullptr);
    soft_->setViewport(kW, kH, kScale, {0, 0});
  }
  void TearDown() override {
    gl_.reset();
    soft_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    unsetenv("SDL_VIDEODRIVER");
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
      unsetenv("DISPLAY");
    }
    pauseLeakChecks(false);
  }

  pid_t xvfb_ = 0;
  std::string display_;  // the Xvfb's, ":N"
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> gl_;
  std::unique_ptr<SdlRenderer> soft_;
};

struct Picture {
  const char* what;
  Color4B colour;  // of its texture
  float x0, y0, x1, y1;
  std::uint8_t alpha;  // of the vertices
  Rect clip = Rect();  // drawn clipped to it, unless empty
  // A picture of 320 x 320 texels instead (as large as an atlas is, which takes another way to its
  // texture): its colour's alpha fading by a third from top to bottom.
  bool large = false;
  // Given to the GL renderer premultiplied, as pictures decoded for it are (the software renderer
  // takes it straight).
  bool premultiplied = false;
};

Image pictureOf(const Picture& p) {
  const int side = p.large ? 320 : 4;
  Image img(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      std::uint8_t* t = img.pixel(x, y);
      t[0] = p.colour.r, t[1] = p.colour.g, t[2] = p.colour.b, t[3] = p.colour.a;
      if (!p.large) continue;
      t[3] = static_cast<std::uint8_t>(p.colour.a - p.colour.a * y / (3 * (side - 1)));
    }
  return img;
}

// Draws the pictures in order on both renderers, each as a sprite's quad (opaque when its texture
// and its alpha are), and gives the two frames.
void drawBoth(Renderer& gl, Renderer& soft, const std::vector<Picture>& pictures, Image& glFrame, Image& softFrame) {
  for (Renderer* r : {&gl, &soft}) {
    std::vector<TexturePtr> textures;
    for (const Picture& p : pictures) {
      Image picture = pictureOf(p);
      if (p.premultiplied && r == &gl) picture.premultiply();
      textures.push_back(r->createTexture(picture));
      textures.back()->setOpaque(p.colour.a == 255 && !p.large);
    }
    r->beginFrame(kBlack);
    for (std::size_t k = 0; k < pictures.size(); ++k) {
      const Picture& p = pictures[k];
      SpriteQuad q;
      q.x0 = p.x0, q.y0 = p.y0, q.x1 = p.x1, q.y1 = p.y1;
      q.color = Color4B(255, 255, 255, p.alpha);
      q.opaque = textures[k]->isOpaque();
      const bool clipped = p.clip.size.width > 0;
      if (clipped) r->pushClip(p.clip);
      r->drawQuad(textures[k].get(), AffineTransform::identity(), q);
      if (clipped) r->popClip();
    }
    r->endFrame();
    ASSERT_TRUE(r->readPixels(r == &gl ? glFrame : softFrame));
  }
}

// The largest difference of any channel between the two frames.
int largestDifference(const Image& a, const Image& b) {
  int most = 0;
  for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    if ((i & 3) != 3) most = std::max(most, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
  return most;
}

TEST_F(GlRendererTest, OpaqueAndHiddenPicturesGiveTheSoftwareRenderersPixels) {
  const std::vector<std::vector<Picture>> scenes = {
      // opaque pictures without blending over and under blended ones
      {{"ground", {40, 120, 200, 255}, 0, 0, 64, 48, 255},
       {"glass", {255, 0, 0, 128}, 8, 8, 40, 30, 255},
       {"card", {250, 250, 10, 255}, 20, 12, 60, 40, 255},
       {"faded card", {10, 200, 10, 255}, 2, 30, 30, 46, 100}},
      // a picture wholly under a large opaque one, one that reaches out from under it, one on top
      {{"hidden", {255, 0, 255, 255}, 10, 10, 30, 30, 255},
       {"reaching out", {0, 255, 255, 200}, 40, 10, 64, 30, 255},
       {"wall", {90, 90, 90, 255}, 4, 4, 60, 44, 255},
       {"poster", {255, 128, 0, 255}, 12, 12, 24, 24, 255}},
      // pictures under a wall that shows only inside its clip: the rows and columns beside the
      // clip still show, those under it are cut off
      {{"under the top", {255, 0, 0, 255}, 24, 24, 60, 46, 255},
       {"under the side", {0, 255, 0, 180}, 0, 2, 40, 20, 255},
       {"clipped wall", {240, 240, 240, 255}, 0, 0, 64, 48, 255, Rect(20, 0, 44, 36)},
       {"clipped glass", {0, 0, 255, 100}, 0, 0, 64, 48, 255, Rect(0, 30, 30, 18)}},
  };
  for (const auto& scene : scenes) {
    Image glFrame, softFrame;
    drawBoth(*gl_, *soft_, scene, glFrame, softFrame);
    ASSERT_EQ(glFrame.width, softFrame.width);
    EXPECT_LE(largestDifference(glFrame, softFrame), 2) << scene[0].what;
  }
}

TEST_F(GlRendererTest, ALargePictureKeepsItsRowsAndColoursAsItsTextureIsMade) {
  Image glFrame, softFrame;
  drawBoth(*gl_, *soft_,
           {{"ground", {40, 120, 200, 255}, 0, 0, 64, 48, 255},
            {"fading", {250, 0, 60, 255}, 0, 0, 64, 30, 255, Rect(), true},
            {"faint fading", {0, 0, 250, 255}, 0, 30, 64, 48, 160, Rect(), true},
            {"fading, premultiplied", {0, 250, 60, 200}, 20, 10, 50, 40, 220, Rect(), true, true},
            {"small, premultiplied", {200, 40, 250, 120}, 4, 34, 20, 46, 255, Rect(), false, true}},
           glFrame, softFrame);
  // The software renderer's stretched blending rounds a few units apart on a gradient; a picture
  // upside down or its colour weighted twice or not at all is tens of units off.
  EXPECT_LE(largestDifference(glFrame, softFrame), 4);
}

TEST_F(GlRendererTest, ALargeOpaquePictureFillsInPlaceOfWhatItHides) {
  Image glFrame, softFrame;
  drawBoth(*gl_, *soft_,
           {{"hidden", {255, 0, 0, 255}, 10, 10, 50, 40, 255},
            {"half out", {0, 0, 255, 255}, 0, 0, 40, 20, 255},
            {"wall", {255, 255, 255, 255}, 8, 8, 56, 44, 255}},
           glFrame, softFrame);
  const FrameStats& s = gl_->lastFrameStats();
  // The wall and the part of it the half-out picture covers count; the hidden one does not.
  EXPECT_DOUBLE_EQ(s.filledPixels, (40.0 * 20 + 48.0 * 36) * kScale * kScale);
  EXPECT_DOUBLE_EQ(s.blendedPixels, 0);
  // What was hidden is under the wall, which shows; the picture half out shows beside it.
  const auto at = [&](int x, int yUp) { return glFrame.pixel(x * kScale, kH - 1 - yUp * kScale); };
  EXPECT_EQ(at(30, 25)[0], 255);
  EXPECT_EQ(at(30, 25)[1], 255);
  EXPECT_EQ(at(4, 4)[2], 255);
  EXPECT_EQ(at(4, 4)[0], 0);
  EXPECT_LE(largestDifference(glFrame, softFrame), 2);
}

}  // namespace
}  // namespace engine

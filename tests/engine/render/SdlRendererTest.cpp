// The SDL renderer on a software target: placement of design points, textures, clips, render
// targets and reading the frame back.
#include "engine/platform/desktop/SdlRenderer.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};

// An axis-aligned quad from (x0, y0) to (x1, y1) in design points, the whole texture on it.
void drawQuad(Renderer& r, const Texture* tex, float x0, float y0, float x1, float y1, Color4B color) {
  const Vertex v[4] = {
      {{x0, y1}, color, {0, 0}}, {{x1, y1}, color, {1, 0}}, {{x0, y0}, color, {0, 1}}, {{x1, y0}, color, {1, 1}}};
  const int idx[6] = {0, 1, 2, 2, 1, 3};
  r.drawTriangles(tex, v, 4, idx, 6);
}

// Colour of the output pixel at column x, row y counted from the top.
Color4B at(const Image& img, int x, int y) {
  const std::uint8_t* p = img.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer_ = SdlRenderer::createOffscreen(64, 32);
    ASSERT_NE(renderer_, nullptr);
    renderer_->setViewport(64, 32, 1.0f, {0, 0});
  }
  Image frame() {
    Image img;
    EXPECT_TRUE(renderer_->readPixels(img));
    return img;
  }
  std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(SdlRendererTest, ColouredQuadLandsWhereDesignPointsSay) {
  renderer_->beginFrame(kBlack);
  drawQuad(*renderer_, nullptr, 10, 4, 30, 12, kRed);  // y up: rows 20..27 from the top
  renderer_->endFrame();
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 1);
  EXPECT_EQ(renderer_->lastFrameStats().triangles, 2);
  const Image img = frame();
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 32);
  EXPECT_EQ(at(img, 20, 24), kRed);
  EXPECT_EQ(at(img, 11, 21), kRed);
  EXPECT_EQ(at(img, 20, 8), kBlack);   // above the quad
  EXPECT_EQ(at(img, 20, 30), kBlack);  // below it
  EXPECT_EQ(at(img, 40, 24), kBlack);  // to its right
}

TEST_F(SdlRendererTest, NeighbouringQuadsWithFractionalEdgesLeaveNoGap) {
  renderer_->beginFrame(kBlack);
  // A row of cells 6.3 points wide, like a rippling grid or the slices of a stretched window.
  for (int i = 0; i < 8; ++i)
    drawQuad(*renderer_, nullptr, 2.4f + 6.3f * i, 4.6f, 2.4f + 6.3f * (i + 1), 20.2f, kWhite);
  renderer_->endFrame();
  const Image img = frame();
  for (int x = 3; x < 52; ++x) EXPECT_EQ(at(img, x, 20), kWhite) << "column " << x;
}

TEST_F(SdlRendererTest, RunsOfOneTextureAreOneCallAndKeepTheirOrder) {
  const TexturePtr red = renderer_->createTexture(testing::solidPicture(4, 4, 255, 0, 0));
  const TexturePtr blue = renderer_->createTexture(testing::solidPicture(4, 4, 0, 0, 255));
  const Color4B kBlue{0, 0, 255, 255};
  renderer_->beginFrame(kBlack);
  drawQuad(*renderer_, red.get(), 0, 0, 20, 32, kWhite);
  drawQuad(*renderer_, red.get(), 20, 0, 40, 32, kWhite);  // joins the call before
  drawQuad(*renderer_, blue.get(), 30, 0, 50, 32, kWhite);
  drawQuad(*renderer_, red.get(), 45, 0, 64, 32, kWhite);  // over the blue one's right end
  renderer_->pushClip(Rect(0, 0, 64, 16));                 // what is held goes out first
  drawQuad(*renderer_, nullptr, 0, 0, 64, 32, kWhite);
  renderer_->popClip();
  renderer_->endFrame();
  const FrameStats& stats = renderer_->lastFrameStats();
  EXPECT_EQ(stats.drawCalls, 4);
  EXPECT_EQ(stats.textureSwitches, 3);
  EXPECT_EQ(stats.triangles, 10);
  const Image img = frame();
  EXPECT_EQ(at(img, 10, 4), kRed);
  EXPECT_EQ(at(img, 35, 4), kBlue);
  EXPECT_EQ(at(img, 47, 4), kRed);
  EXPECT_EQ(at(img, 47, 20), kWhite);  // the clipped white quad, lower half only
  EXPECT_EQ(at(img, 10, 28), kWhite);
}

TEST_F(SdlRendererTest, ATextureLetGoWhileItsDrawIsHeldIsDrawnFirst) {
  TexturePtr red = renderer_->createTexture(testing::solidPicture(4, 4, 255, 0, 0));
  renderer_->beginFrame(kBlack);
  drawQuad(*renderer_, red.get(), 0, 0, 64, 32, kWhite);
  red.reset();  // a label re-rasterised, a sprite removed
  renderer_->endFrame();
  EXPECT_EQ(at(frame(), 32, 16), kRed);
}

TEST_F(SdlRendererTest, ScaleAndVisibleOriginMoveTheDesignArea) {
  renderer_->setViewport(64, 32, 2.0f, {5, 2});
  renderer_->beginFrame(kBlack);
  // Design (5, 2)-(9, 6) is pixels x 0..8, rows 24..32.
  drawQuad(*renderer_, nullptr, 5, 2, 9, 6, kWhite);
  renderer_->endFrame();
  const Image img = frame();
  EXPECT_EQ(at(img, 1, 30), kWhite);
  EXPECT_EQ(at(img, 7, 25), kWhite);
  EXPECT_EQ(at(img, 9, 30), kBlack);
  EXPECT_EQ(at(img, 1, 22), kBlack);
}

TEST_F(SdlRendererTest, TexturesAreTintedAndBlendedWithStraightAlpha) {
  // Left half red, right half opaque blue; drawn over green, tinted by half-opacity white.
  Image pic = testing::solidPicture(2, 1, 255, 0, 0, 255);
  pic.pixel(1, 0)[0] = 0;
  pic.pixel(1, 0)[2] = 255;
  const TexturePtr tex = renderer_->createTexture(pic);
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->pixelWidth(), 2);
  renderer_->beginFrame({0, 255, 0, 255});
  drawQuad(*renderer_, tex.get(), 0, 0, 64, 32, {255, 255, 255, 128});
  renderer_->endFrame();
  const Image img = frame();
  const Color4B left = at(img, 8, 16), right = at(img, 56, 16);
  EXPECT_NEAR(left.r, 128, 3);
  EXPECT_NEAR(left.g, 127, 3);
  EXPECT_EQ(left.b, 0);
  EXPECT_EQ(right.r, 0);
  EXPECT_NEAR(right.g, 127, 3);
  EXPECT_NEAR(right.b, 128, 3);
}

TEST_F(SdlRendererTest, MirroredQuadsAndFreeTrianglesAreDrawnToo) {
  Image pic = testing::solidPicture(8, 8, 255, 0, 0, 255);
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) pic.pixel(x, y)[0] = 0, pic.pixel(x, y)[2] = 255;  // right half blue
  const TexturePtr tex = renderer_->createTexture(pic);
  renderer_->beginFrame(kBlack);
  // A mirrored sprite: u runs right to left.
  const Vertex mirrored[4] = {{{0, 32}, kWhite, {1, 0}}, {{32, 32}, kWhite, {0, 0}},
                              {{0, 16}, kWhite, {1, 1}}, {{32, 16}, kWhite, {0, 1}}};
  const int quad[6] = {0, 1, 2, 2, 1, 3};
  renderer_->drawTriangles(tex.get(), mirrored, 4, quad, 6);
  // One untextured triangle over the bottom-right part: (32, 0), (64, 0), (64, 16).
  const Vertex tri[3] = {{{32, 0}, kWhite, {}}, {{64, 0}, kWhite, {}}, {{64, 16}, kWhite, {}}};
  const int one[3] = {0, 1, 2};
  renderer_->drawTriangles(nullptr, tri, 3, one, 3);
  const int bad[3] = {0, 1, 7};  // an index past the vertices: refused, not read
  renderer_->drawTriangles(nullptr, tri, 3, bad, 3);
  renderer_->endFrame();
  EXPECT_EQ(renderer_->lastFrameStats().drawCalls, 2);
  const Image img = frame();
  EXPECT_EQ(at(img, 4, 8), (Color4B{0, 0, 255, 255}));
  EXPECT_EQ(at(img, 28, 8), kRed);
  EXPECT_EQ(at(img, 60, 30), kWhite);
  EXPECT_EQ(at(img, 36, 20), kBlack);  // above the triangle's slope
}

TEST_F(SdlRendererTest, NestedClipsIntersect) {
  renderer_->beginFrame(kBlack);
  renderer_->pushClip(Rect(0, 0, 32, 32));   // left half
  renderer_->pushClip(Rect(16, 0, 48, 16));  // bottom half from x 16: leaves x 16..32, rows 16..32
  drawQuad(*renderer_, nullptr, 0, 0, 64, 32, kWhite);
  renderer_->popClip();
  renderer_->pushClip(Rect(40, 0, 10, 10));  // outside the outer clip: nothing
  drawQuad(*renderer_, nullptr, 0, 0, 64, 32, kRed);
  renderer_->popClip();
  renderer_->popClip();
  drawQuad(*renderer_, nullptr, 60, 28, 64, 32, kRed);  // unclipped again
  renderer_->endFrame();
  const Image img = frame();
  EXPECT_EQ(at(img, 20, 24), kWhite);
  EXPECT_EQ(at(img, 10, 24), kBlack);
  EXPECT_EQ(at(img, 20, 8), kBlack);
  EXPECT_EQ(at(img, 45, 28), kBlack);
  EXPECT_EQ(at(img, 62, 1), kRed);
}

TEST_F(SdlRendererTest, RenderTargetIsDrawnIntoThenDrawnWithItsOwnPoints) {
  const TexturePtr target = renderer_->createRenderTarget(16, 8);
  ASSERT_NE(target, nullptr);
  renderer_->beginFrame(kBlack);
  renderer_->pushTarget(target.get());
  drawQuad(*renderer_, nullptr, 0, 4, 16, 8, kRed);  // top half of the target
  renderer_->popTarget();
  drawQuad(*renderer_, target.get(), 0, 0, 16, 8, kWhite);
  renderer_->endFrame();
  const Image img = frame();
  EXPECT_EQ(at(img, 8, 25), kRed);    // target's top half, rows 24..28
  EXPECT_EQ(at(img, 8, 30), kBlack);  // its transparent bottom half shows the clear colour
  EXPECT_EQ(at(img, 30, 25), kBlack);
}

TEST_F(SdlRendererTest, TexturesOutlivingTheRendererAreHarmless) {
  TexturePtr kept = renderer_->createTexture(testing::solidPicture(4, 4, 1, 2, 3));
  ASSERT_NE(kept, nullptr);
  renderer_.reset();
  EXPECT_EQ(kept->pixelWidth(), 4);
  kept.reset();  // must not touch the destroyed SDL renderer
}

}  // namespace
}  // namespace engine

// Procedural pictures for the engine gallery.
#include "tools/gallery/GalleryArt.h"

#include <algorithm>
#include <cmath>

namespace gallery {

namespace {

using engine::Image;

// Blends a colour with coverage `a` (0..1) over the pixel, straight alpha.
void blend(Image& img, int x, int y, float r, float g, float b, float a) {
  // Pixels outside the image are skipped here, so shapes may hang over an edge without their
  // callers clipping them.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height || a <= 0) return;
  a = std::min(a, 1.0f);
  std::uint8_t* p = img.pixel(x, y);
  const float da = p[3] / 255.0f;
  // Source-over blending. Half coverage on an opaque pixel keeps oa at 1; on an empty pixel it
  // gives oa 0.5.
  const float oa = a + da * (1 - a);
  if (oa <= 0) return;
  const auto mix = [&](std::uint8_t dst, float src) {
    // Straight alpha stores colour unweighted, hence the division by oa. With a = 0.5, 200 over an
    // opaque 100 gives 100 + 50 = 150.
    return static_cast<std::uint8_t>(std::clamp((src * a + dst * da * (1 - a)) / oa, 0.0f, 255.0f));
  };
  p[0] = mix(p[0], r);
  p[1] = mix(p[1], g);
  p[2] = mix(p[2], b);
  p[3] = static_cast<std::uint8_t>(std::clamp(oa * 255.0f, 0.0f, 255.0f));
}

// Signed distance to a rounded rectangle centred at (cx, cy).
float roundedBoxDistance(float px, float py, float cx, float cy, float hw, float hh, float radius) {
  // Distances are taken from a core box shrunk by the radius. With half sizes 10 and radius 4, a
  // point 8 to the right of the centre has qx 2 and qy -6, so the result is 2 - 4 = -2: two pixels
  // inside.
  const float qx = std::abs(px - cx) - (hw - radius);
  const float qy = std::abs(py - cy) - (hh - radius);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void fillRoundedBox(Image& img, float cx, float cy, float hw, float hh, float radius, float r, float g, float b,
                    float alpha = 1) {
  // The extra pixel on each side leaves room for the soft edge; x1 and y1 are exclusive and
  // clipped to the image.
  const int x0 = std::max(0, static_cast<int>(cx - hw - 1)), x1 = std::min(img.width, static_cast<int>(cx + hw + 2));
  const int y0 = std::max(0, static_cast<int>(cy - hh - 1)), y1 = std::min(img.height, static_cast<int>(cy + hh + 2));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // Sampling at the pixel's centre makes coverage 0.5 exactly on the outline, full from half a
      // pixel inside and zero from half a pixel outside.
      const float d = roundedBoxDistance(x + 0.5f, y + 0.5f, cx, cy, hw, hh, radius);
      blend(img, x, y, r, g, b, std::clamp(0.5f - d, 0.0f, 1.0f) * alpha);
    }
}

}  // namespace

Image GalleryArt::coin(int size) {
  Image img(size, size);
  // One pixel less than half the size, so the softened rim still fits in the image: size 100 gives
  // radius 49.
  const float c = size / 2.0f, rad = size / 2.0f - 1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float cover = std::clamp(rad - d + 0.5f, 0.0f, 1.0f);
      // Brightness falls from 1.0 at the upper left rim through 0.75 in the centre to 0.5 at the
      // lower right; 1.4142 is the square root of two, the largest -dx - dy per unit of radius.
      const float shade = 0.75f + 0.25f * (-dx - dy) / (rad * 1.4142f);
      const bool rim = d > rad * 0.78f;
      const float k = rim ? shade * 0.85f : shade;
      blend(img, x, y, 250 * k, 200 * k, 40 * k, cover);
    }
  // A square hole, as old coins have.
  fillRoundedBox(img, c, c, size * 0.12f, size * 0.12f, 1, 120, 80, 10);
  return img;
}

Image GalleryArt::panel(int width, int height, int corner, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image img(width, height);
  // Keeps the curve within the corner square, which nine-slice drawing does not stretch: corner 60
  // gives radius 48.
  const float radius = corner * 0.8f;
  fillRoundedBox(img, width / 2.0f, height / 2.0f, width / 2.0f, height / 2.0f, radius, 60, 30, 10);
  // The inset and the radius shrink by the same 3 pixels, so the border stays equally wide round
  // the curves.
  fillRoundedBox(img, width / 2.0f, height / 2.0f, width / 2.0f - 3, height / 2.0f - 3, radius - 3, r, g, b);
  // A lighter band along the top edge.
  fillRoundedBox(img, width / 2.0f, corner * 0.5f + 3, width / 2.0f - 8, corner * 0.25f, corner * 0.25f,
                 std::min(255, r + 40), std::min(255, g + 40), std::min(255, b + 40), 0.6f);
  return img;
}

Image GalleryArt::roundButton(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image img(width, height);
  const float hh = height / 2.0f;
  // The half-bright shape lies 3 pixels below the full-colour one painted next, and what stays
  // visible reads as a shadow. Radius equals half height, which makes the ends semicircles.
  fillRoundedBox(img, width / 2.0f, hh + 2, width / 2.0f - 1, hh - 3, hh - 3, r * 0.5f, g * 0.5f, b * 0.5f);
  fillRoundedBox(img, width / 2.0f, hh - 1, width / 2.0f - 1, hh - 3, hh - 3, r, g, b);
  fillRoundedBox(img, width / 2.0f, hh * 0.6f, width / 2.0f - 10, hh * 0.3f, hh * 0.3f, 255, 255, 255, 0.35f);
  return img;
}

Image GalleryArt::digitStrip(int glyphW, int glyphH) {
  Image img(glyphW * 10, glyphH);
  // Segments a..g: top, top-right, bottom-right, bottom, bottom-left, top-left, middle.
  static const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const float t = glyphW * 0.16f;          // stroke thickness
  const float m = glyphW * 0.14f;          // margin
  // The margin comes from the glyph's width in both directions. A 40 x 64 glyph has margin 5.6 and
  // leaves 28.8 x 52.8 for the strokes.
  const float w = glyphW - 2 * m, h = glyphH - 2 * m;
  for (int d = 0; d < 10; ++d) {
    const float ox = d * glyphW + m, oy = m;
    // y is the stroke's centre line, so the outer strokes sit t / 2 in from the edge. Both helpers
    // shorten strokes by 0.3 t at each end.
    auto horiz = [&](float y) { fillRoundedBox(img, ox + w / 2, oy + y, w / 2 - t * 0.3f, t / 2, t / 2, 255, 230, 90); };
    auto vert = [&](float x, float y0, float y1) {
      fillRoundedBox(img, ox + x, oy + (y0 + y1) / 2, t / 2, (y1 - y0) / 2 - t * 0.3f, t / 2, 255, 230, 90);
    };
    const unsigned s = kSegments[d];
    if (s & 0x01) horiz(t / 2);
    if (s & 0x02) vert(w - t / 2, t / 2, h / 2);
    if (s & 0x04) vert(w - t / 2, h / 2, h - t / 2);
    if (s & 0x08) horiz(h - t / 2);
    if (s & 0x10) vert(t / 2, h / 2, h - t / 2);
    if (s & 0x20) vert(t / 2, t / 2, h / 2);
    if (s & 0x40) horiz(h / 2);
  }
  return img;
}

Image GalleryArt::pattern(int width, int height) {
  Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Integer division groups x + y into bands 24 wide, which makes the stripes diagonal.
      const bool stripe = ((x + y) / 24) % 2 == 0;
      const float dx = x - width / 2.0f, dy = y - height / 2.0f;
      // Runs between 0 and 1, with rings about 56 pixels apart (2 pi times 9).
      const float ring = 0.5f + 0.5f * std::cos(std::sqrt(dx * dx + dy * dy) / 9.0f);
      std::uint8_t* p = img.pixel(x, y);
      // No clamp is needed: with ring in 0..1, the largest value any channel reaches is 200.
      p[0] = static_cast<std::uint8_t>(stripe ? 30 + 120 * ring : 200);
      p[1] = static_cast<std::uint8_t>(stripe ? 90 + 100 * ring : 60 + 80 * ring);
      p[2] = static_cast<std::uint8_t>(stripe ? 160 : 40 + 60 * ring);
      p[3] = 255;
    }
  return img;
}

Image GalleryArt::dot(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Image img(size, size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      // Distance as a fraction of the radius. Halfway out the coverage is 1 - 0.25 = 0.75, and the
      // corners, beyond 1, clamp to nothing.
      const float d = std::sqrt(dx * dx + dy * dy) / c;
      blend(img, x, y, r, g, b, std::clamp(1.0f - d * d, 0.0f, 1.0f));
    }
  return img;
}

}  // namespace gallery

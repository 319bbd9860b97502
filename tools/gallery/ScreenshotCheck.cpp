// The gallery's own screenshot check.
#include "tools/gallery/ScreenshotCheck.h"

#include "engine/render/Image.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <unordered_set>

namespace gallery {

// Turns a textual colour rule into a ColourCount, and tests a saved picture against a list of such
// rules. The parser yields either a complete rule or nothing, so the check never sees a
// half-filled one. The check runs from cheap to specific: load, size, number of distinct colours,
// then the rules. The first three return 1 at once, since later steps rely on them.
std::optional<ScreenshotCheck::ColourCount> ScreenshotCheck::parseColourCount(const std::string& text) {
  std::vector<std::string> fields;
  std::istringstream in(text);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (fields.size() != 6 && fields.size() != 7) return std::nullopt;
  // Accepts a field only if strtol consumed all of it, so "12x" fails. An empty field also leaves
  // end at the terminator, hence the separate test.
  auto integer = [](const std::string& s, int base, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, base);
    return !s.empty() && *end == '\0';
  };
  long n[4], rgb = 0, minimum = 0, maximum = -1;
  for (int i = 0; i < 4; ++i)
    if (!integer(fields[static_cast<std::size_t>(i)], 10, n[i])) return std::nullopt;
  if (fields[4].size() != 6 || !integer(fields[4], 16, rgb) || !integer(fields[5], 10, minimum)) return std::nullopt;
  if (fields.size() == 7 && !integer(fields[6], 10, maximum)) return std::nullopt;
  ColourCount c;
  c.area = engine::Rect(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3]));
  // For ff8000 the shifts give 255, 128 and 0.
  c.colour = engine::Color3B{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8 & 255),
                             static_cast<std::uint8_t>(rgb & 255)};
  c.minimum = minimum;
  c.maximum = maximum;
  return c;
}

int ScreenshotCheck::run(const std::string& path, const std::vector<ColourCount>& counts, int width, int height) {
  std::string error;
  const auto image = engine::Image::loadFile(path, &error);
  if (!image) {
    std::fprintf(stderr, "screenshot %s: cannot read it: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  // The flip and bounds test below use width and height, so they must match the picture before any
  // pixel is read.
  if (image->width != width || image->height != height) {
    std::fprintf(stderr, "screenshot %s: %d x %d, expected %d x %d\n", path.c_str(), image->width, image->height, width,
                 height);
    return 1;
  }
  std::unordered_set<std::uint32_t> colours;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const std::uint8_t* p = image->pixel(x, y);
      // Packs the channels into one key; a fourth channel, if any, plays no part.
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  if (colours.size() < static_cast<std::size_t>(kMinColours)) {
    std::fprintf(stderr, "screenshot %s: only %zu distinct colours; looks blank\n", path.c_str(), colours.size());
    return 1;
  }
  int failed = 0;
  for (const auto& c : counts) {
    long near = 0;
    // Design y is up, picture rows go down.
    for (int y = static_cast<int>(c.area.getMinY()); y < static_cast<int>(c.area.getMaxY()); ++y)
      for (int x = static_cast<int>(c.area.getMinX()); x < static_cast<int>(c.area.getMaxX()); ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        // With height 1136, design y 0 reads row 1135.
        const std::uint8_t* p = image->pixel(x, height - 1 - y);
        // The bytes promote to int, so differences may go negative before abs. Red 200 accepts 152
        // to 248.
        near += std::abs(p[0] - c.colour.r) <= kTolerance && std::abs(p[1] - c.colour.g) <= kTolerance &&
                std::abs(p[2] - c.colour.b) <= kTolerance;
      }
    // Both bounds are inclusive, and any negative maximum means unbounded.
    const bool ok = near >= c.minimum && (c.maximum < 0 || near <= c.maximum);
    std::printf("screenshot %s: %ld pixels near #%02x%02x%02x in (%g, %g, %g x %g)%s\n", path.c_str(), near, c.colour.r,
                c.colour.g, c.colour.b, c.area.origin.x, c.area.origin.y, c.area.size.width, c.area.size.height,
                ok ? "" : " -- out of bounds");
    // Keeps going after a failure so that every rule gets its printed line.
    failed += !ok;
  }
  if (failed) return 1;
  std::printf("screenshot %s: %d x %d, %zu colours\n", path.c_str(), image->width, image->height, colours.size());
  return 0;
}

}  // namespace gallery

// The gallery's own screenshot check.
#include "tools/gallery/ScreenshotCheck.h"

#include "engine/render/Image.h"

#include <cstdint>
#include <cstdio>
#include <unordered_set>

namespace gallery {

int ScreenshotCheck::run(const std::string& path, int width, int height) {
  std::string error;
  const auto image = engine::Image::loadFile(path, &error);
  if (!image) {
    std::fprintf(stderr, "screenshot %s: cannot read it: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  if (image->width != width || image->height != height) {
    std::fprintf(stderr, "screenshot %s: %d x %d, expected %d x %d\n", path.c_str(), image->width, image->height, width,
                 height);
    return 1;
  }
  std::unordered_set<std::uint32_t> colours;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      const std::uint8_t* p = image->pixel(x, y);
      colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
  if (colours.size() < static_cast<std::size_t>(kMinColours)) {
    std::fprintf(stderr, "screenshot %s: only %zu distinct colours; looks blank\n", path.c_str(), colours.size());
    return 1;
  }
  std::printf("screenshot %s: %d x %d, %zu colours\n", path.c_str(), image->width, image->height, colours.size());
  return 0;
}

}  // namespace gallery

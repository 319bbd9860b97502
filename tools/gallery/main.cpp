// engine-gallery: every node kind and action on a few pages. Takes the engine's shared options,
// and two of its own:
//   --page N                 start on page N (1 is the first)
//   --check-screenshot FILE  only check a screenshot written earlier (size, not blank)
#include "engine/platform/Platform.h"
#include "tools/gallery/GalleryApp.h"
#include "tools/gallery/ScreenshotCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<char*> rest{argv[0]};
  int page = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check-screenshot" || arg == "--page") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        return 2;
      }
      const std::string value = argv[++i];
      if (arg == "--check-screenshot") return gallery::ScreenshotCheck::run(value);
      char* end = nullptr;
      const long n = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || n < 1 || n > 100) {
        std::fprintf(stderr, "--page: not a page number: '%s'\n", value.c_str());
        return 2;
      }
      page = static_cast<int>(n) - 1;
    } else {
      rest.push_back(argv[i]);
    }
  }
  rest.push_back(nullptr);
  gallery::GalleryApp app(page);
  return engine::runApplication(app, static_cast<int>(rest.size()) - 1, rest.data());
}

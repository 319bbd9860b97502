// engine-gallery: every node kind and action on a few pages. Takes the engine's shared options,
// and two of its own:
//   --page N                 start on page N (1 is the first)
//   --check-screenshot FILE  only check a screenshot written earlier (size, not blank), and with
//                            --colour X,Y,W,H,RRGGBB,MIN[,MAX] (any number) how many pixels near
//                            a colour lie in a rectangle of design points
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
  std::string checkFile;
  std::vector<gallery::ScreenshotCheck::ColourCount> counts;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check-screenshot" || arg == "--page" || arg == "--colour") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        return 2;
      }
      const std::string value = argv[++i];
      if (arg == "--check-screenshot") {
        checkFile = value;
      } else if (arg == "--colour") {
        const auto count = gallery::ScreenshotCheck::parseColourCount(value);
        if (!count) {
          std::fprintf(stderr, "--colour: not X,Y,W,H,RRGGBB,MIN[,MAX]: '%s'\n", value.c_str());
          return 2;
        }
        counts.push_back(*count);
      } else {
        char* end = nullptr;
        const long n = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || n < 1 || n > 100) {
          std::fprintf(stderr, "--page: not a page number: '%s'\n", value.c_str());
          return 2;
        }
        page = static_cast<int>(n) - 1;
      }
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!checkFile.empty()) return gallery::ScreenshotCheck::run(checkFile, counts);
  rest.push_back(nullptr);
  gallery::GalleryApp app(page);
  return engine::runApplication(app, static_cast<int>(rest.size()) - 1, rest.data());
}

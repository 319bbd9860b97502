// What the platforms call the application that runs on the engine: the window title, the name
// of its writable folder (also the name of its log file and of its folder under share/ when
// installed), the environment variables that may point the engine at other folders, its version,
// its window icon, the design size its screens are laid out in and the font of its labels. The
// engine knows no application; each one answers its own through Application::identity(), and
// the platform hands it to FileUtils, the director and the labels before the launch
// (setDisplayDefaults in engine/platform/Platform.h).
//
//   AppIdentity identity() const override {
//     return {.title = "My Game", .dataFolderName = "my-game",   // no variables
//             .designSize = Size(720, 1280), .defaultFont = "fonts/ui.ttf"};
//   }
#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {

struct AppIdentity {
  std::string title{};              // the window title
  std::string dataFolderName{};     // the writable folder is $XDG_DATA_HOME/<name>/ (or ~/.local/share/<name>/)
  std::string dataDirVariable{};    // an environment variable naming the writable folder instead; empty: none
  std::string resourcesVariable{};  // an environment variable naming the resources folder instead; empty: none
  std::string version{};            // what --version prints after the name; empty: none given
  std::string iconFile{};           // a square PNG in the resources, the window's icon; empty: none
  // The design area in points: the director's design size, the size of the headless pictures
  // and the shape of the first window. 0 x 0: the director's default (Director::
  // setDefaultDesignSize), which must then have been given.
  Size designSize{};
  // The font file of labels that name none, through the search paths. Empty: the default stays
  // as it is (TextStyle::setDefaultFontFile; none given, the system's CJK font).
  std::string defaultFont{};
  // The same font as the system's font package installs it (an absolute path): where that file
  // exists, labels of the default font draw with it and the resources' copy is left alone.
  // Empty: the resources' copy always.
  std::string systemFont{};
  // Entries of the writable folder that are a cache (kept in the cache folder): an earlier
  // version's copy in the data folder is moved there at the start (FileUtils::moveToOwnFolders).
  std::vector<std::string> cacheEntries{};
};

}  // namespace engine

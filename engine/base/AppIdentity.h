// What the platforms call the application that runs on the engine: the window title, the name
// of its writable folder (also the name of its log file and of its folder under share/ when
// installed), the environment variables that may point the engine at other folders, its version
// its window icon and the shape of its first window. The engine knows no application; each one answers its own through
// Application::identity(), and the platform hands it to FileUtils before the launch.
//
//   AppIdentity identity() const override {
//     return {"engine gallery", "engine-gallery", "", ""};   // no variables
//   }
#pragma once

#include <string>

namespace engine {

struct AppIdentity {
  std::string title;              // the window title
  std::string dataFolderName;     // the writable folder is $XDG_DATA_HOME/<name>/ (or ~/.local/share/<name>/)
  std::string dataDirVariable;    // an environment variable naming the writable folder instead; empty: none
  std::string resourcesVariable;  // an environment variable naming the resources folder instead; empty: none
  std::string version{};          // what --version prints after the name; empty: none given
  std::string iconFile{};         // a square PNG in the resources, the window's icon; empty: none
  double windowAspect = 0;        // width / height of the first window (the design's); 0: 9 / 16
};

}  // namespace engine

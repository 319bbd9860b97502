// What the platforms call the application that runs on the engine: the window title, the name
// of its writable folder, and the environment variables that may point the engine at other
// folders. The engine knows no application; each one answers its own through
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
};

}  // namespace engine

// The gallery's application delegate: draws its pictures, sets up the display and shows the
// first page.
#pragma once

#include "engine/runtime/Application.h"

namespace gallery {

class GalleryApp : public engine::Application {
 public:
  explicit GalleryApp(int firstPage = 0) : firstPage_(firstPage) {}
  // Its own window title and writable folder, no environment variables; the game's design size
  // and font, since it shows the engine in the game's resources.
  engine::AppIdentity identity() const override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  int firstPage_;
};

}  // namespace gallery

// The gallery's application delegate: draws its pictures, sets up the display and shows the
// first page.
#pragma once

#include "engine/platform/Application.h"

namespace gallery {

class GalleryApp : public engine::Application {
 public:
  explicit GalleryApp(int firstPage = 0) : firstPage_(firstPage) {}
  // Its own window title and writable folder; no environment variables.
  engine::AppIdentity identity() const override { return {"engine gallery", "engine-gallery", "", ""}; }
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  int firstPage_;
};

}  // namespace gallery

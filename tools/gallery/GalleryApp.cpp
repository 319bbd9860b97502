// Launch and lifecycle of the engine gallery.
#include "tools/gallery/GalleryApp.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "tools/gallery/Gallery.h"

namespace gallery {

bool GalleryApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  if (!director->hasView()) director->createView(identity().title);
  director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::NO_BORDER);
  director->setAnimationInterval(1.0 / 60);
  Gallery::registerArt();
  Gallery::getInstance().start(firstPage_);
  return true;
}

void GalleryApp::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  engine::log("gallery: in the background");
}

void GalleryApp::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  engine::log("gallery: back in the foreground");
}

}  // namespace gallery

// Launch and lifecycle of the engine gallery.
#include "tools/gallery/GalleryApp.h"

#include "app/LoanOfficeIdentity.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "tools/gallery/Gallery.h"

namespace gallery {

// Boots the gallery: the identity supplies the window title, launch creates a view if there is
// none yet, sets 60 frames per second and starts the chosen page, and the two lifecycle handlers
// stop and restart the animation.
engine::AppIdentity GalleryApp::identity() const {
  return {.title = "engine gallery",
          .dataFolderName = "engine-gallery",
          .designSize = LOAN_OFFICE_IDENTITY.designSize,
          .defaultFont = LOAN_OFFICE_IDENTITY.defaultFont,
          .systemFont = LOAN_OFFICE_IDENTITY.systemFont};
}

bool GalleryApp::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  if (!director->hasView()) director->createView(identity().title);
  director->setAnimationInterval(1.0 / 60);
  // Has to come before start(), because the pages create their sprites from these cached pictures
  // by name.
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

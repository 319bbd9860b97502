// The application delegate: the one object through which the platform hands control to the game
// (launch, background, foreground). The platform calls the hooks on the main thread, in this
// order: identity and glContextAttrs before the view exists, then the launch, then background
// and foreground as they come.
//
//   class GameDelegate : public engine::Application {
//     engine::AppIdentity identity() const override { return {"My Game", "my-game", "", ""}; }
//     bool applicationDidFinishLaunching() override { /* first scene */ return true; }
//     void applicationDidEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
//     void applicationWillEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
//   };
//   int main(int argc, char** argv) { GameDelegate app; return engine::runApplication(app, argc, argv); }
#pragma once

#include "engine/base/AppIdentity.h"

namespace engine {

struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
 public:
  virtual ~Application() = default;

  // Who the application is to the platforms: the window title, the writable folder's name and
  // the environment variables for its folders (see AppIdentity).
  virtual AppIdentity identity() const = 0;
  // The context attributes wanted, asked once before the view exists.
  virtual GLContextAttrs glContextAttrs() const { return {}; }
  // After the view exists and before the first frame. False ends the application.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

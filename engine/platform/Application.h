// The application delegate: the one object through which the platform hands control to the game
// (launch, background, foreground). The platform calls the hooks on the main thread.
#pragma once

namespace engine {

struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
 public:
  virtual ~Application() = default;

  // Before the view exists: the context attributes wanted.
  virtual void initGLContextAttrs() {}
  virtual GLContextAttrs glContextAttrs() const { return {}; }
  // After the view exists and before the first frame. False ends the application.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

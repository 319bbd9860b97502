// The entry every executable on the engine calls: reads the shared options and runs the
// application on the desktop or headless.
#include "engine/platform/Platform.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPlatform.h"
#else
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#endif
#include "engine/platform/InputScript.h"
#include "engine/platform/PlatformOptions.h"

#include <cstdio>

namespace engine {

int runApplication(Application& app, int argc, char** argv) {
  auto parsed = PlatformOptions::parse(argc, argv);
  if (!parsed.options) {
    log("%s", parsed.error.c_str());
    std::fputs(PlatformOptions::usage(), stderr);
    return 2;
  }
  const PlatformOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(PlatformOptions::usage(), stdout);
    return 0;
  }

#ifdef __EMSCRIPTEN__
  // In a browser page there is no window to leave out and no sound log to write; a script runs
  // on the page's own frames.
  if (options.headless || !options.soundLog.empty() || !options.screenshot.empty()) {
    log("--headless, --sound-log and --screenshot have no meaning in a browser page");
    return 2;
  }
  const bool scriptsRun = true;
#else
  const bool scriptsRun = options.headless;
#endif
  if (!options.soundLog.empty() && !options.headless) {
    log("--sound-log writes the calls of the headless audio engine; add --headless");
    return 2;
  }
  // The whole script is read first, so that a mistake stops the run before anything happens.
  std::optional<InputScript> script;
  if (!options.playFile.empty()) {
    if (!scriptsRun) {
      log("--play runs on the headless frames only; add --headless");
      return 2;
    }
    InputScript::Error error;
    script = InputScript::load(options.playFile, &error);
    if (!script) {
      if (error.line > 0)
        log("%s:%d: %s", options.playFile.c_str(), error.line, error.message.c_str());
      else
        log("%s", error.message.c_str());
      return 2;
    }
  }

  // Every draw of the engine and the game comes from this one generator.
  if (options.seed) Random::instance().seed(*options.seed);
  // The application's folders and variables first; an explicit --data-dir wins over them.
  FileUtils::getInstance().setIdentity(app.identity());
  if (!options.dataDir.empty()) FileUtils::getInstance().setWritablePath(options.dataDir);

#ifdef __EMSCRIPTEN__
  // The page's frames run the application from here on; main returns into the browser.
  WebPlatform::start(app, options, std::move(script));
  return 0;
#else
  if (options.headless) return HeadlessPlatform(app, options, std::move(script)).run();
  return DesktopPlatform(app, options).run();
#endif
}

}  // namespace engine

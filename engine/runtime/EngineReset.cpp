// Clean-up shared by the desktop and headless runs.
#include "engine/runtime/EngineReset.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Director.h"
#include "engine/platform/FileHandoff.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Detaches the renderer from the director before resetting it, then empties both picture caches
// and nulls the shared audio, clock, clipboard and file hand-off pointers. A null director skips
// only its own two steps, so the shared state is cleared either way.
void resetEngineAfterRun(Director* director) {
  if (director) {
    director->setRenderer(nullptr);
    director->reset();
  }
  SpriteFrameCache::getInstance().removeAll();
  SpriteFrameCache::getInstance().setPreparedAtOnce(true);
  TextureCache::getInstance().removeAll();
  TextureCache::getInstance().setRenderer(nullptr);
  AudioEngine::setInstance(nullptr);
  Clock::setCurrent(nullptr);
  Clipboard::setCurrent(nullptr);
  FileHandoff::setCurrent(nullptr);
}

}  // namespace engine

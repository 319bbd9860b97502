#include "app/AppDelegate.h"

#include "app/AudioManager.h"
#include "app/LoanOfficeIdentity.h"
#include "app/SplashScene.h"
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureContainer.h"
#include "promo/KestoAdManager.h"
#include "state/DataManager.h"

#include <string>

const char* const AppDelegate::ATLASES[20] = {"parts0", "parts1", "parts2", "parts3", "parts4", "chara0", "chara1",
                                              "chara2", "chara3", "chara4", "chara5", "area0",  "area1",  "area2",
                                              "area3",  "area4",  "area5",  "area6",  "area7",  "area8"};

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

engine::AppIdentity AppDelegate::identity() const { return LOAN_OFFICE_IDENTITY; }

engine::GLContextAttrs AppDelegate::glContextAttrs() const {
  engine::GLContextAttrs attrs;
  attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  return attrs;
}

void AppDelegate::loadAtlases() {
  // The key first: every atlas texture is decrypted with it.
  for (int i = 0; i < 4; ++i) engine::TextureContainer::setKeyPart(i, settings::TEXTURE_KEY[i]);
  auto& frames = engine::SpriteFrameCache::getInstance();
  for (const char* atlas : ATLASES) frames.addSpriteFramesWithFile(std::string(atlas) + ".plist");
}

bool AppDelegate::applicationDidFinishLaunching() {
  auto* director = engine::Director::getInstance();
  if (!director->hasView()) director->createView("My Game");
  director->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::NO_BORDER);

  loadAtlases();

  auto& audio = engine::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(0.5f);
  audio.setEffectsVolume(0.3f);
  for (const char* music : BGM_FILES) audio.preloadBackgroundMusic(music);
  for (const char* effect : SE_FILES) audio.preloadEffect(effect);
  AudioManager::getInstance()->playBgm("bgm/main.mp3");

  DataManager* data = DataManager::getInstance();
  data->load();
  data->addSleepMoney();

  KestoAdManager::getInstance()->requestInfo();
  if (!KestoAdManager::isReview()) {
    NativeLauncher::initNendAdIcon();
    NativeLauncher::hiddenNendAdIcon();
    NativeLauncher::initNendAdInter();
  }
  NativeLauncher::registerSpotInline(settings::IMOBILE_PUBLISHER_ID, settings::IMOBILE_MEDIA_ID,
                                     settings::IMOBILE_ICON_SPOT_ID);
  NativeLauncher::registerSpotInline(settings::IMOBILE_PUBLISHER_ID, settings::IMOBILE_MEDIA_ID,
                                     settings::IMOBILE_BANNER_SPOT_ID);
  NativeLauncher::growthPush();

  director->setAnimationInterval(1.0 / 60);
  director->runWithScene(SplashScene::createScene());
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  DataManager::getInstance()->save();
}

void AppDelegate::applicationWillEnterForeground() {
  engine::Director::getInstance()->startAnimation();
  DataManager* data = DataManager::getInstance();
  if (data->isLastSaveFailed()) {
    // The file holds an older game than memory does: the play since then would be lost by
    // reading it. The absence is credited from the failed save, and the save tried again.
    engine::log("the last save failed: the game goes on from the state in memory");
    data->addSleepMoney();
    data->save();
    return;
  }
  data->load();
  data->addSleepMoney();
}

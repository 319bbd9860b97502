#include "app/AppDelegate.h"

#include "app/LoanOfficeIdentity.h"
#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/runtime/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureContainer.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/ScreenTextures.h"
#include "scenes/common/UILayer.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/RecordScene.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/start/SplashScene.h"
#include "state/DataManager.h"

#include <iterator>
#include <string>
#include <vector>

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
  // Every frame is known from here on, in this order (a later list wins a name two hold); each
  // texture is decoded when a screen first needs it, or ahead of that (prepareFirstScreens).
  std::vector<std::string> lists;
  for (const char* atlas : ATLASES) lists.push_back(std::string(atlas) + ".plist");
  engine::SpriteFrameCache::getInstance().addSpriteFramesWithFilesOnDemand(lists);
}

void AppDelegate::connectScreens() {
  UILayer::setDestinations({{{&GameScene::createScene, &ScreenTextures::office},
                             {&ShopScene::createScene, &ScreenTextures::shop},
                             {&RecordScene::createScene, &ScreenTextures::records}}});
}

void AppDelegate::prepareFirstScreens() {
  // Behind the splash, which needs none of them: the loading screen's. The loading screen
  // prepares the office's behind its bar, the footer the other screens'.
  ScreenTextures::prepare(ScreenTextures::loading(), nullptr);
}

namespace {

// Preloads the sounds from `next` on, one a frame, from the frame after the first: the splash is
// on screen before any sound file is decoded. Work posted while the queue drains runs in the next
// step, so the first post only waits a step.
void preloadSoundsFrom(std::size_t next) {
  engine::MainThread::post([next] {
    constexpr std::size_t musicCount = std::size(AppDelegate::BGM_FILES);
    constexpr std::size_t total = musicCount + std::size(AppDelegate::SE_FILES);
    if (next > 0) {
      auto& audio = engine::AudioEngine::getInstance();
      const std::size_t k = next - 1;
      if (k < musicCount) audio.preloadBackgroundMusic(AppDelegate::BGM_FILES[k]);
      else audio.preloadEffect(AppDelegate::SE_FILES[k - musicCount]);
    }
    if (next < total) preloadSoundsFrom(next + 1);
  });
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
  auto* director = engine::Director::getInstance();
  if (!director->hasView()) director->createView("My Game");

  loadAtlases();

  auto& audio = engine::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(0.5f);
  audio.setEffectsVolume(0.3f);
  preloadSoundsFrom(0);
  AudioManager::getInstance()->playBgm("bgm/main.mp3");

  DataManager* data = DataManager::getInstance();
  data->load();
  // Over a save that could not be read, nothing is written until the player has been told (the
  // loading screen asks before the new game starts).
  data->holdSavesForNewGame();
  data->addSleepMoney();
  prepareFirstScreens();
  connectScreens();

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
  // A phone may stop the process at any time from now on: the save is on the disk before the
  // game is left, and what it came to known before it comes back.
  DataManager::waitForSaves();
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

#include "tests/support/ScreenTest.h"

#include "app/AppDelegate.h"
#include "app/LoanOfficeIdentity.h"
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/scene/OnScreen.h"
#include "engine/scripting/NodePath.h"
#include "engine/render/Image.h"
#include "engine/platform/desktop/SdlRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureContainer.h"
#include "engine/scene/Scene.h"
#include "scenes/common/WindowFrame.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>

namespace screen_test {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
// One touch id for every gesture, so the moves and the lift belong to the touch that began.
constexpr int kFinger = 0;

// The game's design area: the size of the screens and of their pictures, one pixel a point.
const engine::Size& design() { return LOAN_OFFICE_IDENTITY.designSize; }

// One offscreen software renderer for the whole test process: the textures of the atlases live
// in it, so it must outlive every test. Square and as large as the largest screen a test sets
// (frames of other sizes lie at its top-left corner).
constexpr int kOffscreenSide = 1280;
engine::SdlRenderer& offscreen() {
  static std::unique_ptr<engine::SdlRenderer> renderer =
      engine::SdlRenderer::createOffscreen(kOffscreenSide, kOffscreenSide);
  if (!renderer) {
    ADD_FAILURE() << "cannot create the offscreen renderer";
    std::abort();
  }
  return *renderer;
}

// The atlases the launch loads, once per test process: they are read-only and slow to decode.
void loadAtlasesOnce() {
  static bool loaded = false;
  if (loaded) return;
  // The key parts must be set before the first sheet is loaded.
  for (int i = 0; i < 4; ++i) engine::TextureContainer::setKeyPart(i, settings::TEXTURE_KEY[i]);
  auto& frames = engine::SpriteFrameCache::getInstance();
  // Numbering starts at 0: parts0 to parts4, chara0 to chara5 and area0 to area8, 20 sheets in
  // all.
  const struct {
    const char* prefix;
    int count;
  } groups[] = {{"parts", 5}, {"chara", 6}, {"area", 9}};
  for (const auto& g : groups)
    for (int i = 0; i < g.count; ++i) frames.addSpriteFramesWithFile(g.prefix + std::to_string(i) + ".plist");
  loaded = true;
}

// Leaves the writable folder as a first start finds it.
void clearWritableFolder() {
  const fs::path dir = engine::FileUtils::getInstance().getWritablePath();
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  // The reload comes after the deletion, so that the store does not keep values from files that
  // are gone.
  engine::KeyValueStore::getInstance().reload();
}

}  // namespace

void ScreenTest::SetUp() {
  auto* director = engine::Director::getInstance();
  director->reset();
  // Frames are stepped without drawing, as headless runs do; screenshot() draws one.
  engine::TextureCache::getInstance().setRenderer(&offscreen());
  director->setRenderer(nullptr);
  director->setFrameSize(design().width, design().height);
  director->setDesignResolutionSize(design().width, design().height, engine::ResolutionPolicy::SHOW_ALL);
  loadAtlasesOnce();
  AppDelegate::connectScreens();

  clock_ = std::make_shared<engine::ManualClock>(kStart);
  engine::Clock::setCurrent(clock_);
  audio_ = std::make_shared<engine::SilentAudioEngine>();
  engine::AudioEngine::setInstance(audio_);
  host_ = std::make_shared<RecordingHost>();
  ads_ = std::make_shared<RecordingAdNetwork>();
  NativeLauncher::setHost(host_);
  NativeLauncher::setAdNetwork(ads_);
  NativeLauncher::resetCachedValues();

  clearWritableFolder();
  DataManager::resetForTests();
  logSink_ = engine::Log::addSink([this](const std::string& line) { log_.push_back(line); });
}

void ScreenTest::TearDown() {
  // An autosave still being written belongs to this test, not to the next one's folder.
  DataManager::waitForSaves();
  // Queued work runs while this test's clock, host and log sink are still installed.
  engine::MainThread::drain();
  engine::Log::removeSink(logSink_);
  auto* director = engine::Director::getInstance();
  // The scene goes before the services do, so nodes being torn down still meet the recording ones.
  director->reset();
  NativeLauncher::setHost(nullptr);
  NativeLauncher::setAdNetwork(nullptr);
  engine::AudioEngine::setInstance(nullptr);
  engine::Clock::setCurrent(nullptr);
  DataManager::resetForTests();
}

void ScreenTest::run(engine::Scene* scene) {
  ASSERT_NE(scene, nullptr);
  auto* director = engine::Director::getInstance();
  // A scene already running is replaced only at the end of the next frame.
  const bool replacing = director->getRunningScene() != nullptr;
  director->runWithScene(scene);
  // The first frame ends with the swap and the second is the new scene's own. The flag is read
  // before runWithScene() so that it describes the earlier state.
  frames(replacing ? 2 : 1);
}

void ScreenTest::frames(int count, float dt) {
  auto* director = engine::Director::getInstance();
  for (int i = 0; i < count; ++i) {
    // The clock moves first, so code run in this frame reads the time at its end.
    clock_->advance(dt);
    director->step(dt);
  }
}

// For example, 1.0 gives 60 frames, 0.02 gives one (1.2 rounded) and 0.005 gives none.
void ScreenTest::step(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

engine::Node* ScreenTest::screenLayer() const {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

engine::Node* ScreenTest::node(const std::string& path) const {
  return engine::NodePath::resolve(engine::Director::getInstance()->getRunningScene(), path);
}

void ScreenTest::tap(const std::string& path) {
  engine::Node* target = node(path);
  ASSERT_NE(target, nullptr) << "no node at " << path;
  tap(target);
}

void ScreenTest::tap(engine::Node* target) {
  ASSERT_NE(target, nullptr) << "no node to tap";
  // A window the game opened by itself takes no touch at first (scenes/common/TouchGuard): a
  // player aiming at one of its buttons has read it for a moment first.
  for (engine::Node* n = target; n; n = n->getParent())
    if (n->getChildByName("TouchGuard")) {
      step(0.45);
      break;
    }
  tapAt(engine::OnScreen::worldCenter(target));
}

// The lift uses the same point as the touch, even if the target moved in the frame between.
void ScreenTest::tapAt(engine::Vec2 point) {
  auto* input = engine::Director::getInstance()->getEventDispatcher();
  input->dispatchTouchBegan(kFinger, point);
  frames(1);
  input->dispatchTouchEnded(kFinger, point);
  frames(1);
}

void ScreenTest::drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
  auto* input = engine::Director::getInstance()->getEventDispatcher();
  input->dispatchTouchBegan(kFinger, from);
  frames(1);
  // At least one move is sent, so a drag of 0 seconds still reaches its end and the division below
  // never has a zero divisor.
  const int moves = std::max(1, static_cast<int>(std::lround(seconds * 60)));
  for (int k = 1; k <= moves; ++k) {
    // Counting from 1 makes the last t exactly 1: half a second gives 30 moves, from 1/30 of the
    // way to the full distance.
    const float t = static_cast<float>(k) / static_cast<float>(moves);
    input->dispatchTouchMoved(kFinger, from + (to - from) * t);
    frames(1);
  }
  input->dispatchTouchEnded(kFinger, to);
  frames(1);
}

void ScreenTest::backKey() {
  auto* input = engine::Director::getInstance()->getEventDispatcher();
  input->dispatchKeyPressed(engine::KeyCode::BACK);
  input->dispatchKeyReleased(engine::KeyCode::BACK);
  frames(1);
}

bool ScreenTest::picture(engine::Image& out) {
  auto* director = engine::Director::getInstance();
  engine::SdlRenderer& renderer = offscreen();
  director->drawFrame(renderer);
  const bool ok = renderer.readPixels(out);
  EXPECT_TRUE(ok) << "cannot read the drawn picture";
  return ok;
}

bool ScreenTest::screenshot(const std::string& file) {
  engine::Image drawn;
  // If drawing fails, nothing is encoded or written, and both picture() and this method report a
  // failure.
  const auto png = picture(drawn) ? drawn.encodePng() : std::nullopt;
  const bool ok = png && engine::FileUtils::getInstance().writeFileAtomic(file, *png);
  EXPECT_TRUE(ok) << "cannot write the screenshot " << file;
  return ok;
}

void ScreenTest::expectAmountFits(const engine::Node* amount, const engine::Node* caption, const engine::Rect& frame) {
  const engine::Rect box = amount->getBoundingBox();
  EXPECT_GE(box.getMinX(), caption->getBoundingBox().getMaxX() + WindowFrame::AMOUNT_GAP - 0.01f);
  EXPECT_LE(box.getMaxX(), frame.getMaxX());
  EXPECT_GE(box.getMinY(), frame.getMinY());
  EXPECT_LE(box.getMaxY(), frame.getMaxY());
  EXPECT_EQ(amount->getScaleX(), amount->getScaleY());
  EXPECT_LE(amount->getScaleX(), 1.0f);
}

void ScreenTest::loadSave(const std::string& name) {
  std::error_code ec;
  // The fixture is the whole save: no backup copy of an earlier case lends it the keys it lacks.
  fs::remove(DataManager::getBackupPath(), ec);
  fs::copy_file(fs::path(LOAN_OFFICE_FIXTURES) / "saves" / name, DataManager::getSavePath(),
                fs::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec) << "cannot copy the save fixture " << name << ": " << ec.message();
  dm().load();
}

bool ScreenTest::logged(const std::string& line) const {
  return std::find(log_.begin(), log_.end(), line) != log_.end();
}

bool ScreenTest::loggedContaining(const std::string& part) const {
  // Matches within a line, where logged() needs the whole line to be equal.
  return std::any_of(log_.begin(), log_.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

}  // namespace screen_test

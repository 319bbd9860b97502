// Scripted headless play as the screens' acceptance runs use it: input lost in the background.
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// A scene that hears every touch and key, and records them.
class ListeningApp : public Application {
 public:
  std::vector<std::string> input;
  // Starts as NONE, so the HEADLESS the test expects can only have been read during the launch.
  PlatformKind platform = PlatformKind::NONE;

  AppIdentity identity() const override { return {"listening", "engine-listening-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    Director* director = Director::getInstance();
    platform = director->getPlatform();
    Scene* scene = Scene::create();
    auto* touches = EventListenerTouchOneByOne::create();
    // Claims a touch wherever it lands, so a touch missing from input was never delivered rather
    // than refused here.
    touches->onTouchBegan = [this](Touch* t, Event*) {
      input.push_back("touch " + std::to_string(static_cast<int>(t->getLocation().x)));
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode, Event*) { input.push_back("key"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {
    input.push_back("background");
    // The hooks stop and restart the animation as a real application does, so the script's later
    // steps have to go on while the director stands still.
    Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    input.push_back("foreground");
    Director::getInstance()->startAnimation();
  }
};

class ScriptedPlayTest : public ::testing::Test {
 protected:
  std::string dir = FileUtils::getInstance().getWritablePath();

  // Writes the script, runs it from a fixed clock and gives the exit code. Without --seconds in
  // extra, the run ends when the script does.
  int play(Application& app, const std::string& script, std::vector<std::string> extra = {}) {
    const std::string path = dir + "script.txt";
    std::ofstream(path) << script;
    std::vector<std::string> args = {"scripted", "--headless", "--now", "1000000", "--play", path};
    args.insert(args.end(), extra.begin(), extra.end());
    // Pointers are taken only once extra has been added, since growing args could move its
    // strings.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = runApplication(app, static_cast<int>(args.size()), argv.data());
    // Puts the process-wide path back in case the run moved it; the next fixture takes its dir
    // from it.
    FileUtils::getInstance().setWritablePath(dir);
    return rc;
  }
};

TEST_F(ScriptedPlayTest, TouchesAndKeysAreNotDeliveredInTheBackground) {
  ListeningApp app;
  // The tap at 20, the drag from 30 and the back key all fall between "background" and
  // "foreground".
  EXPECT_EQ(play(app, "tap 10 10\nbackground\ntap 20 20\ndrag 30 30 40 40 0.1\nkey back\nforeground\ntap 50 50\n"), 0);
  EXPECT_EQ(app.platform, PlatformKind::HEADLESS);
  // Input sent while away is dropped, not kept for the return: after "foreground" comes only the
  // touch at 50. The last "background" is the end of the run.
  EXPECT_EQ(app.input, (std::vector<std::string>{"touch 10", "background", "foreground", "touch 50", "background"}));
}

}  // namespace
}  // namespace engine

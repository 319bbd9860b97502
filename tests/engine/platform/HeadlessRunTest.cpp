// Whole headless runs of a tiny application through runApplication: launch, frames, scripted
// input reaching listeners, lifecycle hooks in order, the clock, screenshots and exit codes.
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Records what the platform does to it. Its scene: a red square at (100, 100) and, in layer 10,
// a 100 x 50 node "Button" at (300, 600) that claims touches.
class TinyApp : public Application {
 public:
  // Returned by the launch only after the scene is built and running, so a refused launch still
  // leaves its "launch" hook recorded.
  bool launchResult = true;
  std::vector<std::string> hooks;
  std::vector<std::int64_t> hookTimes;
  std::vector<std::string> input;
  std::string writablePath;
  int updates = 0;

  AppIdentity identity() const override { return {"tiny", "engine-tiny-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    record("launch");
    // Read during the launch, which shows that the folder given with --data-dir is already in
    // force when the application starts.
    writablePath = FileUtils::getInstance().getWritablePath();
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    ColorLayer* red = ColorLayer::create(Color4B(255, 0, 0, 255), 200, 200);
    red->setPosition(100, 100);
    scene->addChild(red);
    Node* layer = Node::create();
    // The layer's offset adds to the button's own position: in world points the button covers x
    // 320 to 420 and y 630 to 680, so its centre is (370, 655).
    layer->setPosition(20, 30);
    // The 10 here and the name "Button" below are what the script's path 10/Button looks up;
    // change them together.
    scene->addChild(layer, 10, 10);
    Node* button = Node::create();
    button->setContentSize(Size(100, 50));
    button->setPosition(300, 600);
    layer->addChild(button, 0, "Button");

    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this, button](Touch* t, Event*) {
      // Refusing a touch outside the button means its moves and its end are not delivered either,
      // so "tap 5 5" leaves no entry in input.
      if (!button->containsWorldPoint(t->getLocation())) return false;
      input.push_back("began " + where(t));
      return true;
    };
    touches->onTouchMoved = [this](Touch* t, Event*) { input.push_back("moved " + where(t)); };
    touches->onTouchEnded = [this](Touch* t, Event*) { input.push_back("ended " + where(t)); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, button);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode k, Event*) { input.push_back(k == KeyCode::BACK ? "back" : "key"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

    // An interval of 0 runs this on every frame the scene is updated, which makes updates a count
    // of the frames that reached the scene.
    scene->schedule([this](float) { ++updates; }, 0, "count");
    director->runWithScene(scene);
    return launchResult;
  }
  void applicationDidEnterBackground() override { record("background"); }
  void applicationWillEnterForeground() override { record("foreground"); }

 private:
  // Fills both vectors in step, so hookTimes[i] is the time of hooks[i].
  void record(const char* hook) {
    hooks.push_back(hook);
    // The clock gives whole seconds: 38 frames after the start is 0.63 s, so the first background
    // hook still reads 1000000.
    hookTimes.push_back(Clock::current().now());
  }
  static std::string where(const Touch* t) {
    // The cast drops the fraction. A drag from x 330 to 400 in three frames passes 353.33 and
    // 376.67, recorded as 353 and 376.
    return std::to_string(static_cast<int>(t->getLocation().x)) + "," +
           std::to_string(static_cast<int>(t->getLocation().y));
  }
};

// Runs the application in this process. What a run changes in the singletons outlasts it, so a
// test that moves the writable path or the defaults has to put them back.
class HeadlessRunTest : public ::testing::Test {
 protected:
  // Taken when the fixture is built, before a run can move the writable path, so scripts and
  // pictures keep one known folder throughout a test.
  std::string dir = FileUtils::getInstance().getWritablePath();

  std::string writeScript(const std::string& name, const std::string& text) {
    const std::string path = dir + name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // run opens the file. An existing file of that name is overwritten.
    std::ofstream(path) << text;
    return path;
  }
  // Takes the arguments by value because the pointers handed on are into these strings, which must
  // stay alive and writable during the run.
  int run(TinyApp& app, std::vector<std::string> args) {
    // The program name goes in before any pointer is taken; inserting later would move the strings
    // and leave argv dangling.
    args.insert(args.begin(), "tiny");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // argv ends in a null pointer as it does for main, while the count passed below leaves it out.
    argv.push_back(nullptr);
    return runApplication(app, static_cast<int>(args.size()), argv.data());
  }
};

TEST_F(HeadlessRunTest, ScriptedRunReachesListenersHooksClockAndScreenshots) {
  const std::string script = writeScript("run.txt",
                                         "wait 0.5\n"
                                         "tap-node 10/Button   # centre (370, 655)\n"
                                         "drag 330 640 400 640 0.05\n"
                                         "key back\n"
                                         "background\n"
                                         "clock +600\n"
                                         "wait 1\n"
                                         "foreground\n"
                                         "screenshot " + dir + "middle.png\n"
                                         "tap 5 5\n");
  TinyApp app;
  // The script is over well before 3 s; with --seconds given the run goes on to its 180th frame,
  // and the final picture is taken then.
  const int rc = run(app, {"--headless", "--now", "1000000", "--seconds", "3", "--play", script, "--screenshot",
                           dir + "final.png", "--data-dir", dir + "save"});
  // The run moved the process-wide path to the save folder. It goes back at once, ahead of the
  // checks, because the next fixture reads its dir from there.
  FileUtils::getInstance().setWritablePath(dir);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(app.writablePath, dir + "save/");

  // The script sends the application away once; the second "background" comes from the run itself
  // when its time is up.
  EXPECT_EQ(app.hooks, (std::vector<std::string>{"launch", "background", "foreground", "background"}));
  // 30 + 2 + 5 + 1 frames before going away, 60 frames away, 3 s in all, the clock jump on top.
  EXPECT_EQ(app.hookTimes, (std::vector<std::int64_t>{1000000, 1000000, 1000601, 1000603}));
  // The 60 frames spent away pass on the clock but do not update the scene, so 120 of the 180 are
  // counted.
  EXPECT_EQ(app.updates, 180 - 60);
  EXPECT_EQ(app.input, (std::vector<std::string>{"began 370,655", "ended 370,655", "began 330,640", "moved 353,640",
                                                 "moved 376,640", "moved 400,640", "ended 400,640", "back"}));

  for (const char* name : {"middle.png", "final.png"}) {
    const auto shot = Image::loadFile(dir + name);
    ASSERT_TRUE(shot) << name;
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 1136);
    // Image rows count from the top and design points from the bottom, so the height 150 is row
    // 986. The square spans 100 to 300 both ways: x 150 is in it, x 400 beside it.
    const std::uint8_t* inside = shot->pixel(150, 1136 - 150);
    EXPECT_EQ((std::vector<int>{inside[0], inside[1], inside[2]}), (std::vector<int>{255, 0, 0})) << name;
    const std::uint8_t* outside = shot->pixel(400, 1136 - 150);
    EXPECT_EQ((std::vector<int>{outside[0], outside[1], outside[2]}), (std::vector<int>{0, 0, 0})) << name;
  }
}

TEST_F(HeadlessRunTest, ExitCodesForBadStartsAndFailedScripts) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* script;  // written to a file and passed with --play when set
    bool launchResult;
    int exitCode;
    // Whether the launch hook ran at all, which separates a start turned down beforehand from a
    // run that failed later.
    bool launched;
  };
  // Bad options and scripts that cannot be read or parsed give 2 before the launch. Failures past
  // that point give 1: an output file that cannot be opened, still before the launch, a refused
  // launch, or a script step that fails while running.
  const Case cases[] = {
      {"unknown option", {"--headless", "--fast"}, nullptr, true, 2, false},
      {"bad number", {"--headless", "--seconds", "two"}, nullptr, true, 2, false},
      {"syntax error stops before launch", {"--headless"}, "wait 1\nfly away\n", true, 2, false},
      {"missing script", {"--headless", "--play", "/nonexistent/run.txt"}, nullptr, true, 2, false},
      {"node not found", {"--headless"}, "wait 0.1\ntap-node 10/Nothing\n", true, 1, true},
      {"launch refused", {"--headless", "--seconds", "1"}, nullptr, false, 1, true},
      {"script then end", {"--headless"}, "wait 0.1\nquit\nwait 100\n", true, 0, true},
      {"endless wait capped by --seconds", {"--headless", "--seconds", "0.5"}, "wait 1e300\n", true, 0, true},
      {"sound log on the desktop", {"--sound-log", "sounds.txt"}, nullptr, true, 2, false},
      {"sound log that cannot be written", {"--headless", "--sound-log", "/nonexistent/s.txt"}, nullptr, true, 1, false},
      {"frame stats that cannot be written", {"--headless", "--frame-stats", "/nonexistent/f.txt"}, nullptr, true, 1, false},
  };
  for (const auto& c : cases) {
    TinyApp app;
    app.launchResult = c.launchResult;
    auto args = c.args;
    if (c.script) {
      args.push_back("--play");
      args.push_back(writeScript("case.txt", c.script));
    }
    EXPECT_EQ(run(app, args), c.exitCode) << c.what;
    // The check for empty comes first, since a start turned down early leaves no hooks to index.
    EXPECT_EQ(!app.hooks.empty() && app.hooks[0] == "launch", c.launched) << c.what;
  }
}

TEST_F(HeadlessRunTest, FrameStatsAreWrittenOneLineASecondOfDrawnFrames) {
  TinyApp app;
  ASSERT_EQ(run(app, {"--headless", "--seconds", "2.5", "--frame-stats", dir + "frames.txt"}), 0);
  std::ifstream in(dir + "frames.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The line for the first frame, then one for each second begun: 2.5 s gives two full seconds and
  // a half one.
  ASSERT_EQ(lines.size(), 4u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(lines[0].rfind("first frame: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" ms of CPU"), std::string::npos) << lines[0];
  // Every frame is drawn: the red square is one call a frame, from no texture, 200 x 200 pixels
  // drawn with blending; the last second is half a one. What is resident and the processor time depend on the machine and on what
  // else the process holds.
  const char* const expected[] = {
      "second 1: frames 60, draw calls 1 (most 1), texture switches 0 (most 0), triangles 2, culled 0, textures 0 (0.0 MiB) of ",
      "second 2: frames 60, draw calls 1 (most 1), texture switches 0 (most 0), triangles 2, culled 0, textures 0 (0.0 MiB) of ",
      "second 3: frames 30, draw calls 1 (most 1), texture switches 0 (most 0), triangles 2, culled 0, textures 0 (0.0 MiB) of "};
  for (int k = 0; k < 3; ++k) {
    // Skips the first-frame line, so that expected[0] meets "second 1".
    const std::string& line = lines[static_cast<std::size_t>(k) + 1];
    EXPECT_EQ(line.rfind(expected[k], 0), 0u) << line;
    EXPECT_NE(line.find(" MiB resident, work "), std::string::npos) << line;
    EXPECT_NE(line.find(" ms), filled 0.04 Mpx (0.04 blended)"), std::string::npos) << line;
  }
}

TEST_F(HeadlessRunTest, DirectorEndStopsTheRunWithoutTheBackgroundHook) {
  // The application ends itself after ten frames; the picture is still written.
  class EndingApp : public TinyApp {
    bool applicationDidFinishLaunching() override {
      // The base launch has to come first: it makes the scene that getRunningScene returns on the
      // next line.
      TinyApp::applicationDidFinishLaunching();
      // The delay falls midway between two frames: 9 frames are 0.150 s, 9.5 are 0.158 s and 10
      // are 0.167 s. It therefore fires on the tenth frame whatever the rounding of the steps.
      Director::getInstance()->getRunningScene()->scheduleOnce([](float) { Director::getInstance()->end(); },
                                                               9.5f / 60, "end");
      return true;
    }
  } app;
  EXPECT_EQ(run(app, {"--headless", "--seconds", "5", "--screenshot", dir + "ended.png"}), 0);
  // Ten frames instead of the 300 that --seconds 5 would allow.
  EXPECT_EQ(app.updates, 10);
  EXPECT_EQ(app.hooks, std::vector<std::string>{"launch"});
  const auto shot = Image::loadFile(dir + "ended.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->pixel(150, 1136 - 150)[0], 255);
}

// The design size and the labels' font are the application's: the run lays the screens out, and
// pictures them, in the design area its identity names, and its labels take its font; an
// identity that names neither keeps the defaults given before.
TEST_F(HeadlessRunTest, TheDesignSizeAndTheFontComeFromTheApplication) {
  class SizedApp : public TinyApp {
   public:
    // Set by the test before the run, as identity() is asked for by the run itself.
    AppIdentity given;
    Size designAtLaunch;
    std::string fontAtLaunch;
    AppIdentity identity() const override { return given; }
    bool applicationDidFinishLaunching() override {
      designAtLaunch = Director::getInstance()->getDesignResolutionSize();
      // A fresh TextStyle takes the default font in force, so this shows what a label made during
      // the launch would get.
      fontAtLaunch = TextStyle().fontFile;
      return TinyApp::applicationDidFinishLaunching();
    }
  };
  Director* director = Director::getInstance();
  // Kept for the end of the test: the default size and font belong to the process and would carry
  // into later tests.
  const Size defaultBefore = director->getDefaultDesignSize();
  const std::string fontBefore = TextStyle::defaultFontFile();
  const struct {
    const char* what;
    Size design;
    const char* font;
    Size defaultDesign;  // given before the run (0 x 0: none)
    Size picture;  // also the design size at the launch
    const char* fontAtLaunch;
  } cases[] = {
      {"its own size and font", Size(360, 640), "fonts/other.ttf", defaultBefore, Size(360, 640), "fonts/other.ttf"},
      {"none: the defaults given before (this size, the font of the run above)", Size(), "", Size(480, 800),
       Size(480, 800), "fonts/other.ttf"},
  };
  // The order matters: the second case names no font and expects the one the first run left as the
  // default.
  for (const auto& c : cases) {
    SizedApp app;
    app.given = {.title = "sized", .dataFolderName = "engine-sized-test", .designSize = c.design, .defaultFont = c.font};
    if (c.defaultDesign.width > 0) director->setDefaultDesignSize(c.defaultDesign);
    EXPECT_EQ(run(app, {"--headless", "--seconds", "0.1", "--screenshot", dir + "sized.png"}), 0) << c.what;
    EXPECT_EQ(app.designAtLaunch, c.picture) << c.what;
    EXPECT_EQ(app.fontAtLaunch, c.fontAtLaunch) << c.what;
    const auto shot = Image::loadFile(dir + "sized.png");
    ASSERT_TRUE(shot) << c.what;
    // The picture has one pixel for each design point, so its size shows the design size used.
    EXPECT_EQ(Size(static_cast<float>(shot->width), static_cast<float>(shot->height)), c.picture) << c.what;
  }
  director->setDefaultDesignSize(defaultBefore);
  TextStyle::setDefaultFontFile(fontBefore);
}

}  // namespace
}  // namespace engine

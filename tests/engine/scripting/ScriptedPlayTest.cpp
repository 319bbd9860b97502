// Scripted headless play as the screens' acceptance runs use it: seeded runs that repeat frame
// for frame, expect and expect-not, repeat, the node tree as JSON, the sound log, the clipboard
// and input lost in the background.
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventListenerWheel.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/runtime/Director.h"
#include "engine/scripting/InputScript.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>
#include <picojson.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// A scene that hears every touch and key, and records them.
class ListeningApp : public Application {
 public:
  // Listeners and the background and foreground callbacks write to this one list, so a test can
  // compare the order of both kinds of event at once.
  std::vector<std::string> input;
  // Filled in at launch. It starts as NONE, so a run that never launched the app cannot pass for a
  // headless one.
  PlatformKind platform = PlatformKind::NONE;

  AppIdentity identity() const override { return {"listening", "engine-listening-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    Director* director = Director::getInstance();
    platform = director->getPlatform();
    Scene* scene = Scene::create();
    auto* touches = EventListenerTouchOneByOne::create();
    // Only the start of a touch is recorded, with x cut to a whole number, so a drag that got
    // through would add a single entry.
    touches->onTouchBegan = [this](Touch* t, Event*) {
      input.push_back("touch " + std::to_string(static_cast<int>(t->getLocation().x)));
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene);
    auto* keys = EventListenerKeyboard::create();
    // Recorded on release, so one key press gives one entry.
    keys->onKeyReleased = [this](KeyCode, Event*) { input.push_back("key"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    auto* wheel = EventListenerWheel::create();
    wheel->onScroll = [this](const Vec2& at, float notches) {
      // to_string writes -1.5 as "-1.500000", and the first four characters give "-1.5". A
      // positive value keeps two decimals, as in "1.00".
      input.push_back("wheel " + std::to_string(static_cast<int>(at.y)) + " " + std::to_string(notches).substr(0, 4));
      return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, scene);
    director->runWithScene(scene);
    return true;
  }
  // The entry is written before the animation stops, so it marks the point from which no input
  // should follow until "foreground".
  void applicationDidEnterBackground() override {
    input.push_back("background");
    Director::getInstance()->stopAnimation();
  }
  void applicationWillEnterForeground() override {
    input.push_back("foreground");
    Director::getInstance()->startAnimation();
  }
};

// A door to knock on 30 times: random squares behind it, the count above it, music at launch,
// a knock sound on every tap, a picture that is missing and a node that is hidden.
class DoorApp : public Application {
 public:
  // Counts over the life of the object, not of a run, so the tests make a new app for each run.
  int knocks = 0;
  // The expected value is 0. Starting at 99 makes the check fail if no knock happened or if the
  // engine was of another type, since the value then stays untouched.
  std::size_t keptCalls = 99;  // what the run's audio engine holds, read at each knock

  AppIdentity identity() const override { return {"door", "engine-door-test", "", ""}; }
  // The door picture must be in the cache before the sprite that names it is made. Music and
  // volume are set here at launch, which is why the sound log has them at frame 0, in this order.
  bool applicationDidFinishLaunching() override {
    Image red(100, 60);
    for (int y = 0; y < red.height; ++y)
      for (int x = 0; x < red.width; ++x) {
        std::uint8_t* p = red.pixel(x, y);
        p[0] = 220, p[1] = 40, p[2] = 40, p[3] = 255;
      }
    // Stored under the full path that "door.png" resolves to, so that the sprite made below by the
    // short name can show it without a file on disk.
    TextureCache::getInstance().addImage(red, FileUtils::getInstance().fullPathForFilename("door.png"));
    AudioEngine::getInstance().playBackgroundMusic("bgm/main.mp3", true);
    AudioEngine::getInstance().setEffectsVolume(0.3f);

    Scene* scene = Scene::create();
    auto& random = Random::instance();
    // Each square takes three random numbers: one for its shade and two for its place. Different
    // seeds thus give visibly different pictures, while x stays within 0 to 579 and y within 0 to
    // 1075.
    for (int i = 0; i < 12; ++i) {
      const auto shade = static_cast<std::uint8_t>(random.next48() % 256);
      ColorLayer* square = ColorLayer::create(Color4B(shade, 255 - shade, 128, 255), 60, 60);
      square->setPosition(static_cast<float>(random.next32() % 580), static_cast<float>(random.next32() % 1076));
      scene->addChild(square);
    }
    Label* count = Label::create("knocks 0", 30);
    count->setPosition(320, 700);
    scene->addChild(count, 5, "Count");
    // The callback holds a plain pointer to the label, which stays valid because the scene owns
    // the label as its child. The item has no second picture.
    auto* door = MenuItemSprite::create(Sprite::create("door.png"), nullptr, [this, count](Ref*) {
      count->setString("knocks " + std::to_string(++knocks));
      AudioEngine::getInstance().playEffect("se/door_tap.mp3");
      // Read during the run, through the engine in use at that moment. For an engine of another
      // type the cast gives null and the count is left alone.
      if (auto* silent = dynamic_cast<SilentAudioEngine*>(&AudioEngine::getInstance())) keptCalls = silent->calls().size();
    });
    door->setName("Door");
    door->setPosition(320, 500);
    // The first 5 is the drawing order and the second the tag. Scripts reach the menu by the tag,
    // as in "5/frame=door.png".
    scene->addChild(Menu::create(door), 5, 5);
    // The sprite stays in the tree although its picture cannot be found, and the tree dump marks
    // it as missing.
    scene->addChild(Sprite::create("gone.png"), 6, "Missing");
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden, 6, "Hidden");
    Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

// Two buttons on the clipboard: Copy writes a text, Paste reads it into a label.
class ClipboardApp : public Application {
 public:
  // Becomes true once an answer arrives before readText has returned, and then stays true.
  bool answeredAtOnce = false;

  AppIdentity identity() const override { return {"clipboard", "engine-clipboard-test", "", ""}; }
  bool applicationDidFinishLaunching() override {
    Scene* scene = Scene::create();
    Label* shown = Label::create("nothing read", 30);
    shown->setPosition(320, 700);
    scene->addChild(shown, 5, "Shown");
    auto button = [](const char* name, float y, MenuItem::Callback callback) {
      auto* item = MenuItemLabel::create(Label::create(name, 40), std::move(callback));
      item->setName(name);
      item->setPosition(320, y);
      return item;
    };
    auto* copy = button("Copy", 500, [](Ref*) { Clipboard::current().writeText("copied by the app", nullptr); });
    auto* paste = button("Paste", 400, [this, shown](Ref*) {
      // The flag is set only around the call to readText. An answer that sees it still set was
      // delivered from inside that call and not in a later step.
      asking_ = true;
      Clipboard::current().readText([this, shown](const Clipboard::Answer& a) {
        answeredAtOnce = answeredAtOnce || asking_;
        // Any status other than Done shows as "read nothing". The scripts expect this text both at
        // the start of a run and after the clipboard was emptied.
        shown->setString(a.status == Clipboard::Status::Done ? "read " + a.text : "read nothing");
      });
      asking_ = false;
    });
    scene->addChild(Menu::create(copy, paste), 5, 5);
    Director::getInstance()->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  bool asking_ = false;
};

// Runs a whole application per script, through the same entry point and arguments as a command
// line. Tests judge a run by its exit code, the lines in log, the files it wrote and the app
// object, which outlives the run.
class ScriptedPlayTest : public ::testing::Test {
 protected:
  // Taken once, before any run, so that every file of a test lands in the same folder and play()
  // has a value to restore.
  std::string dir = FileUtils::getInstance().getWritablePath();

  // Returns the exit code: 0 when the script went through, 1 when a check failed. Lines are
  // appended to log, so a test that plays more than once clears it in between if it looks for
  // lines of one run.
  int play(Application& app, const std::string& script, std::vector<std::string> extra = {}) {
    const std::string path = dir + "script.txt";
    // The temporary stream closes at the end of this statement, so the script is fully on disk
    // before the run opens it.
    std::ofstream(path) << script;
    // The clock is set to a fixed value, which keeps the time of day out of what a run shows.
    std::vector<std::string> args = {"scripted", "--headless", "--now", "1000000", "--play", path};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, so args must be complete by now; adding to it
    // later could move the strings. The null at the end follows the convention for argv and is not
    // counted in the size passed on.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The sink captures this fixture and is removed right after the run, so log holds only lines
    // written while the app was running.
    const int sink = Log::addSink([this](const std::string& line) { log.push_back(line); });
    const int rc = runApplication(app, static_cast<int>(args.size()), argv.data());
    Log::removeSink(sink);
    // Puts the folder back in case the run changed it, so the next run starts from the same place.
    FileUtils::getInstance().setWritablePath(dir);
    return rc;
  }
  // Read as binary so that pictures can be compared byte for byte. A file that cannot be opened
  // gives an empty string, not an error.
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // A line break at the very end adds no empty last line, so the number of entries equals the
  // number of lines written.
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Compares whole lines, so the wording of a message is part of what the tests fix.
  bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  std::vector<std::string> log;
};

// The node of that name in a tree written by "nodes", or null.
const picojson::object* findNamed(const picojson::value& node, const std::string& name) {
  // Searches depth first, a node before its children, and returns the first match. Every node must
  // carry a "name", or at() throws. The result points into the tree passed in and is valid only as
  // long as that tree is.
  const auto& object = node.get<picojson::object>();
  if (object.at("name").get<std::string>() == name) return &object;
  // Nodes may lack the "children" key, so it is looked up with find and not with at().
  if (auto children = object.find("children"); children != object.end())
    for (const auto& child : children->second.get<picojson::array>())
      if (auto* found = findNamed(child, name)) return found;
  return nullptr;
}

TEST_F(ScriptedPlayTest, TheSameSeedGivesTheSamePicturesAndAnotherSeedOthers) {
  std::vector<std::string> shots;
  for (const char* seed : {"7", "7", "8"}) {
    DoorApp app;
    // The number of pictures so far goes into the name, giving seed0 to seed2, so the second run
    // with seed 7 does not overwrite the first.
    const std::string shot = dir + "seed" + std::to_string(shots.size()) + ".png";
    ASSERT_EQ(play(app, "wait 0.2\ntap-node **/Door\n", {"--seed", seed, "--screenshot", shot}), 0);
    shots.push_back(contents(shot));
    // Without this, two pictures that were never written would both read as empty and compare
    // equal.
    ASSERT_GT(shots.back().size(), 1000u);
  }
  EXPECT_EQ(shots[0], shots[1]) << "byte for byte";
  EXPECT_NE(shots[0], shots[2]);
}

TEST_F(ScriptedPlayTest, ExpectRepeatNodesAndTheSoundLogCheckWhatAScriptDid) {
  DoorApp app;
  const std::string tree = dir + "tree.json", sounds = dir + "sounds.txt";
  const std::string script =
      "expect **/frame=door.png\n"
      "expect-not **/Hidden       # hidden nodes are not shown\n"
      "repeat 30 tap-node **/Door\n"
      "expect text=knocks 30\n"
      "expect 5/frame=door.png   # the item, not the picture inside it\n"
      "nodes " + tree + "\n";
  ASSERT_EQ(play(app, script, {"--seed", "1", "--sound-log", sounds}), 0);
  EXPECT_EQ(app.knocks, 30);
  EXPECT_EQ(app.keptCalls, 0u) << "the run's sounds go to the log, not into a list that grows all day";

  const auto heard = lines(contents(sounds));
  // One line for the music, one for the volume and one for each of the 30 knocks.
  ASSERT_EQ(heard.size(), 32u);
  EXPECT_EQ(heard[0], "frame 0: music bgm/main.mp3 loop");
  EXPECT_EQ(heard[1], "frame 0: effects volume 0.3");
  EXPECT_EQ(heard[2], "frame 1: effect se/door_tap.mp3") << "the item fires as the finger lifts, after one frame";
  // Each tap takes two frames, so knock n sounds at frame 2n - 1: the first at 1, the thirtieth at
  // 59.
  EXPECT_EQ(heard[31], "frame 59: effect se/door_tap.mp3");

  picojson::value root;
  // The parser returns its error text, so an empty string means success.
  ASSERT_EQ(picojson::parse(root, contents(tree)), "");
  EXPECT_EQ(root.get("class").get<std::string>(), "Scene");
  const auto* door = findNamed(root, "Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->at("class").get<std::string>(), "MenuItemSprite");
  EXPECT_EQ(door->at("frame").get<std::string>(), "door.png");
  EXPECT_TRUE(door->at("enabled").get<bool>());
  EXPECT_TRUE(door->at("visible").get<bool>());
  const auto& box = door->at("box").get<picojson::array>();
  // Left, bottom, width and height: a 100 x 60 door centred at (320, 500) starts at (320 - 50, 500
  // - 30).
  EXPECT_EQ((std::vector<double>{box[0].get<double>(), box[1].get<double>(), box[2].get<double>(), box[3].get<double>()}),
            (std::vector<double>{270, 470, 100, 60}));
  EXPECT_EQ(findNamed(root, "Count")->at("text").get<std::string>(), "knocks 30");
  EXPECT_EQ(findNamed(root, "Count")->at("z").get<double>(), 5);
  EXPECT_TRUE(findNamed(root, "Missing")->at("missing").get<bool>());
  EXPECT_EQ(findNamed(root, "Missing")->at("frame").get<std::string>(), "gone.png");
  EXPECT_FALSE(findNamed(root, "Hidden")->at("visible").get<bool>());
  // A plain node shows no picture, so the key is left out entirely and not written as an empty
  // text.
  EXPECT_EQ(findNamed(root, "Hidden")->count("frame"), 0u);
}

TEST_F(ScriptedPlayTest, TheScriptsSetAndCheckTheClipboardOfTheRun) {
  ClipboardApp app;
  // The two spaces in the clipboard text must survive the parser. The check for "copied by" needs
  // only a part of "copied by the app", and "clipboard" without a text empties it.
  EXPECT_EQ(play(app, "tap-node **/Paste\n"
                      "expect text=read nothing          # a run starts with an empty clipboard\n"
                      "clipboard LO1-abc  def\n"
                      "tap-node **/Paste\n"
                      "expect text=read LO1-abc  def\n"
                      "tap-node **/Copy\n"
                      "expect-clipboard copied by\n"
                      "clipboard\n"
                      "tap-node **/Paste\n"
                      "expect text=read nothing\n"),
            0);
  EXPECT_FALSE(app.answeredAtOnce) << "an answer comes in a later step, as the browser's does";
  // The first run's lines are dropped, so the message below can only come from the second run.
  log.clear();
  EXPECT_EQ(play(app, "clipboard LO1-abc\nexpect-clipboard LO2-\n"), 1);
  EXPECT_TRUE(logged("script line 2: expect-clipboard LO2-: the clipboard holds \"LO1-abc\""));
}

TEST_F(ScriptedPlayTest, AFailedCheckStopsTheRunAtItsLine) {
  struct Case {
    const char* script;
    const char* line;
  };
  // The line number in each message counts blank lines, as the third case shows. In the first two
  // scripts a tap on the door follows the failing line, so a run that carried on would raise the
  // knock count.
  const std::vector<Case> cases = {
      {"wait 0.1\nexpect **/Nothing\ntap-node **/Door\n", "script line 2: expect **/Nothing: no such node is shown"},
      {"expect-not **/Door\ntap-node **/Door\n", "script line 1: expect-not **/Door: one is shown, centred at (320, 500)"},
      {"\n\ntap-node **/Hidden\n", "script line 3: tap-node **/Hidden: no such node is shown"},
      {"expect Hidden\n", "script line 1: expect Hidden: no such node is shown (there are hidden ones)"},
  };
  for (const auto& c : cases) {
    // A new app for each case, so its knock count starts at 0.
    DoorApp app;
    log.clear();
    EXPECT_EQ(play(app, c.script), 1) << c.script;
    EXPECT_TRUE(logged(c.line)) << c.script;
    EXPECT_EQ(app.knocks, 0) << "nothing after the failed line runs";
  }
}

TEST_F(ScriptedPlayTest, WithoutASoundLogFileTheSoundsGoToTheLog) {
  DoorApp app;
  ASSERT_EQ(play(app, "tap-node **/Door\n"), 0);
  // The same two events as in the file, but with "sound at" in front of the frame number to tell
  // them apart from other log lines.
  EXPECT_TRUE(logged("sound at frame 0: music bgm/main.mp3 loop"));
  EXPECT_TRUE(logged("sound at frame 1: effect se/door_tap.mp3"));
}

TEST(ScriptCommandsTest, RepeatExpectAndNodesAreCheckedBeforeTheRun) {
  const auto script = InputScript::parse(
      "repeat 30 tap-node **/Door\n"
      "repeat 3 repeat 2 wait 0.5\n"
      "expect **/text=#网址   # a hash inside a word is text\n"
      "expect-not 193\n"
      "nodes out/tree.json\n");
  ASSERT_TRUE(script);
  const auto& c = script->commands();
  ASSERT_EQ(c.size(), 5u);
  EXPECT_EQ(c[0].kind, InputScript::Kind::TapNode);
  EXPECT_EQ(c[0].repeat, 30);
  EXPECT_EQ(c[0].text, "**/Door");
  // Nested repeats are folded into one command with the product of the counts, 3 * 2 = 6.
  EXPECT_EQ(c[1].repeat, 6);
  EXPECT_EQ(c[1].seconds, 0.5);
  EXPECT_EQ(c[2].kind, InputScript::Kind::Expect);
  // A hash starts a comment only after a space, so the one right after "text=" is kept and the
  // later one cuts off the rest.
  EXPECT_EQ(c[2].text, "**/text=#网址");
  EXPECT_EQ(c[3].kind, InputScript::Kind::ExpectNot);
  EXPECT_EQ(c[4].kind, InputScript::Kind::Nodes);
  EXPECT_EQ(c[4].text, "out/tree.json");

  // The limit applies to the product of nested counts too: 1000 * 1000 is refused although each
  // count alone is below the 100001 refused above. Node paths are checked here as well, so a
  // malformed one like "1//2" fails before anything is played.
  for (const char* bad : {"repeat 0 tap 1 1", "repeat 100001 tap 1 1", "repeat 2.5 tap 1 1", "repeat 3",
                          "repeat 2 quit", "repeat 1000 repeat 1000 tap 1 1", "repeat 2 jump", "expect",
                          "expect-not 1//2", "expect frame=", "nodes", "expect-clipboard"}) {
    InputScript::Error error;
    EXPECT_FALSE(InputScript::parse(std::string("wait 1\n") + bad, &error)) << bad;
    EXPECT_EQ(error.line, 2) << bad;
  }
}

TEST_F(ScriptedPlayTest, TouchesAndKeysAreNotDeliveredInTheBackground) {
  ListeningApp app;
  EXPECT_EQ(play(app, "tap 10 10\nwheel 5 500 -1.5\nbackground\ntap 20 20\ndrag 30 30 40 40 0.1\nkey back\n"
                      "wheel 5 600 1\nforeground\ntap 50 50\n"),
            0);
  EXPECT_EQ(app.platform, PlatformKind::HEADLESS);
  // Nothing stands between "background" and "foreground": the tap, drag, key and wheel played
  // there are lost, not delivered late. The last "background" has no command in the script; it
  // comes from the end of the run.
  EXPECT_EQ(app.input,
            (std::vector<std::string>{"touch 10", "wheel 500 -1.5", "background", "foreground", "touch 50", "background"}));
}

}  // namespace
}  // namespace engine

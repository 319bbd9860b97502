// The story player on a plain scene through the real engine: episode files and their reader,
// line by line with balloons and speakers on their sides, taps and the skip button, the end of
// an episode and the tutorial, and what a broken episode file does.
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/runtime/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureContainer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"
#include "scenes/record/ScenarioLayer.h"
#include "tests/support/ScreenTest.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

class ScenarioLayerTest : public screen_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    auto& files = engine::FileUtils::getInstance();
    savedSearchPaths_ = files.getSearchPaths();
    stories_ = files.getWritablePath() + "stories/";
    files.addSearchPath(stories_, true);
  }
  void TearDown() override {
    engine::FileUtils::getInstance().setSearchPaths(savedSearchPaths_);
    ScreenTest::TearDown();
  }

  // Makes the fixture tests/fixtures/scenario/<fixture> the file of episode `index`.
  void useEpisode(int index, const std::string& fixture) {
    const fs::path target = fs::path(stories_) / ScenarioLayer::getScenarioFile(index);
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::path(LOAN_OFFICE_FIXTURES) / "scenario" / fixture, target, fs::copy_options::overwrite_existing);
  }

  // Opens a story the way every starter does, on a plain scene that also holds a button below
  // the player, so a test can tell whether a touch got through.
  // With `keyCleared`, the texture key is cleared once the button under the story is made (its
  // atlas may be decoded only then), so that the story must install the key itself.
  ScenarioLayer* open(int index, bool keyCleared = false) {
    auto* scene = engine::Scene::create();
    auto* under = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("collect_btn.png"),
                                                 engine::Sprite::createWithSpriteFrameName("collect_btn.png"),
                                                 [this](engine::Ref*) { ++pressedBelow; });
    under->setPosition(320, 900);
    scene->addChild(engine::Menu::create(under), 10);
    run(scene);
    if (keyCleared)
      for (int i = 0; i < 4; ++i) engine::TextureContainer::setKeyPart(i, 0);
    auto* story = ScenarioLayer::create();
    EXPECT_NE(story, nullptr);
    scene->addChild(story, 194, 194);
    story->setScenario(index);
    story->showScenario();
    return story;
  }

  // A tap that goes down and up between two frames, somewhere away from the skip button.
  void tapScreen() { tapAt(Vec2(320, 900)); }

  void setTutorialState(int state) {
    while (dm().getTutorialState() < state) dm().addTutorialState();
  }

  void shot(const std::string& name) {
    const char* dir = std::getenv("LOAN_OFFICE_SCREENSHOTS");
    screenshot((dir && *dir ? std::string(dir) + "/" : engine::FileUtils::getInstance().getWritablePath()) + name);
  }

  int pressedBelow = 0;

 private:
  std::vector<std::string> savedSearchPaths_;
  std::string stories_;
};

TEST_F(ScenarioLayerTest, EpisodesAreNumberedFromOneAndTheShippedOnesAreRead) {
  const struct {
    int index;
    const char* file;
  } cases[] = {{0, "scenario/scenario01.plist"}, {9, "scenario/scenario10.plist"}, {23, "scenario/scenario24.plist"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ScenarioLayer::getScenarioFile(c.index), c.file);
    const auto lines = ScenarioLayer::readScenario(c.file);
    ASSERT_FALSE(lines.empty());
    auto* story = ScenarioLayer::create();
    ASSERT_NE(story, nullptr);
    story->setScenario(c.index);
    EXPECT_TRUE(std::equal(lines.begin(), lines.end(), story->getPendingLines().begin(), story->getPendingLines().end()));
  }
}

TEST_F(ScenarioLayerTest, StrReplaceReplacesEveryOccurrenceOnce) {
  const struct {
    std::string text, from, to, expected;
  } cases[] = {
      {"甲\\n乙\\n丙", "\\n", "\n", "甲\n乙\n丙"},
      {"\\n\\n", "\\n", "\n", "\n\n"},
      {"ab", "a", "aa", "aab"},  // the inserted text is not searched again
      {"aaa", "aa", "b", "ba"},
      {"no break", "\\n", "\n", "no break"},
      {"", "\\n", "\n", ""},
      {"abc", "", "x", "abc"},  // nothing to look for: unchanged, and no endless loop
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    ScenarioLayer::strReplace(text, c.from, c.to);
    EXPECT_EQ(text, c.expected) << c.text << " / " << c.from;
  }
}

TEST_F(ScenarioLayerTest, TheReaderFillsMissingKeysAndSkipsWhatIsNotALine) {
  const auto lines = ScenarioLayer::readScenario(std::string(LOAN_OFFICE_FIXTURES) + "/scenario/odd-lines.plist");
  using Line = ScenarioLayer::ScenarioData;
  const std::vector<Line> expected = {
      {"", "", 0, "没有图的一句。"},
      {"no_such_balloon.png", "no_such_chara.png", 2, "图都不在。"},
      {"balloon_01.png", "t_mob_01.png", 0, ""},
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(loggedContaining("element 1 is not a line"));
}

TEST_F(ScenarioLayerTest, AFiveLineEpisodePlaysTapByTap) {
  useEpisode(4, "five-lines.plist");
  // The player installs the texture key itself before it loads its atlases.
  ScenarioLayer* story = open(4, true);
  EXPECT_EQ(engine::TextureContainer::key(), (engine::TextureContainer::Key{settings::TEXTURE_KEY[0], settings::TEXTURE_KEY[1],
                                                                           settings::TEXTURE_KEY[2], settings::TEXTURE_KEY[3]}));
  EXPECT_TRUE(logged("init data"));
  EXPECT_TRUE(engine::SpriteFrameCache::getInstance().hasSpriteFrame("t_chara10_02.png"));

  const auto lineCount = [&] {
    const std::size_t n = story->getBalloonSprites().size();
    EXPECT_EQ(story->getCharaSprites().size(), n);
    EXPECT_EQ(story->getWordLabels().size(), n);
    return n;
  };
  // Opening shows the first line at once.
  EXPECT_EQ(lineCount(), 1u);
  EXPECT_EQ(story->getPendingLines().size(), 4u);
  shot("story-line.png");

  tapScreen();
  tapScreen();
  EXPECT_EQ(lineCount(), 3u);
  engine::RefPtr<engine::Sprite> first(story->getBalloonSprites().front());
  step(0.3);
  // Newest at 450 above the visible bottom, the two before it 200 and 400 higher; the words
  // and speakers move with their balloons.
  const float bottom = engine::Director::getInstance()->getVisibleOrigin().y;
  const float heights[] = {850, 650, 450};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(story->getBalloonSprites()[i]->getPositionY() - bottom, heights[i]);
    EXPECT_FLOAT_EQ(story->getCharaSprites()[i]->getPositionY() - bottom, heights[i] - 10);
    EXPECT_FLOAT_EQ(story->getWordLabels()[i]->getPositionY() - bottom, heights[i] - 10);
  }
  shot("story-three-lines.png");

  // The fourth line pushes the first off.
  tapScreen();
  EXPECT_EQ(lineCount(), 3u);
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(story->getWordLabels().back()->getString(), "第四句。");
  tapScreen();
  EXPECT_EQ(story->getWordLabels().back()->getString(), "第五句。");
  EXPECT_TRUE(story->getPendingLines().empty());
  EXPECT_EQ(node("194"), story);

  // The fifth tap ends it; the player leaves with its atlases, and no tap went through.
  tapScreen();
  EXPECT_EQ(node("194"), nullptr);
  frames(1);
  EXPECT_TRUE(logged("scenario data clear"));
  EXPECT_FALSE(engine::SpriteFrameCache::getInstance().hasSpriteFrame("t_chara10_02.png"));
  EXPECT_TRUE(engine::SpriteFrameCache::getInstance().hasSpriteFrame("collect_btn.png"));
  EXPECT_EQ(pressedBelow, 0);
  tapScreen();
  EXPECT_EQ(pressedBelow, 1);
}

TEST_F(ScenarioLayerTest, LinesStandOnTheirSidesAndBreakWhereTheWordsSay) {
  useEpisode(4, "five-lines.plist");
  ScenarioLayer* story = open(4);
  tapScreen();
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  const auto balloons = story->getBalloonSprites();
  const auto charas = story->getCharaSprites();
  const auto words = story->getWordLabels();
  ASSERT_EQ(balloons.size(), 2u);

  // Line 1: balloon on the left edge, its speaker to its right, neither mirrored.
  EXPECT_FALSE(balloons[0]->isFlippedX());
  EXPECT_FALSE(charas[0]->isFlippedX());
  EXPECT_FLOAT_EQ(balloons[0]->getBoundingBox().getMinX(), visible.getMinX());
  EXPECT_FLOAT_EQ(charas[0]->getBoundingBox().getMinX(), balloons[0]->getBoundingBox().getMaxX());
  // Line 2: both mirrored, the balloon touching the right edge, the speaker to its left.
  EXPECT_TRUE(balloons[1]->isFlippedX());
  EXPECT_TRUE(charas[1]->isFlippedX());
  EXPECT_FLOAT_EQ(balloons[1]->getBoundingBox().getMaxX(), visible.getMaxX());
  EXPECT_FLOAT_EQ(charas[1]->getBoundingBox().getMaxX(), balloons[1]->getBoundingBox().getMinX());
  EXPECT_FLOAT_EQ(charas[1]->getPositionY(), balloons[1]->getPositionY() - 10);

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The words start 50 inside the balloon and stay inside it.
    const engine::Rect text = words[i]->getBoundingBox(), balloon = balloons[i]->getBoundingBox();
    EXPECT_FLOAT_EQ(text.getMinX(), balloon.getMinX() + 50);
    EXPECT_LE(text.getMaxX(), balloon.getMaxX());
    EXPECT_GE(text.getMinY(), balloon.getMinY());
    EXPECT_LE(text.getMaxY(), balloon.getMaxY());
  }
  // Backslash-n and a real line break both give two lines.
  EXPECT_EQ(words[0]->getString(), "第一句。\n第二行。");
  EXPECT_EQ(words[1]->getString(), "第二句，\n真的换行。");
  auto* oneLine = engine::Label::createWithTTF("第一句。", GAME_FONT, 24);
  for (auto* w : words) EXPECT_GT(w->getContentSize().height, 1.5f * oneLine->getContentSize().height);
  step(0.3);
  shot("story-mirrored-line.png");
}

TEST_F(ScenarioLayerTest, EndingAnEpisodeAdvancesARunningTutorialOnly) {
  // Skipped in its first line, with lines still queued.
  const struct {
    int state, after;
  } cases[] = {{0, 1}, {11, 12}, {14, 15}, {15, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    DataManager::resetForTests();
    setTutorialState(c.state);
    dm().setTutorialFlg(true);
    ScenarioLayer* story = open(0);
    ASSERT_FALSE(story->getPendingLines().empty());
    if (c.state == 0) shot("story-episode-0.png");
    tap("194/SkipMenu/SkipBtn");
    EXPECT_EQ(node("194"), nullptr);
    EXPECT_EQ(dm().getTutorialState(), c.after);
    EXPECT_EQ(dm().isTutorialMethod(), c.state == 15);
    EXPECT_TRUE(audio().effectsPlayed().empty()) << "the skip button is silent";
    if (c.state < 15) {
      // Saved at once: a restart stages the next step.
      DataManager::resetForTests();
      dm().load();
      EXPECT_EQ(dm().getTutorialState(), c.after);
    }
  }
}

TEST_F(ScenarioLayerTest, AnEpisodeWithoutLinesEndsAtOnce) {
  const char* const fixtures[] = {nullptr, "zero-bytes.plist", "no-lines.plist", "not-a-list.plist"};
  for (const char* fixture : fixtures) {
    SCOPED_TRACE(fixture ? fixture : "no file");
    DataManager::resetForTests();
    // Episode 24 does not exist; the others stand in for a damaged shipped file.
    const int index = fixture ? 6 : 24;
    if (fixture) useEpisode(index, fixture);
    const std::size_t logBefore = logLines().size();
    ScenarioLayer* story = open(index);
    EXPECT_TRUE(story->isEnded());
    EXPECT_TRUE(story->getBalloonSprites().empty());
    EXPECT_EQ(dm().getTutorialState(), 1);
    const auto& log = logLines();
    EXPECT_TRUE(std::any_of(log.begin() + static_cast<long>(logBefore), log.end(), [](const std::string& line) {
      return line.find("has no lines; it ends at once") != std::string::npos;
    }));
    frames(1);
    EXPECT_EQ(node("194"), nullptr);
  }
}

TEST_F(ScenarioLayerTest, ASecondEndBeforeThePlayerLeavesCompletesNoSecondStep) {
  open(24);  // no lines: ended at once, leaving on the next frame
  EXPECT_EQ(dm().getTutorialState(), 1);
  auto* input = engine::Director::getInstance()->getEventDispatcher();
  input->dispatchTouchBegan(1, Vec2(100, 100));  // a finger that lands before that frame
  input->dispatchTouchEnded(1, Vec2(100, 100));
  frames(1);
  EXPECT_EQ(dm().getTutorialState(), 1);
  EXPECT_EQ(node("194"), nullptr);
}

TEST_F(ScenarioLayerTest, MissingPicturesLeaveTheWordsReadable) {
  useEpisode(4, "odd-lines.plist");
  ScenarioLayer* story = open(4);
  tapScreen();
  tapScreen();
  ASSERT_EQ(story->getBalloonSprites().size(), 3u);
  const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    // No balloon picture: a plain box of the usual size; no speaker picture: nothing.
    const auto balloon = story->getBalloonSprites()[i]->getBoundingBox();
    EXPECT_EQ(balloon.size, engine::Size(460, 190));
    EXPECT_EQ(story->getCharaSprites()[i]->getContentSize(), engine::Size());
    EXPECT_FLOAT_EQ(story->getWordLabels()[i]->getBoundingBox().getMinX(), balloon.getMinX() + 50);
    EXPECT_GE(balloon.getMinX(), visible.getMinX());
    EXPECT_LE(balloon.getMaxX(), visible.getMaxX());
  }
  EXPECT_TRUE(loggedContaining("no_such_balloon.png"));
  // The line without words still shows its pictures.
  EXPECT_EQ(story->getWordLabels()[2]->getString(), "");
  EXPECT_EQ(story->getBalloonSprites()[2]->getPictureName(), "balloon_01.png");
  step(0.3);
  shot("story-missing-pictures.png");
}

}  // namespace

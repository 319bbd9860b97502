// The record screen through the real engine: the statistics and title, the medal-collection
// medals awarded on entry, the medal grid and its windows, the story list and its replays, the
// share row, the page's taps against its scrolls, and what the screen reports on entry.
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Plist.h"
#include "engine/base/Value.h"
#include "engine/scene/OnScreen.h"
#include "engine/scripting/NodePath.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "scenes/record/RecordScene.h"
#include "scenes/record/ScenarioLayer.h"
#include "state/GameTexts.h"
#include "tests/support/ScreenTest.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::Value;

// The share message for a lifetime total of 98,765,432,109 yen, before the game page address.
const char* const kShareMessage = "从债务者那里榨取了『98,765,432,109円』！【免费游戏】债台风云　※暗金是犯罪的！ #网址　";

// Opens the record screen on a prepared save and reads the result back from the node tree, the
// save data, the sounds and the calls made to the host. A test normally calls useSave first and
// open second, because the page is built from the data loaded at that moment; tests that loop over
// saves mostly reset the data manager before each one. The lookup helpers search the page of the
// current scene, so nodes found before another open belong to the old page. Rows are recognised by
// their text and position, medals and dates by tag and order.
class RecordSceneTest : public screen_test::ScreenTest {
 protected:
  // Loads a save of a finished tutorial holding `fields` besides.
  void useSave(const Value::Dictionary& fields) {
    Value::Dictionary save{{"_tutorialState", Value(15)},
                           {"_opFlg", Value(1)},
                           {"_lastLoginBonusTime", Value(20260105)},
                           {"_endTime", Value(static_cast<long long>(screen_test::kStart))},
                           {"_lastImpedimentTime", Value(static_cast<long long>(screen_test::kStart))}};
    // Assigned after the defaults, so a test can replace one of them, such as the tutorial state,
    // as well as add fields.
    for (const auto& [key, value] : fields) save[key] = value;
    // The save takes the real route, written to disk as a plist and loaded again, so the tests
    // also depend on the field names the loader reads. A failed write ends only this helper, not
    // the test that called it.
    ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomic(DataManager::getSavePath(),
                                                                 engine::Plist::serialize(Value(save))));
    dm().load();
  }
  void open() { run(RecordScene::createScene()); }
  RecordScene* record() const { return screen<RecordScene>(); }
  engine::ScrollView* scroll() const { return dynamic_cast<engine::ScrollView*>(node("RecordScene/164")); }
  engine::Node* page() const { return node("RecordScene/164/165"); }
  engine::Node* onPage(const std::string& path) const { return node("RecordScene/164/165/" + path); }
  // A missing node and a node without text both give "(none)", so a comparison fails with a
  // readable message instead of a crash.
  std::string textOf(const engine::Node* n) const {
    const auto text = n ? engine::NodePath::text(n) : std::nullopt;
    return text ? *text : "(none)";
  }
  // The right-anchored value on the line of the caption that shows `caption`; null when none.
  engine::Node* valueNodeBeside(const std::string& caption) const {
    const engine::Node* left = onPage("text=" + caption);
    if (!left) return nullptr;
    // Caption and value are paired by an exactly equal y position and a right anchor, not by a
    // tag. A layout that shifts one of them even slightly makes the value count as missing.
    for (engine::Node* n : page()->getChildren())
      if (n != left && n->getAnchorPoint().x == 1 && n->getPositionY() == left->getPositionY()) return n;
    return nullptr;
  }
  // The two fallback texts tell in a failure message whether the caption or only its value was not
  // found.
  std::string valueBeside(const std::string& caption) const {
    if (!onPage("text=" + caption)) return "(no caption)";
    const engine::Node* value = valueNodeBeside(caption);
    return value ? textOf(value) : "(no value)";
  }
  // The text centred on the page nearest above the first statistic: the player's title.
  std::string titleLine() const {
    const engine::Node* first = onPage("text=累计回收额");
    if (!first) return "(no statistics)";
    const engine::Node* title = nullptr;
    // Keeps the lowest of the centred texts that lie above the first statistic; y grows upwards,
    // so the lowest is the nearest. Another centred text placed between the two would be taken for
    // the title.
    for (const engine::Node* n : page()->getChildren())
      if (engine::NodePath::text(n) && n->getPositionX() == page()->getContentSize().width / 2 &&
          n->getPositionY() > first->getPositionY() && (!title || n->getPositionY() < title->getPositionY()))
        title = n;
    return textOf(title);
  }
  // The children of the page with a tag, in order.
  std::vector<engine::Node*> tagged(int tag) const {
    // The order is that of the page's children, and the tests use the position in the result as
    // the medal or episode number. The page therefore has to add these nodes in number order.
    std::vector<engine::Node*> found;
    for (engine::Node* n : page()->getChildren())
      if (n->getTag() == tag) found.push_back(n);
    return found;
  }
  engine::Node* storyItem(int i) const { return onPage("*/StoryBtn" + std::to_string(i)); }
  // Shows the whole medal grid.
  void scrollToMedals() {
    // Percentages are measured from the top of the page. They are tied to the present layout, so a
    // change in the page's height may need new ones here and for the stories.
    scroll()->jumpToPercentVertical(38);
    frames(1);
  }
  // Shows the story list's bar and first rows.
  void scrollToStories() {
    scroll()->jumpToPercentVertical(74);
    frames(1);
  }
  float pageY() const { return scroll()->getInnerContainerPosition().y; }
  // Returns every effect played, not only clicks, so equality with kClick means one click and no
  // other sound.
  std::vector<std::string> clicks() const { return audio().effectsPlayed(); }
};

const std::vector<std::string> kClick{"se/click.mp3"};

// Touching edges count as inside.
bool contains(const engine::Rect& outer, const engine::Rect& inner) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() && inner.getMinY() >= outer.getMinY() &&
         inner.getMaxY() <= outer.getMaxY();
}

// --- Statistics and title -------------------------------------------------------------------

TEST_F(RecordSceneTest, StatisticsShowTheLifetimeFiguresInPlainDigitsUpToTheCeiling) {
  // The largest amount Money can hold, 18446744073709551615. Amounts go into the save as text,
  // while the two counts are integers and stop at 2147483647.
  const std::string top = std::to_string(std::numeric_limits<Money>::max());
  const struct {
    const char* name;
    Value::Dictionary fields;
    std::vector<std::string> values;  // in the order of the rows
  } cases[] = {
      {"a new game", {}, {"0円", "0円", "0回", "0回", "0円"}},
      {"large figures",
       {{"_totalMoney", Value("98765432109")}, {"_maxMoney", Value("1234567890")}, {"_shutterSuccessNum", Value(57)},
        {"_impedimentCrushNum", Value(3)}, {"_impedimentMoney", Value("45000")}},
       {"98765432109円", "1234567890円", "57回", "3回", "45000円"}},
      {"the ceiling",
       {{"_totalMoney", Value(top)}, {"_maxMoney", Value(top)}, {"_shutterSuccessNum", Value(2147483647)},
        {"_impedimentCrushNum", Value(2147483647)}, {"_impedimentMoney", Value(top)}},
       {top + "円", top + "円", "2147483647回", "2147483647回", top + "円"}},
  };
  const char* const captions[] = {"累计回收额", "最高所持金额", "撬门回数", "凶恶犯击退回数", "被害总额"};
  for (const auto& c : cases) {
    // Without the reset, fields that this case does not save could keep the values of the case
    // before.
    DataManager::resetForTests();
    useSave(c.fields);
    open();
    for (int row = 0; row < 5; ++row) EXPECT_EQ(valueBeside(captions[row]), c.values[row]) << c.name << " row " << row;
  }
}

TEST_F(RecordSceneTest, StatisticsStayBetweenTheirCaptionAndTheColumnEdgeInBlackAtEveryAmount) {
  const char* const captions[] = {"累计回收额", "最高所持金额", "撬门回数", "凶恶犯击退回数", "被害总额"};
  const struct {
    const char* name;
    Money amount;  // every amount of the page
    int count;     // both counts
  } cases[] = {
      {"nothing", 0, 0},
      {"10^9", 1000000000ULL, 1000},
      {"10^15", 1000000000000000ULL, 1000000},
      {"2^64 - 1", std::numeric_limits<Money>::max(), std::numeric_limits<int>::max()},
  };
  // Filled by the case with amount 0, which has to stay first in the table: the later amounts are
  // compared with the edges it found.
  float columnEdge[5] = {};  // where each value ends with nothing to shrink
  for (const auto& c : cases) {
    DataManager::resetForTests();
    const Value amount(std::to_string(c.amount));
    useSave({{"_totalMoney", amount}, {"_maxMoney", amount}, {"_impedimentMoney", amount},
             {"_shutterSuccessNum", Value(c.count)}, {"_impedimentCrushNum", Value(c.count)}});
    open();
    for (int row = 0; row < 5; ++row) {
      auto* caption = dynamic_cast<engine::Label*>(onPage(std::string("text=") + captions[row]));
      auto* value = dynamic_cast<engine::Label*>(valueNodeBeside(captions[row]));
      ASSERT_TRUE(caption && value) << c.name << " row " << row;
      const engine::Rect box = value->getBoundingBox();
      const engine::Rect label = caption->getBoundingBox();
      // A long value has to give way to its caption, with at least VALUE_GAP between them; the
      // small tolerance absorbs float rounding.
      EXPECT_GE(box.getMinX(), label.getMaxX() + RecordScene::VALUE_GAP - 1e-3) << c.name << " row " << row;
      EXPECT_LE(box.getMaxX(), page()->getContentSize().width) << c.name << " row " << row;
      // The tops are compared because a shrunken value is lower in height than its caption and
      // must still hang from the same line.
      EXPECT_NEAR(box.getMaxY(), label.getMaxY(), 1e-3) << c.name << " row " << row;  // on the caption's line
      EXPECT_GE(box.getMinY(), label.getMinY() - 1e-3) << c.name << " row " << row;
      // Equal scales on both axes mean the digits shrink without being distorted, and never below
      // VALUE_MIN_SIZE.
      EXPECT_EQ(value->getScaleX(), value->getScaleY()) << c.name << " row " << row;
      EXPECT_GE(value->getScaleX(), RecordScene::VALUE_MIN_SIZE) << c.name << " row " << row;
      if (c.amount == 0) {
        // "0円" and "0回" fit easily, so any shrinking here would mean that values are scaled
        // without need.
        EXPECT_EQ(value->getScaleX(), 1) << c.name << " row " << row;
        columnEdge[row] = box.getMaxX();
      }
      // The right edge stays where it was at amount 0, so a value may only shrink towards the
      // column edge.
      EXPECT_NEAR(box.getMaxX(), columnEdge[row], 1e-3) << c.name << " row " << row;
      // Dark letters on the light page, as the windows write.
      for (const engine::Label* text : {caption, value}) {
        EXPECT_EQ(text->getTextColor(), engine::Color4B(0, 0, 0, 255)) << c.name << " row " << row;
        EXPECT_EQ(text->getTextStyle().outlineWidth, 0) << c.name << " row " << row;
      }
    }
  }
}

TEST_F(RecordSceneTest, EntryAwardsTheMedalCollectionMedalsInACascadeOnceAndThePageShowsThem) {
  // The medals held are the first `held` of those not awarded here.
  const int ordinary[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 24};
  // The counter includes the medals just awarded. With 18 held, medal 20 makes 19, medal 21 makes
  // 20, and that is enough for medal 22, giving 21 of 25 or 84 %. With all 21 ordinary medals the
  // same chain reaches 24, and medal 23 completes the 25.
  const struct {
    int held;
    std::vector<int> awarded;
    int title;
    const char* counter;
  } cases[] = {
      {0, {}, 0, "0/25 (0%)"},
      {4, {}, 0, "4/25 (16%)"},
      {5, {}, 1, "5/25 (20%)"},
      {9, {}, 1, "9/25 (36%)"},
      {10, {20}, 2, "11/25 (44%)"},
      {14, {20, 21}, 3, "16/25 (64%)"},  // 15 after medal 20, so medal 21 too; 22 needs 20
      {18, {20, 21, 22}, 4, "21/25 (84%)"},
      {21, {20, 21, 22, 23}, 5, "25/25 (100%)"},
  };
  for (const auto& c : cases) {
    DataManager::resetForTests();
    Value::Dictionary fields;
    // Held medals are taken from the front of the list, so with 10 held these are medals 0 to 9.
    for (int k = 0; k < c.held; ++k) fields["_achivment" + std::to_string(ordinary[k])] = Value(1);
    useSave(fields);
    open();
    for (int medal = 20; medal <= 23; ++medal) {
      const bool expected = std::find(c.awarded.begin(), c.awarded.end(), medal) != c.awarded.end();
      EXPECT_EQ(dm().isAchivementFlg(medal), expected) << c.held << " held, medal " << medal;
    }
    // The title follows the count after the awards: 9 medals still give title 1, while 10 held
    // become 11 and give title 2.
    EXPECT_EQ(titleLine(), GameTexts::TITLE_NAME[c.title]) << c.held << " held";
    EXPECT_NE(onPage(std::string("text=") + c.counter), nullptr) << c.held << " held";
    const auto medals = tagged(RecordScene::MEDAL_TAG);
    ASSERT_EQ(medals.size(), 25u);
    // A medal not held shows the same secret picture whichever it is, and an awarded one must
    // already show its own on this first visit.
    for (int i = 0; i < 25; ++i)
      EXPECT_EQ(engine::NodePath::pictureName(medals[i]),
                dm().isAchivementFlg(i) ? RecordScene::MEDAL_FILENAME[i] : "rim_secret.png")
          << c.held << " held, medal " << i;

    // A second visit finds every collection medal it could award already held.
    const int newlyAwarded = dm().getTitleCount();
    const int count = dm().getAchivementNum();
    open();
    EXPECT_EQ(dm().getTitleCount(), newlyAwarded) << c.held << " held";
    EXPECT_EQ(dm().getAchivementNum(), count) << c.held << " held";
  }
}

// --- Medal windows --------------------------------------------------------------------------

TEST_F(RecordSceneTest, AMedalOpensItsWindowHeldWithItsPictureAndStampUnheldVeiled) {
  // Two held medals with different pictures show that the window picks the frame by medal, and the
  // third shows the veiled one.
  const struct {
    int medal;
    bool held;
    const char* picture;
  } cases[] = {{3, true, "w_rim01.png"}, {5, true, "w_rim00.png"}, {2, false, "w_rim_secret.png"}};
  useSave({{"_achivment3", Value(1)}, {"_achivment5", Value(1)}});
  open();
  scrollToMedals();
  for (const auto& c : cases) {
    // Cleared for each medal, and again before closing, so that opening and closing must each make
    // a click of their own.
    audio().clear();
    tap(onPage("MedalBtn" + std::to_string(c.medal)));
    engine::Node* window = node("RecordScene/193");
    ASSERT_NE(window, nullptr) << c.medal;
    EXPECT_EQ(clicks(), kClick) << c.medal;
    EXPECT_NE(node("RecordScene/193/frame=" + std::string(c.picture)), nullptr) << c.medal;
    EXPECT_EQ(node("RecordScene/193/frame=sumi.png") != nullptr, c.held) << c.medal;
    EXPECT_NE(node("RecordScene/193/text=实绩解除条件"), nullptr) << c.medal;
    // The condition is shown for the medal not held too, so the player can read how to earn it.
    EXPECT_NE(node("RecordScene/193/text=" + std::string(RecordScene::ACHIVEMENT_TEXT[c.medal])), nullptr) << c.medal;

    audio().clear();
    tap("RecordScene/193/**/CloseBtn");
    EXPECT_EQ(node("RecordScene/193"), nullptr) << c.medal;
    EXPECT_EQ(clicks(), kClick) << c.medal;
  }
}

TEST_F(RecordSceneTest, EveryMedalWindowKeepsItsTextsInsideItsFrame) {
  open();
  for (int i = 0; i < 25; ++i) {
    // Called directly instead of by a tap, so no medal has to be scrolled into view first.
    record()->showMedalWindow(i);
    // Relies on the frame being the window's first child; anything added before it would be
    // measured in its place.
    engine::Node* frame = node("RecordScene/193")->getChildren().front();
    engine::Node* condition = node("RecordScene/193/text=" + std::string(RecordScene::ACHIVEMENT_TEXT[i]));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(condition, nullptr) << i;
    const engine::Rect box = frame->getBoundingBox();
    const engine::Rect text = condition->getBoundingBox();
    // The lower edge is the critical one, since a condition that runs to more lines takes more
    // height. It has to stay CONDITION_MARGIN above the frame's bottom.
    EXPECT_GE(text.getMinY(), box.getMinY() + RecordScene::CONDITION_MARGIN) << i;
    EXPECT_LE(text.getMaxX(), box.getMaxX()) << i;
    // Removed before the next round, so the lookup cannot find the window of the medal before.
    record()->removeChildByTag(RecordScene::WINDOW_TAG);
  }
}

// --- Story list and replays -----------------------------------------------------------------

TEST_F(RecordSceneTest, TheStoryListShowsOpenEpisodesWithTheirDayAndLocksTheOthers) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> dates;  // episode, yyyymmdd
    const char* counter;
  } cases[] = {
      {"three open", {{0, 20150307}, {5, 20260105}, {23, 20991231}}, "3/24 (12%)"},
      {"all but one", {}, "23/24 (95%)"},
  };
  for (const auto& c : cases) {
    DataManager::resetForTests();
    Value::Dictionary fields;
    std::vector<int> dates(24, 0);
    // An empty list stands for the second case: each episode gets its own day from 20260101 to
    // 20260124, except episode 7, which stays at 0 and so locked.
    if (c.dates.empty())
      for (int i = 0; i < 24; ++i) dates[i] = i == 7 ? 0 : 20260101 + i;
    for (const auto& [episode, date] : c.dates) dates[episode] = date;
    for (int i = 0; i < 24; ++i) fields["_openDate" + std::to_string(i)] = Value(dates[i]);
    useSave(fields);
    open();
    EXPECT_NE(onPage(std::string("text=") + c.counter), nullptr) << c.name;
    const auto days = tagged(RecordScene::STORY_DATE_TAG);
    ASSERT_EQ(days.size(), 24u);
    for (int i = 0; i < 24; ++i) {
      auto* item = dynamic_cast<engine::MenuItem*>(storyItem(i));
      ASSERT_NE(item, nullptr) << i;
      // A date of 0 means not yet opened. Inside this loop the name hides the helper open().
      const bool open = dates[i] != 0;
      EXPECT_EQ(item->isEnabled(), open) << c.name << " " << i;
      // The title is read from the item's first child, so the label has to stay in front of any
      // other child.
      EXPECT_EQ(textOf(item->getChildren().front()), open ? ScenarioLayer::SCENARIO_TITLE[i] : "?????????")
          << c.name << " " << i;
      const std::string day = open ? RecordScene::dateFormat(dates[i]) : "----/--/--";
      EXPECT_EQ(textOf(days[i]), day) << c.name << " " << i;
      EXPECT_FLOAT_EQ(days[i]->getPositionY(), item->getPositionY()) << "on the title's line, " << i;
    }
  }
  // Month and day lose their leading zero, so 0307 becomes 3/7, while two-digit parts such as
  // 12/31 stay whole.
  EXPECT_EQ(RecordScene::dateFormat(20150307), "2015/3/7");
  EXPECT_EQ(RecordScene::dateFormat(20991231), "2099/12/31");
}

TEST_F(RecordSceneTest, AnOpenEpisodeReplaysToItsEndAndALockedOneDoesNotOpen) {
  useSave({{"_openDate2", Value(20260102)}});
  open();
  scrollToStories();

  audio().clear();
  // Episode 2 is the only one with a date, so episode 3 is locked; its tap must neither open a
  // story nor make a sound.
  tap(storyItem(3));  // locked
  EXPECT_EQ(node("RecordScene/194"), nullptr);
  EXPECT_TRUE(clicks().empty());

  tap(storyItem(2));
  auto* story = dynamic_cast<ScenarioLayer*>(node("RecordScene/194"));
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(clicks(), kClick);
  EXPECT_EQ(story->getWordLabels().size(), 1u) << "the first line at once";
  // The number of entries in the scenario limits the taps: one for each is enough, as the first
  // line is already showing. The loop stops earlier once the layer has gone, so no further tap
  // falls on the page beneath.
  const auto lines = ScenarioLayer::readScenario(ScenarioLayer::getScenarioFile(2)).size();
  for (std::size_t k = 0; k < lines && node("RecordScene/194"); ++k) tapAt(engine::Vec2(320, 700));
  step(0.1);
  EXPECT_EQ(node("RecordScene/194"), nullptr) << "gone after its last line";
  // When a story plays as a tutorial step its end moves the tutorial on; a replay must leave the
  // finished state 15 as it is.
  EXPECT_EQ(dm().getTutorialState(), 15);
  EXPECT_EQ(dm().getOpenDate(2), 20260102) << "a replay records no new day";
  EXPECT_NE(storyItem(2), nullptr) << "the page is still there";
}

// --- Taps and scrolls on the page ------------------------------------------------------------

TEST_F(RecordSceneTest, AButtonOnThePageActsOnlyWhenThePageMovedLessThanFivePoints) {
  enum Target { MEDAL, STORY, SHARE };
  // 4 and 5 lie on either side of the limit, so a movement of exactly five points already counts
  // as a scroll. 40 is a plain drag.
  const struct {
    Target target;
    float distance;
    bool acts;
  } cases[] = {
      {MEDAL, 0, true}, {MEDAL, 4, true}, {MEDAL, 5, false}, {MEDAL, 40, false},
      {STORY, 0, true}, {STORY, 4, true}, {STORY, 5, false}, {STORY, 40, false},
      {SHARE, 0, true}, {SHARE, 5, false},
  };
  for (const auto& c : cases) {
    useSave({{"_openDate0", Value(20260101)}});
    open();
    // Medal 0 and the share row are used with the page at its top; only the story rows need
    // scrolling to.
    if (c.target == STORY) scrollToStories();
    // Entering the screen already makes calls to the host, so they are cleared to leave only what
    // the drag causes.
    host().calls.clear();
    engine::Node* target = c.target == MEDAL ? onPage("MedalBtn0") : c.target == STORY ? storyItem(0) : onPage("173/TwitterBtn");
    ASSERT_NE(target, nullptr);
    const engine::Vec2 from = engine::OnScreen::worldCenter(target);
    const float before = pageY();
    // The finger moves upwards, which raises the page's y. A distance of 0 is an ordinary tap, and
    // 40 points take two thirds of a second.
    drag(from, from + engine::Vec2(0, c.distance), c.distance / 60);  // a point a frame
    // The page follows the finger, wherever it starts (and may glide on once it is lifted).
    EXPECT_GE(pageY() - before, c.distance) << c.target << " " << c.distance;
    // Each target shows its action in another way: a medal opens a window, a story its layer, and
    // the share button calls the host.
    const bool acted = c.target == MEDAL   ? node("RecordScene/193") != nullptr
                       : c.target == STORY ? node("RecordScene/194") != nullptr
                                           : !host().callsOf("openTweetDialog").empty();
    EXPECT_EQ(acted, c.acts) << c.target << " " << c.distance;
  }
}

// --- Share row ------------------------------------------------------------------------------

TEST_F(RecordSceneTest, TheShareButtonsHandTheMessageAndPictureToTheBridgeWithoutASound) {
  useSave({{"_totalMoney", Value("98765432109")}});
  open();
  const std::string message = std::string(kShareMessage) + settings::GAME_PAGE_URL;
  const std::string picture = record()->getSnsFileName();
  EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(picture)) << picture;
  // The ending compared is eight characters long, the slash included, so the file name has to
  // match in full.
  EXPECT_EQ(picture.substr(picture.size() - 8), "/sns.jpg");
  const struct {
    const char* button;
    const char* method;
    // The networks get different things: message and picture for the first, only the store page's
    // address for the second, only the message for the third.
    std::vector<NativeArg> args;  // what the bridge passes on for each network
  } cases[] = {
      {"TwitterBtn", "openTweetDialog", {message, picture}},
      {"FacebookBtn", "openFacebookDialog", {std::string(settings::STORE_PAGE_URL)}},
      {"LineBtn", "openLineDialog", {message}},
  };
  for (const auto& c : cases) {
    // Cleared for every button, so exactly one call must come from this tap.
    host().calls.clear();
    audio().clear();
    tap(onPage(std::string("173/") + c.button));
    const auto calls = host().callsOf(c.method);
    ASSERT_EQ(calls.size(), 1u) << c.button;
    EXPECT_EQ(calls[0].args, c.args) << c.button;
    EXPECT_TRUE(clicks().empty()) << c.button;
  }
}

// Needs no fixture or screen, because both functions are called on the class and take the total as
// an argument. The row 1001 shows that zeros inside a group are kept: "1,001", not "1,1".
TEST(RecordShareMessage, TheTotalIsWrittenInFullWithThousandsSeparators) {
  const struct {
    Money total;
    const char* text;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1001, "1,001"},
               {std::numeric_limits<Money>::max(), "18,446,744,073,709,551,615"}};
  for (const auto& c : cases) {
    std::string expected = kShareMessage;
    // 14 is the length of the sample amount, eleven digits and three commas. Swapping it out keeps
    // the rest of the message the same for each total.
    expected.replace(expected.find("98,765,432,109"), 14, c.text);
    EXPECT_EQ(RecordScene::shareMessage(c.total), expected + settings::GAME_PAGE_URL) << c.total;
    EXPECT_EQ(RecordScene::numberFormat(c.total), c.text) << c.total;
  }
}

// --- The page and what the screen reports -------------------------------------------------------

TEST_F(RecordSceneTest, ThePageOpensAtItsTopBetweenTheHeaderAndTheFooter) {
  open();
  ASSERT_NE(scroll(), nullptr);
  // The view covers y from 213 to 213 + 923 = 1136.
  EXPECT_EQ(scroll()->getBoundingBox(), engine::Rect(0, 213, 640, 923)) << "between the header's top and the footer";
  // The content is higher than the view, so its lower edge starts below the view by the
  // difference, which makes y negative. Scrolling down the page brings it up towards 0.
  EXPECT_FLOAT_EQ(pageY(), 923 - RecordScene::CONTENT_HEIGHT) << "showing the top of the page";
  EXPECT_NE(onPage("frame=record_bar_r.png"), nullptr) << "the statistics' bar in view";
}

// What a player reads on the page, from the node tree: row after row from the top, each row's
// pieces from the left, every piece inside the page, nothing covering anything else; the section
// counters stand on their bars and each medal's button on its medal.
TEST_F(RecordSceneTest, ThePageReadsInOrderRowsInsideThePageAndNothingOverlapping) {
  const struct {
    const char* name;
    int openDate;  // of every episode; 0 leaves them locked
  } cases[] = {{"a new game", 0}, {"every story open", 20991231}};
  for (const auto& c : cases) {
    DataManager::resetForTests();
    // The largest total and, in the second case, a date with two-digit month and day give wide
    // texts, where an overlap is most likely to show.
    Value::Dictionary fields{{"_totalMoney", Value(std::to_string(std::numeric_limits<Money>::max()))}};
    for (int i = 0; i < RecordScene::STORY_COUNT; ++i) fields["_openDate" + std::to_string(i)] = Value(c.openDate);
    useSave(fields);
    open();
    const engine::Rect pageBox = engine::OnScreen::worldBoundingBox(page());
    // A piece's box in the page's own coordinates.
    const auto box = [&](const engine::Node* n) {
      // Boxes are taken in world coordinates and moved by the page's corner, so pieces nested at
      // different depths, such as the share buttons, can be compared with those placed directly on
      // the page.
      engine::Rect r = engine::OnScreen::worldBoundingBox(n);
      r.origin = r.origin - pageBox.origin;
      return r;
    };
    struct Row {
      std::string name;
      std::vector<engine::Node*> pieces;  // left to right
    };
    // The list states the expected reading order from top to bottom. A new section on the page has
    // to be entered here at its place, or the checks below will not cover it.
    std::vector<Row> rows;
    const auto bar = [&](const char* frame) { rows.push_back({frame, {onPage(std::string("frame=") + frame)}}); };
    bar("record_bar_r.png");
    rows.push_back({"title", {onPage("text=" + dm().getTitleName())}});
    for (const char* caption : {"累计回收额", "最高所持金额", "撬门回数", "凶恶犯击退回数", "被害总额"})
      rows.push_back({caption, {onPage(std::string("text=") + caption), valueNodeBeside(caption)}});
    rows.push_back({"share", {onPage("173/TwitterBtn"), onPage("173/FacebookBtn"), onPage("173/LineBtn")}});
    bar("record_bar_m.png");
    const auto medals = tagged(RecordScene::MEDAL_TAG);
    ASSERT_EQ(medals.size(), static_cast<size_t>(RecordScene::MEDAL_COUNT)) << c.name;
    for (int i = 0; i < RecordScene::MEDAL_COUNT; ++i) {
      // A row starts at every multiple of MEDALS_PER_ROW, and the medals after it join the row
      // added last.
      if (i % RecordScene::MEDALS_PER_ROW == 0) rows.push_back({"medals from " + std::to_string(i), {}});
      rows.back().pieces.push_back(medals[i]);
    }
    bar("record_bar_s.png");
    const auto days = tagged(RecordScene::STORY_DATE_TAG);
    ASSERT_EQ(days.size(), static_cast<size_t>(RecordScene::STORY_COUNT)) << c.name;
    for (int i = 0; i < RecordScene::STORY_COUNT; ++i) rows.push_back({"story " + std::to_string(i), {storyItem(i), days[i]}});

    const engine::Rect inside(0, 0, page()->getContentSize().width, page()->getContentSize().height);
    // Starts at the page's top edge and moves down row by row. Edges may touch, but a piece
    // reaching above this value overlaps an earlier row.
    float above = inside.getMaxY();  // the lowest edge of the rows above
    for (const Row& row : rows) {
      float left = inside.getMinX();  // the right edge of the pieces before
      float rowBottom = inside.getMaxY();
      for (const engine::Node* piece : row.pieces) {
        ASSERT_NE(piece, nullptr) << c.name << ": " << row.name;
        const engine::Rect r = box(piece);
        EXPECT_TRUE(contains(inside, r)) << c.name << ": " << row.name << " leaves the page";
        EXPECT_GE(r.getMinX(), left) << c.name << ": " << row.name << " overlaps or runs right to left";
        EXPECT_LE(r.getMaxY(), above) << c.name << ": " << row.name << " reaches into the row above";
        left = r.getMaxX();
        // The pieces of a row can differ in height, so the next row has to stay below the lowest
        // of them.
        rowBottom = std::min(rowBottom, r.getMinY());
      }
      above = rowBottom;
    }

    const struct {
      std::string text;
      const char* bar;
    } counters[] = {{"0/25 (0%)", "record_bar_m.png"}, {c.openDate ? "24/24 (100%)" : "0/24 (0%)", "record_bar_s.png"}};
    // The counters are no rows of their own, because they lie on the bars and would fail the
    // overlap check; they are checked for lying fully within their bar instead.
    for (const auto& counter : counters) {
      const engine::Node* label = onPage("text=" + counter.text);
      ASSERT_NE(label, nullptr) << c.name << ": " << counter.text;
      EXPECT_TRUE(contains(box(onPage(std::string("frame=") + counter.bar)), box(label))) << c.name << ": " << counter.text;
    }
    const auto buttons = tagged(RecordScene::MEDAL_BTN_TAG);
    ASSERT_EQ(buttons.size(), medals.size()) << c.name;
    // Button and medal are paired by their position in the two lists, so a button must lie on the
    // medal of the same number, or a tap would open another medal's window.
    for (size_t i = 0; i < buttons.size(); ++i)
      EXPECT_EQ(engine::OnScreen::worldCenter(buttons[i]), engine::OnScreen::worldCenter(medals[i])) << c.name << " " << i;
  }
}

TEST_F(RecordSceneTest, EntryReportsTheScreenAndAsksForTheInterstitial) {
  open();
  const auto views = host().callsOf("sendView");
  // Nothing is cleared before this, so the single entry shows that one visit reports the screen
  // once; the same goes for the interstitial.
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].args, std::vector<NativeArg>{std::string("RecordScene")});
  EXPECT_EQ(host().callsOf("goodAdShowInter").size(), 1u);
}

}  // namespace

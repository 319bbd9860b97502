// The story player and its episode files.
#include "scenes/record/ScenarioLayer.h"

#include "config/BuildSettings.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventListenerWheel.h"
#include "engine/input/KeyTap.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureContainer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"
#include "scenes/common/ScreenFrame.h"
#include "state/DataManager.h"

#include <cstdio>

// Plays a story episode from a queue of lines read out of a property list. The queue is filled by
// setScenario, and each showScenario call, whether from play or from a touch, takes one line off
// its front. What is on screen lives in three lists, balloonSprites, charaSprites and wordLabels,
// which grow and shrink together, so one index means the same line in all three. An empty queue or
// the skip button leads to endScenario, after which the ended flag turns further calls into
// no-ops.
const char* const ScenarioLayer::SCENARIO_TITLE[24] = {
    "教程前篇",
    "教程后篇",
    "事务所lv2",
    "事务所lv3",
    "事务所lv4",
    "事务所lv5",
    "不良前篇",
    "酒吧男前篇",
    "啃老族前篇",
    "上班族前篇",
    "夜总会女前篇",
    "轻浮男前篇",
    "危险男前篇",
    "暗金男前篇",
    "自由职业者",
    "OL",
    "不良后篇",
    "基佬后篇",
    "啃老族后篇",
    "上班族后篇",
    "夜总会女后篇",
    "轻浮男后篇",
    "危险男后篇",
    "暗金男后篇",
};

// init loads and the destructor releases by looping over this one array, so the two stay matched
// when a name changes.
const char* const ScenarioLayer::TALK_ATLAS[2] = {"talk0.plist", "talk1.plist"};

namespace {

using engine::Size;
using engine::Vec2;

// Where the newest line stands, above the visible bottom.
constexpr float kLineHeight = 450;
// The speaker and the words sit this much below the balloon's centre line.
constexpr float kSpeakerDrop = 10;
// The words start this far inside the balloon's left edge and wrap at this width.
constexpr float kWordsInset = 50;
// In a balloon 460 wide, the inset of 50 and this width end at 420, which leaves 40 free on the
// right.
constexpr float kWordsWidth = 370;
constexpr float kWordsFontSize = 24;
// A balloon whose picture is missing is drawn as a plain box of the usual balloon size.
const Size kPlainBalloon(460, 190);

// Makes room for a new line in one of the on-screen lists: with three nodes already up, the
// oldest leaves; the others move up one step.
template <class T>
void makeRoom(std::vector<engine::RefPtr<T>>& nodes) {
  // Runs before the new node is added: a list of three drops to two here, and the caller's new
  // node brings it back to MAX_LINES.
  if (nodes.size() > ScenarioLayer::MAX_LINES - 1) {
    // The node is still a child of the layer when the list lets go of it, so it is this action
    // that takes it off the screen.
    nodes.front()->runAction(engine::RemoveSelf::create());
    nodes.erase(nodes.begin());
  }
  // The moves are relative: a line that appears 450 above the visible bottom goes to 650 with the
  // next line and to 850 with the one after.
  for (auto& node : nodes)
    node->runAction(engine::MoveBy::create(ScenarioLayer::LINE_MOVE_TIME, Vec2(0, ScenarioLayer::LINE_STEP)));
}

// The result holds bare pointers and keeps nothing alive, so use it at once and don't store it
// across a later showScenario call.
template <class T>
std::vector<T*> rawList(const std::vector<engine::RefPtr<T>>& nodes) {
  std::vector<T*> out;
  for (const auto& node : nodes) out.push_back(node.get());
  return out;
}

std::string stringField(const engine::Value& line, const char* key) {
  const engine::Value* v = line.find(key);
  return v ? v->asString() : std::string();
}

}  // namespace

ScenarioLayer* ScenarioLayer::create() { return engine::makeRef<ScenarioLayer>(); }

bool ScenarioLayer::init() {
  engine::log("init data");
  for (int i = 0; i < 4; ++i) engine::TextureContainer::setKeyPart(i, settings::TEXTURE_KEY[i]);
  for (const char* atlas : TALK_ATLAS) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);

  if (!ScreenLayer::init()) return false;

  // Any touch anywhere shows the next line, and nothing below the player sees it. From the start:
  // a story opens on the first start or after a press of the player's (a window's OK, a loan, a
  // purchase, a replay), never under a finger still tapping something else, so no touch is held
  // back as a window the game opens by itself holds them (TouchGuard).
  auto* listener = engine::EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
    showScenario();
    return true;
  };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  // On a keyboard, Space or Enter shows the next line as a tap does.
  engine::KeyTap::add(this, {engine::KeyCode::SPACE, engine::KeyCode::ENTER});
  auto* wheel = engine::EventListenerWheel::create();
  wheel->onScroll = [](const engine::Vec2&, float) { return true; };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheel, this);

  auto* bg = engine::Sprite::create("main_bg/talk_f_bg.png");
  bg->setAnchorPoint(Vec2(0.5f, 1));
  bg->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height);
  bg->followScreen(Vec2(0.5f, 1));
  ScreenFrame::addBleed(bg, "main_bg/talk_f_bg.png");
  addChild(bg);
  showSkipBtn();
  return true;
}

ScenarioLayer::~ScenarioLayer() {
  engine::log("scenario data clear");
  pendingLines.clear();
  for (const char* atlas : TALK_ATLAS) engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(atlas);
}

void ScenarioLayer::showSkipBtn() {
  auto* normal = engine::Sprite::createWithSpriteFrameName("skip_btn.png");
  auto* pressed = engine::Sprite::createWithSpriteFrameName("skip_btn.png");
  pressed->setColor(engine::Color3B::GRAY);
  pressed->setScale(0.95f);
  auto* item = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref*) { endScenario(); });
  item->setAnchorPoint(Vec2(1, 0.5f));
  item->setPosition(visibleOrigin.x + visibleSize.width - 20, visibleOrigin.y + 300);
  item->followScreen(Vec2(0.5f, 0));
  item->setName("SkipBtn");
  // Above the lines, so a speaker standing near it never hides it.
  addChild(engine::Menu::create(item), 1, "SkipMenu");
}

std::string ScenarioLayer::getScenarioFile(int index) {
  // Even an 11-character number gives only 34 characters and the terminator, so 48 is enough.
  char name[48];
  std::snprintf(name, sizeof name, "scenario/scenario%02d.plist", index + 1);
  return name;
}

// A file that fails and a list without usable lines both return an empty vector; only the log
// tells them apart.
std::vector<ScenarioLayer::ScenarioData> ScenarioLayer::readScenario(const std::string& file) {
  std::vector<ScenarioData> lines;
  std::string error;
  const auto root = engine::Plist::readFile(file, &error);
  if (!root) {
    engine::log("story %s cannot be read: %s", file.c_str(), error.c_str());
    return lines;
  }
  if (!root->isArray()) {
    engine::log("story %s is not a list of lines", file.c_str());
    return lines;
  }
  for (std::size_t i = 0; i < root->array().size(); ++i) {
    const engine::Value& line = root->array()[i];
    if (!line.isDictionary()) {
      engine::log("story %s: element %zu is not a line, skipped", file.c_str(), i);
      continue;
    }
    ScenarioData data;
    data.balloon = stringField(line, "balloon");
    data.chara = stringField(line, "chara");
    const engine::Value* direction = line.find("charaDirection");
    data.charaDirection = direction ? direction->asInt() : 0;
    data.words = stringField(line, "words");
    lines.push_back(std::move(data));
  }
  return lines;
}

ScenarioLayer* ScenarioLayer::play(engine::Node* screen, int index, bool recordOpenDate) {
  auto* story = create();
  // The player needs a parent before showScenario runs: an episode without lines ends inside that
  // call, and the end works by removing the player from its parent.
  screen->addChild(story, TAG, TAG);
  // Comes before the file is read, so the day is recorded even when the episode turns out to have
  // no lines.
  if (recordOpenDate) DataManager::getInstance()->setOpenDate(index);
  story->setScenario(index);
  story->showScenario();
  return story;
}

void ScenarioLayer::setScenario(int index) {
  const std::string file = getScenarioFile(index);
  auto lines = readScenario(file);
  if (lines.empty()) engine::log("story %s has no lines; it ends at once", file.c_str());
  // Lines go behind those already queued, so a second episode set early plays after the first.
  for (auto& line : lines) pendingLines.push_back(std::move(line));
}

// Both paths return a sprite, so showScenario can place it unchecked and the three lists stay in
// step.
engine::Sprite* ScenarioLayer::createTalkSprite(const std::string& frameName, const Size& fallback) const {
  if (!frameName.empty()) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    if (!sprite->isPlaceholder()) return sprite;
  }
  const bool plainBox = fallback.width > 0 && fallback.height > 0;
  engine::log("story line: no picture \"%s\" in the talk atlases; %s", frameName.c_str(),
              plainBox ? "a plain box stands in" : "left out");
  auto* sprite = engine::Sprite::create();
  // The rectangle also gives the sprite its content size, from which showScenario works out where
  // the speaker and the words go.
  if (plainBox) sprite->setTextureRect(engine::Rect(Vec2(), fallback));
  return sprite;
}

void ScenarioLayer::showScenario() {
  if (ended) return;
  if (pendingLines.empty()) {
    endScenario();
    return;
  }
  makeRoom(balloonSprites);
  makeRoom(charaSprites);
  makeRoom(wordLabels);

  const ScenarioData& line = pendingLines.front();
  engine::Sprite* balloon = createTalkSprite(line.balloon, kPlainBalloon);
  engine::Sprite* chara = createTalkSprite(line.chara, Size());
  const float balloonWidth = balloon->getContentSize().width;
  // The lines rise from the bottom of the screen.
  balloon->followScreen(Vec2(0.5f, 0));
  chara->followScreen(Vec2(0.5f, 0));
  const float y = visibleOrigin.y + kLineHeight;
  float balloonLeft;
  if (line.charaDirection == 0) {
    balloon->setAnchorPoint(Vec2(0, 0.5f));
    balloon->setPosition(visibleOrigin.x, y);
    chara->setAnchorPoint(Vec2(0, 0.5f));
    chara->setPosition(balloon->getPositionX() + balloonWidth, y - kSpeakerDrop);
    balloonLeft = balloon->getPositionX();
  } else {
    balloon->setFlippedX(true);
    chara->setFlippedX(true);
    balloon->setAnchorPoint(Vec2(1, 0.5f));
    balloon->setPosition(visibleOrigin.x + visibleSize.width, y);
    chara->setAnchorPoint(Vec2(1, 0.5f));
    chara->setPosition(balloon->getPositionX() - balloonWidth, y - kSpeakerDrop);
    balloonLeft = balloon->getPositionX() - balloonWidth;
  }
  addChild(balloon);
  addChild(chara);
  balloonSprites.emplace_back(balloon);
  charaSprites.emplace_back(chara);

  std::string words = line.words;
  strReplace(words, "\\n", "\n");
  auto* label = engine::Label::createWithTTF(words, GAME_FONT, kWordsFontSize, Size(kWordsWidth, 0),
                                             engine::TextAlign::Left);
  label->setTextColor(engine::Color4B(0, 0, 0, 255));
  label->setAnchorPoint(Vec2(0, 0.5f));
  label->setPosition(balloonLeft + kWordsInset, y - kSpeakerDrop);
  label->followScreen(Vec2(0.5f, 0));
  addChild(label);
  wordLabels.emplace_back(label);

  pendingLines.pop_front();
}

void ScenarioLayer::endScenario() {
  // A second end (the skip button and a tap in the same frame, or two fingers) must not
  // complete a second tutorial step.
  if (ended) return;
  ended = true;
  DataManager* dm = DataManager::getInstance();
  // Once the tutorial is done, ending an episode neither advances a step nor saves.
  if (!dm->isTutorialDone()) {
    dm->addTutorialState();
    dm->save();
    dm->setTutorialFlg(false);
  }
  // Removal is left to an action because this can run inside the player's own touch listener or
  // button callback, where leaving the scene at once could destroy the object still in use.
  runAction(engine::RemoveSelf::create());
}

void ScenarioLayer::strReplace(std::string& text, const std::string& from, const std::string& to) {
  // An empty string is found at every position, so the loop below would never finish.
  if (from.empty()) return;
  // Searching resumes behind the inserted text: replacing "a" by "aa" in "aba" gives "aabaa" and
  // stops, though the new text contains "a" again.
  for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

std::vector<engine::Sprite*> ScenarioLayer::getBalloonSprites() const { return rawList(balloonSprites); }
std::vector<engine::Sprite*> ScenarioLayer::getCharaSprites() const { return rawList(charaSprites); }
std::vector<engine::Label*> ScenarioLayer::getWordLabels() const { return rawList(wordLabels); }

// The record screen: its frame, the medal-collection medals, and the page with the statistics,
// the share row, the medal grid with its windows and the story list with its replays.
#include "scenes/record/RecordScene.h"

#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Button.h"
#include "engine/scene/FitToBox.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "promo/KestoAdManager.h"
#include "scenes/common/GameFont.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ModalLayer.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/ScreenTextures.h"
#include "scenes/common/UILayer.h"
#include "scenes/common/WindowFrame.h"
#include "scenes/record/ScenarioLayer.h"
#include "state/DataManager.h"

#include <cstdio>
#include <optional>

const char* const RecordScene::MEDAL_FILENAME[25] = {
    "rim02.png",
    "rim02.png",
    "rim02.png",
    "rim01.png",
    "rim01.png",
    "rim00.png",
    "rim02.png",
    "rim01.png",
    "rim02.png",
    "rim01.png",
    "rim02.png",
    "rim01.png",
    "rim00.png",
    "rim02.png",
    "rim01.png",
    "rim02.png",
    "rim01.png",
    "rim00.png",
    "rim01.png",
    "rim00.png",
    "rim02.png",
    "rim01.png",
    "rim00.png",
    "rim00.png",
    "rim00.png",
};

namespace {

// The captions of the statistics rows, in order.
const char* const kRecordCaption[5] = {"累计回收额", "最高所持金额", "撬门回数", "凶恶犯击退回数", "被害总额"};
// Amounts are written in plain digits followed by "円", counts by "回". Amounts are unsigned:
// the largest a balance can reach prints as 18446744073709551615, never as a negative number.
const char* const kAmountFormat = "%llu円";
const char* const kCountFormat = "%d回";

// The share message; "%s" is the lifetime total, written with thousands separators.
const char* const kShareFormat = "从债务者那里榨取了『%s円』！【免费游戏】债台风云　※暗金是犯罪的！ #网址　";

const char* const kLockedTitle = "?????????";
const char* const kLockedDate = "----/--/--";
const char* const kMedalWindowHeading = "实绩解除条件";
const char* const kSecretMedal = "rim_secret.png";

// The counters on the dark section bars: white letters with a dark brown outline.
engine::Label* barText(const std::string& text, float size) {
  auto* label = engine::Label::createWithTTF(text, GAME_FONT, size);
  label->setColor(engine::Color3B::WHITE);
  label->enableOutline(engine::Color4B(84, 52, 28, 255), 2);
  return label;
}

// The texts on the light page: black letters, as every other light ground of the game writes.
engine::Label* pageText(const std::string& text, float size) { return WindowFrame::text(text, size); }

engine::Sprite* addFrameSprite(engine::Node* parent, const std::string& frame, engine::Vec2 anchor, engine::Vec2 position) {
  auto* sprite = engine::Sprite::createWithSpriteFrameName(frame);
  sprite->setAnchorPoint(anchor);
  sprite->setPosition(position);
  parent->addChild(sprite);
  return sprite;
}

// A section's dark bar across the page, `belowTop` under the page's top at its anchor's height,
// with the counter of what the player holds of the section on it, `counterAt` from the bar's
// anchor point. Returns the height of the bar's anchor on the page.
struct SectionBar {
  const char* frame;
  float anchorY;
  float belowTop;
  engine::Vec2 counterAt;
  float counterAnchorY;
};

float addSectionBar(engine::Node* page, float left, const SectionBar& section, const std::string& counterText) {
  auto* bar = addFrameSprite(page, section.frame, engine::Vec2(0, section.anchorY),
                             engine::Vec2(left, page->getContentSize().height - section.belowTop));
  const float barY = bar->getPositionY();
  auto* counter = barText(counterText, 26);
  counter->setAnchorPoint(engine::Vec2(0, section.counterAnchorY));
  counter->setPosition(left + section.counterAt.x, barY + section.counterAt.y);
  page->addChild(counter);
  return barY;
}

// Cells in reading order: `columns` to a row from the left edge, each `gap.width` right of the
// one before; rows downward from the top edge, each as tall as its first cell and `gap.height`
// below the one above. A cell is placed by its own anchor, its box's top-left corner at the
// cell's.
class ReadingGrid {
 public:
  ReadingGrid(engine::Vec2 topLeft, int columns, engine::Size gap) : topLeft(topLeft), columns(columns), gap(gap) {}

  void place(engine::Node* cell) {
    const engine::Size size = cell->getContentSize();
    if (count % columns == 0) {
      if (count > 0) rowTop -= rowHeight + gap.height;
      x = 0;
      rowHeight = size.height;
    }
    const engine::Vec2 anchor = cell->getAnchorPoint();
    cell->setPosition(topLeft.x + x + anchor.x * size.width, topLeft.y + rowTop - (1 - anchor.y) * size.height);
    x += size.width + gap.width;
    ++count;
  }

 private:
  engine::Vec2 topLeft;
  int columns;
  engine::Size gap;
  int count = 0;
  float x = 0;
  float rowTop = 0;
  float rowHeight = 0;
};

}  // namespace

engine::Scene* RecordScene::createScene() { return ScreenFrame::wrap(create(), "RecordScene"); }

RecordScene* RecordScene::create() { return engine::makeRef<RecordScene>(); }

bool RecordScene::init() {
  if (!ScreenLayer::init()) return false;

  dataManager = DataManager::getInstance();
  showFrame("RecordScene", "main_bg/shop_bg.jpg", BACKGROUND_TAG);
  // Before the page is built, so that the grid and its counter already show what it awards.
  checkAchivementMedal();
  showScrollView();
  if (!KestoAdManager::isReview()) NativeLauncher::showGoodAd();
  return true;
}

void RecordScene::showFooterBtn() { footerLayer = UILayer::addTo(this, &UILayer::showRecordBtn); }

void RecordScene::checkAchivementMedal() { dataManager->setCollectionAchivement(); }

// ---------------------------------------------------------------------------------------------
// The page

void RecordScene::showScrollView() {
  engine::Node* layer = newPage(CONTENT_HEIGHT);
  showRecord(layer);
  showSns(layer);
  showPeform(layer);
  showStory(layer);

  // Every touch that reaches the page notes where the page stood at touch-down: the share
  // buttons and the story titles let their touches through, so the page scrolls under them.
  pageButtons.noteTouchDownsOn(layer);
  addScrollingPage(layer, SCROLL_TAG, CONTENT_TAG);
}

void RecordScene::showRecord(engine::Node* layer) {
  const engine::Size page = layer->getContentSize();
  auto* bar = addFrameSprite(layer, "record_bar_r.png", engine::Vec2(0, 0),
                             engine::Vec2(visibleOrigin.x, page.height - 250));

  auto* title = pageText(dataManager->getTitleName(), 40);
  title->setPosition(page.width / 2, bar->getPositionY() - 60);
  layer->addChild(title);

  char amount[3][48];
  char count[2][32];
  std::snprintf(amount[0], sizeof amount[0], kAmountFormat, static_cast<unsigned long long>(dataManager->getTotalMoney()));
  std::snprintf(amount[1], sizeof amount[1], kAmountFormat, static_cast<unsigned long long>(dataManager->getMaxMoney()));
  std::snprintf(count[0], sizeof count[0], kCountFormat, dataManager->getShutterSuccessNum());
  std::snprintf(count[1], sizeof count[1], kCountFormat, dataManager->getImpedimentCrushNum());
  std::snprintf(amount[2], sizeof amount[2], kAmountFormat,
                static_cast<unsigned long long>(dataManager->getImpedimentTotalMoney()));
  const char* const values[5] = {amount[0], amount[1], count[0], count[1], amount[2]};

  float rowTop = title->getPositionY() - title->getContentSize().height / 2 - 10;
  for (int row = 0; row < 5; ++row) {
    auto* caption = pageText(kRecordCaption[row], 28);
    caption->setAnchorPoint(engine::Vec2(0, 1));
    caption->setPosition(visibleOrigin.x + 70, rowTop);
    layer->addChild(caption);
    auto* value = pageText(values[row], 28);
    value->setAnchorPoint(engine::Vec2(1, 1));
    value->setPosition(visibleOrigin.x + visibleSize.width - 70, rowTop);
    layer->addChild(value);
    // The value's field: its row, from the caption to the column's right edge where it stands.
    const float from = caption->getBoundingBox().getMaxX() + VALUE_GAP;
    const float height = caption->getContentSize().height;
    engine::fitInside(value, engine::Rect(from, rowTop - height, value->getPositionX() - from, height), 1,
                      VALUE_MIN_SIZE);
    rowTop -= height + 5;
  }
}

void RecordScene::showSns(engine::Node* layer) {
  const engine::Size page = layer->getContentSize();
  const float y = page.height - 650;
  const std::string message = shareMessage(dataManager->getTotalMoney());
  auto shareButton = [this, &message](const char* frame, const char* name,
                                      void (*share)(const std::string&, const std::string&)) {
    auto* item = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(frame), engine::Sprite::createWithSpriteFrameName(frame),
        [this, message, share](engine::Ref*) {
          if (pageButtons.isTap()) share(message, getSnsFileName());
        });
    item->setName(name);
    item->setAnchorPoint(engine::Vec2(0.5f, 0));
    return item;
  };
  auto* facebook = shareButton("sns_f.png", "FacebookBtn", &NativeLauncher::openFacebookDialog);
  auto* twitter = shareButton("sns_t.png", "TwitterBtn", &NativeLauncher::openTweetDialog);
  auto* line = shareButton("sns_l.png", "LineBtn", &NativeLauncher::openLineDialog);
  const float half = facebook->getContentSize().width / 2;
  facebook->setPosition(page.width / 2, y);
  twitter->setPosition(page.width / 2 - half - 80, y);
  line->setPosition(page.width / 2 + half + 80, y);
  auto* menu = engine::Menu::create(twitter, facebook, line);
  menu->setPosition(0, 0);
  menu->setSwallowTouches(false);  // a drag that starts on a share button scrolls the page, sharing nothing
  layer->addChild(menu, SNS_MENU_TAG, SNS_MENU_TAG);
}

void RecordScene::showPeform(engine::Node* layer) {
  const float barY = addSectionBar(layer, visibleOrigin.x, {"record_bar_m.png", 0.5f, MEDAL_BAR_BELOW_TOP, {120, -3}, 0.5f},
                                   counterFormat(dataManager->getAchivementNum(), MEDAL_COUNT));
  std::optional<ReadingGrid> grid;
  for (int i = 0; i < MEDAL_COUNT; ++i) {
    auto* medal = engine::Sprite::createWithSpriteFrameName(dataManager->isAchivementFlg(i) ? MEDAL_FILENAME[i]
                                                                                            : kSecretMedal);
    const engine::Size size = medal->getContentSize();
    // The first row's middle stands a medal and 30 points below the bar's.
    if (!grid) grid.emplace(engine::Vec2(visibleOrigin.x + 30, barY - 30 - size.height / 2), MEDALS_PER_ROW, engine::Size(10, 0));
    medal->setAnchorPoint(engine::Vec2(0, 0.5f));
    grid->place(medal);
    layer->addChild(medal, MEDAL_TAG, MEDAL_TAG);

    auto* button = medalButtons.create("medal_button.png", [this, i](engine::Button*) {
      AudioManager::getInstance()->clickSound();
      showMedalWindow(i);
    });
    button->setName("MedalBtn" + std::to_string(i));
    button->setPosition(medal->getPositionX() + size.width / 2, medal->getPositionY());
    layer->addChild(button, MEDAL_BTN_TAG, MEDAL_BTN_TAG);
  }
}

void RecordScene::showStory(engine::Node* layer) {
  const float barY = addSectionBar(layer, visibleOrigin.x, {"record_bar_s.png", 0, STORY_BAR_BELOW_TOP, {180, 10}, 0},
                                   counterFormat(dataManager->getOpenNum(), STORY_COUNT));
  std::optional<ReadingGrid> grid;
  for (int i = 0; i < STORY_COUNT; ++i) {
    const int date = dataManager->getOpenDate(i);  // the day of its first showing, 0 while locked
    const bool open = date != 0;
    auto* title = pageText(open ? ScenarioLayer::SCENARIO_TITLE[i] : kLockedTitle, 30);
    auto* item = engine::MenuItemLabel::create(title, [this, i](engine::Ref*) {
      if (!pageButtons.isTap()) return;
      AudioManager::getInstance()->clickSound();
      showScenario(i);
    });
    item->setName("StoryBtn" + std::to_string(i));
    item->setDisabledColor(engine::Color3B::BLACK);  // a locked row stays black, like its date
    item->setEnabled(open);
    item->setAnchorPoint(engine::Vec2(0, 0));
    // One title a row, 10 points apart; the first stands on a line 60 points below the bar.
    if (!grid) grid.emplace(engine::Vec2(visibleOrigin.x + 30, barY - 60 + item->getContentSize().height), 1, engine::Size(0, 10));
    grid->place(item);
    auto* menu = engine::Menu::create(item);
    menu->setPosition(0, 0);
    menu->setSwallowTouches(false);  // a drag that starts on a title still scrolls the page
    layer->addChild(menu, STORY_MENU_TAG, STORY_MENU_TAG);

    auto* day = pageText(open ? dateFormat(date) : kLockedDate, 30);
    day->setAnchorPoint(engine::Vec2(1, 0));
    day->setPosition(visibleOrigin.x + visibleSize.width - 30, item->getPositionY());
    layer->addChild(day, STORY_DATE_TAG, STORY_DATE_TAG);
  }
}

// ---------------------------------------------------------------------------------------------
// On top of the page

void RecordScene::showMedalWindow(int i) {
  if (i < 0 || i >= MEDAL_COUNT) return;
  engine::Node* frame = nullptr;
  auto* overlay =
      WindowFrame::openWindow(this, WINDOW_TAG, {visibleOrigin, visibleSize}, engine::Size(530, 350), 20, &frame);
  const engine::Vec2 centre = frame->getPosition();

  const bool held = dataManager->isAchivementFlg(i);
  auto* picture = addFrameSprite(overlay, held ? std::string("w_") + MEDAL_FILENAME[i] : std::string("w_") + kSecretMedal,
                                 engine::Vec2(0, 1),
                                 engine::Vec2(WindowFrame::left(frame) + 60, WindowFrame::top(frame) - 50));
  const engine::Rect box = picture->getBoundingBox();
  if (held) addFrameSprite(overlay, "sumi.png", engine::Vec2(0.5f, 0.5f), centre);

  auto* heading = WindowFrame::text(kMedalWindowHeading, 40);
  heading->setAnchorPoint(engine::Vec2(0, 0.5f));
  heading->setPosition(box.getMaxX() + 30, box.getMidY());
  overlay->addChild(heading);

  auto* divider = addFrameSprite(overlay, "border.png", engine::Vec2(0.5f, 1), engine::Vec2(centre.x, box.getMinY() - 20));

  auto* condition = WindowFrame::text(ACHIVEMENT_TEXT[i], 40, 450, engine::TextAlign::Left);
  condition->setAnchorPoint(engine::Vec2(0, 1));
  const float conditionTop = divider->getBoundingBox().getMinY() - 40;
  condition->setPosition(WindowFrame::left(frame) + 50, conditionTop);
  // The longest conditions take two lines at the full size, more than the window has room for
  // below the divider: they are written smaller until they fit inside the frame's border.
  const float room = conditionTop - (WindowFrame::bottom(frame) + CONDITION_MARGIN);
  for (float size = 40; condition->getContentSize().height > room && size > CONDITION_MIN_SIZE;) {
    size -= 2;
    condition->setFontSize(size);
  }
  overlay->addChild(condition);

  WindowFrame::addCloseButton(overlay, frame, [this](engine::Ref*) {
    AudioManager::getInstance()->clickSound();
    removeChildByTag(WINDOW_TAG);
  });
}

void RecordScene::showScenario(int i) {
  // Its pictures are made behind the page first (in a window, a frame or two); a second story
  // asked for meanwhile waits for none.
  if (storyComing) return;
  storyComing = true;
  engine::WeakRef<RecordScene> self(this);
  ScreenTextures::prepare(ScreenTextures::story(), [self, i] {
    RecordScene* screen = self.get();
    if (!screen) return;
    screen->storyComing = false;
    if (!screen->getChildByTag(SCENARIO_TAG)) ScenarioLayer::play(screen, i, false);
  });
}

std::string RecordScene::getSnsFileName() const { return engine::FileUtils::getInstance().fullPathForFilename("sns.jpg"); }

// ---------------------------------------------------------------------------------------------
// Texts

std::string RecordScene::numberFormat(Money v) { return HeaderLayer::numberFormat(v); }

std::string RecordScene::dateFormat(int yyyymmdd) {
  char text[40];
  std::snprintf(text, sizeof text, "%d/%d/%d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
  return text;
}

std::string RecordScene::counterFormat(int held, int total) {
  char text[40];
  std::snprintf(text, sizeof text, "%d/%d (%d%%)", held, total, total > 0 ? held * 100 / total : 0);
  return text;
}

std::string RecordScene::shareMessage(Money totalMoney) {
  std::string message = kShareFormat;
  const std::size_t at = message.find("%s");
  if (at != std::string::npos) message.replace(at, 2, numberFormat(totalMoney));
  return message + settings::GAME_PAGE_URL;
}

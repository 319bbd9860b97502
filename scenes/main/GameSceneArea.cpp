// The office's debtor list (ten strips in a scroll view, each with its office, walking character,
// income and loan count, and the plus button that opens its window) and the figures of every
// unlocked debtor walking to the desk, one for each loan, at most 50 at a time.
#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ScreenFrame.h"
#include "scenes/common/UILayer.h"
#include "scenes/main/AreaCharacter.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Height of the scrolled content. showArea puts the first strip's upper edge at this y and moves
// down by each background picture's height, so the value has to agree with the ten heights added
// together; otherwise the list ends in a gap, or its last strips slip below y 0.
constexpr float kListHeight = 2130;

// Tags inside the debtor list's container, by debtor number n = 1 to 10.
int backgroundTag(int n) { return 24 - n; }
// The offsets lie ten apart, so the tag ranges never meet: backgrounds take 14 to 23, offices 24
// to 33, up to the loan counts at 84 to 93. showArea also passes each tag as the z order, so
// changing an offset changes what covers what: the shade lies over the walking character, and the
// income label over both.
int officeTag(int n) { return 34 - n; }
int characterTag(int n) { return 44 - n; }
int shadowTag(int n) { return 54 - n; }
int veilTag(int n) { return 64 - n; }
int incomeTag(int n) { return 74 - n; }
int plusMenuTag(int n) { return 84 - n; }
int countTag(int n) { return 94 - n; }

// The pattern must take exactly one int. Text longer than 47 characters is cut off, which the
// short frame and node names used here never reach.
std::string format(const char* pattern, int a) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, a);
  return text;
}
std::string format(const char* pattern, int a, int b) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, a, b);
  return text;
}

engine::Sprite* sprite(const std::string& frame, engine::Vec2 anchor, engine::Vec2 position) {
  auto* s = engine::Sprite::createWithSpriteFrameName(frame);
  s->setAnchorPoint(anchor);
  s->setPosition(position);
  return s;
}

// The white, black-outlined labels of a strip.
engine::Label* stripLabel(const std::string& text, float size, engine::Vec2 anchor, engine::Vec2 position) {
  auto* label = engine::Label::createWithTTF(text, GAME_FONT, size);
  label->enableOutline(engine::Color4B(0, 0, 0, 255), 5);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  return label;
}

// Shared by showArea, updateAreaMoney and areaUnlockAnim, so a label reads the same whether it is
// newly built or refreshed.
std::string incomeText(DataManager* data, int i) { return HeaderLayer::numberFormat(data->getPointSecond(i)) + " /秒"; }
std::string countText(DataManager* data, int i) { return format("%d", data->getAreaNum(i)) + "回"; }

}  // namespace

// Null until showArea has added the list, so callers have to check the result before they look up
// a strip in it.
engine::Node* GameScene::areaContainer() const {
  auto* list = getChildByTag(AREA_LIST_TAG);
  return list ? list->getChildByTag(AREA_CONTAINER_TAG) : nullptr;
}

engine::Node* GameScene::officePicture() const {
  auto* grid = getChildByTag(OFFICE_TAG);
  return grid ? grid->getChildByName("MainChara") : nullptr;
}

// i counts from 0, while the tags count from 1 and the button's name from 0 again: for i = 0 this
// looks in the menu with tag 83 for "PlusBtn0".
engine::Node* GameScene::plusButton(int i) const {
  auto* container = areaContainer();
  auto* menu = container ? container->getChildByTag(plusMenuTag(i + 1)) : nullptr;
  return menu ? menu->getChildByName(format("PlusBtn%d", i)) : nullptr;
}

// Builds the list from the data as it stands now: ten strips into a plain layer, that layer into a
// scroll view between office and footer, then the floor picture. Nothing here follows later
// changes; updateAreaMoney refreshes the labels and areaUnlockAnim turns a locked strip into an
// open one, both finding the nodes by the tags given here.
void GameScene::showArea() {
  auto* container = engine::Layer::create();
  const float width = visibleSize.width + visibleOrigin.x;
  container->setContentSize(engine::Size(width, kListHeight));
  container->setAnchorPoint(engine::Vec2(0.5f, 1));

  const bool tutorial = !dataManager->isTutorialDone();
  float y = 0;
  for (int n = 1; n <= 10; ++n) {
    const int i = n - 1;
    // y is the height used up by the strips above. Since the y axis points upwards, it is taken
    // off the container's height to get this strip's upper edge.
    const float top = kListHeight - y;
    auto* background = sprite(format("area_bg%02d.png", n), engine::Vec2(0.5f, 1), engine::Vec2(visibleSize.width / 2, top));
    // The row's wall and floor, and its shade, go on into the screen's margins.
    ScreenFrame::addMirroredSides(background);
    container->addChild(background, backgroundTag(n), backgroundTag(n));
    const engine::Size bgSize = background->getContentSize();
    auto* shade = sprite("area_bg_kage.png", engine::Vec2(0.5f, 1), background->getPosition());
    ScreenFrame::addPlainEdges(shade);
    container->addChild(shade, shadowTag(n), shadowTag(n));

    // Levels count from 1 but the office pictures from 00, so debtor 3 at level 1 shows
    // area_m_03_00.png.
    if (dataManager->getAreaUnlock(i) == 1) {
      container->addChild(sprite(format("area_m_%02d_%02d.png", n, dataManager->getAreaLv(i) - 1), engine::Vec2(0, 1),
                                 engine::Vec2(0, top)),
                          officeTag(n), officeTag(n));
      auto* character = sprite(format("area_s_chara%02d_00.png", n), engine::Vec2(0.5f, 1),
                               engine::Vec2(background->getBoundingBox().getMaxX(), top - 10));
      container->addChild(character, characterTag(n), characterTag(n));
      // The start is staggered: the first character waits 0.5 seconds, the tenth 0.05. The
      // character runs this sequence itself, so the captured pointer is still good when the
      // callback comes.
      character->runAction(engine::Sequence::create(
          engine::DelayTime::create(0.5f / static_cast<float>(n)),
          engine::CallFunc::create([this, character, i] { moveCharaAction(character, i); })));
      container->addChild(stripLabel(incomeText(dataManager, i), 32, engine::Vec2(1, 0),
                                     engine::Vec2(visibleOrigin.x + visibleSize.width - 20, top - bgSize.height + 10)),
                          incomeTag(n), incomeTag(n));
      container->addChild(stripLabel(countText(dataManager, i), 28, engine::Vec2(0, 1), engine::Vec2(5, top - 5)),
                          countTag(n), countTag(n));
    } else {
      auto* veil = sprite("area_bg_secret.png", engine::Vec2(0.5f, 1), background->getPosition());
      ScreenFrame::addPlainEdges(veil);  // its padlock stays in the middle
      container->addChild(veil, veilTag(n), veilTag(n));
      // The placeholder carries the same tag as a real office picture, which lets areaUnlockAnim
      // find it and swap its frame instead of adding a second node.
      container->addChild(sprite(format("area_m_%02d_secret.png", n), engine::Vec2(0, 1), engine::Vec2(0, top)),
                          officeTag(n), officeTag(n));
    }

    auto* normal = engine::Sprite::createWithSpriteFrameName("plus.png");
    auto* pressed = engine::Sprite::createWithSpriteFrameName("plus.png");
    pressed->setScale(0.9f);
    auto* plus = engine::MenuItemSprite::create(normal, pressed, [this, i](engine::Ref*) { pressPlusBtn(i); });
    plus->setName(format("PlusBtn%d", i));
    const float buttonWidth = plus->getContentSize().width;
    plus->setPosition(background->getPositionX() + bgSize.width / 2 - buttonWidth / 2 - 10, top - bgSize.height / 2);
    // Disabled during the tutorial; areaBtnEnable switches the buttons on without rebuilding the
    // list.
    plus->setEnabled(!tutorial);
    auto* menu = engine::Menu::create(plus);
    menu->setPosition(0, 0);
    container->addChild(menu, plusMenuTag(n), plusMenuTag(n));
    y += bgSize.height;
  }

  auto* officeBackground = getChildByTag(BACKGROUND_TAG);
  const float officeHeight = officeBackground ? officeBackground->getContentSize().height : 0;
  // The footer's height counts from the bottom of the design area, so on a window wider than the
  // design the list still ends 20 points above the bar. A window too low for the office picture
  // and the footer leaves no room for the list rather than a negative one.
  const float footerHeight = footerLayer ? footerLayer->getContentSize().height : visibleOrigin.y + UILayer::BAR_HEIGHT;
  // The list begins 20 points above the office picture's lower edge, but those 20 are not added to
  // its height, so its lower end rises by as much. With origin 0, a visible height of 1136, an
  // office of 400 and a footer of 100, top is 756, height 636, and the list ends at 120.
  const float top = visibleOrigin.y + visibleSize.height - officeHeight + 20;
  const float height = std::max(0.0f, visibleOrigin.y + visibleSize.height - officeHeight - footerHeight);
  auto* list = engine::ScrollView::create();
  list->setAnchorPoint(engine::Vec2(0.5f, 1));
  list->setContentSize(engine::Size(width, height));
  list->setBounceEnabled(true);
  list->setDirection(engine::ScrollView::Direction::VERTICAL);
  list->setClippingAcross(false);  // the rows' sides show in the margins
  // The scroll range comes from this size, so it has to be that of the layer holding the strips.
  list->setInnerContainerSize(container->getContentSize());
  list->setPosition(visibleOrigin.x + visibleSize.width / 2, top);
  // Below the office, down to the footer, however tall the screen is.
  list->followScreen(engine::Vec2(0.5f, 1), engine::Vec2(0, 1));
  list->addChild(container, AREA_CONTAINER_TAG, AREA_CONTAINER_TAG);
  addChild(list, AREA_LIST_TAG, AREA_LIST_TAG);

  // Up from the footer's top: the gap under the list and whatever a bounce uncovers. The picture
  // is as tall as the list can be and is drawn unscaled (a stretched picture costs a software
  // renderer dearly); above a shorter list the office background hides the rest of it.
  auto* floor = engine::Sprite::createWithSpriteFrameName("area_bg_floor.png");
  // When the footer reaches as high as the list's upper edge there is nothing to fill, and the
  // floor is not added to the scene.
  if (top > footerHeight) {
    floor->setAnchorPoint(engine::Vec2(0.5f, 0));
    floor->setPosition(winSize.width / 2, footerHeight);
    floor->followScreen(engine::Vec2(0.5f, 0));
    ScreenFrame::addBleed(floor, "area_bg_floor.png", true, false);
    addChild(floor, LIST_FLOOR_TAG, LIST_FLOOR_TAG);
  }
}

// At 1000 loans the button still clicks but opens nothing. Below that, the unlock state picks the
// window: adding loans for an open debtor, unlocking for a closed one.
void GameScene::pressPlusBtn(int i) {
  audioManager->playSound("se/click.mp3");
  if (dataManager->getAreaNum(i) >= 1000) return;
  if (dataManager->getAreaUnlock(i))
    showAreaAddNumWindow(i);
  else
    showAreaUnlockWindow(i);
}

void GameScene::updateAreaMoney(int i) {
  engine::Node* container = areaContainer();
  if (!container) return;
  auto* income = container->getChildByTag<engine::Label>(incomeTag(i + 1));
  // A locked strip has no income label, so the call ends here without effect.
  if (!income) return;
  income->setString(incomeText(dataManager, i));
  if (auto* count = container->getChildByTag<engine::Label>(countTag(i + 1))) count->setString(countText(dataManager, i));
}

// plusButton returns null when the list or a button is absent, and the cast passes that null on,
// so this may be called before the list exists.
void GameScene::areaBtnEnable() {
  for (int i = 0; i < 10; ++i)
    if (auto* plus = dynamic_cast<engine::MenuItem*>(plusButton(i))) plus->setEnabled(true);
}

// Opens a locked strip in place. The data must already hold the unlocked state with a level of at
// least 1, because the level names the office picture and divides the walking time. Call it once
// per strip: another call would add a second character and second labels under the same tags. The
// veil and the labels fade during the first second; the character shows from 1 to 1.5 seconds, and
// the office is swapped at 1.5.
void GameScene::areaUnlockAnim(int i) {
  engine::Node* container = areaContainer();
  if (!container) return;
  const int n = i + 1;
  if (auto* veil = container->getChildByTag(veilTag(n)))
    veil->runAction(engine::Sequence::create(engine::FadeOut::create(1), engine::RemoveSelf::create()));
  auto* background = container->getChildByTag<engine::Sprite>(backgroundTag(n));
  if (!background) return;
  background->setSpriteFrame(format("area_bg%02d.png", n));
  const engine::Rect box = background->getBoundingBox();

  if (auto* placeholder = container->getChildByTag<engine::Sprite>(officeTag(n))) {
    // Built now and copied into the callback, which runs 1.5 seconds later, when this function's
    // locals are gone.
    const std::string office = format("area_m_%02d_%02d.png", n, dataManager->getAreaLv(i) - 1);
    placeholder->runAction(engine::Sequence::create(
        engine::DelayTime::create(1), engine::FadeOut::create(0.5f),
        engine::CallFunc::create([placeholder, office] { placeholder->setSpriteFrame(office); }),
        engine::FadeIn::create(0.5f)));
  }
  if (auto* character = sprite(format("area_s_chara%02d_00.png", n), engine::Vec2(0.5f, 1),
                               engine::Vec2(box.getMaxX(), box.getMaxY() - 10))) {
    character->setOpacity(0);
    container->addChild(character, characterTag(n), characterTag(n));
    // The fade and the walk run side by side, so the character is already moving while still
    // invisible.
    character->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::FadeIn::create(0.5f)));
    moveCharaAction(character, i);
  }
  auto* income = stripLabel(incomeText(dataManager, i), 32, engine::Vec2(1, 0),
                            engine::Vec2(visibleOrigin.x + visibleSize.width - 20, box.getMinY() + 10));
  income->setOpacity(0);
  container->addChild(income, incomeTag(n), incomeTag(n));
  income->runAction(engine::FadeIn::create(1));
  const float pictureX = container->getChildByTag(officeTag(n)) ? container->getChildByTag(officeTag(n))->getPositionX() : 0;
  auto* count = stripLabel(countText(dataManager, i), 28, engine::Vec2(0, 1),
                           engine::Vec2(pictureX + 5, box.getMaxY() - 5));
  count->setOpacity(0);
  container->addChild(count, countTag(n), countTag(n));
  count->runAction(engine::FadeIn::create(1));
}

// Walks the character between x 280 and the right of the screen without end. One leg takes 4
// seconds divided by the level: 4 seconds at level 1, 1 second at level 4. A level of 0 would
// divide by zero.
void GameScene::moveCharaAction(engine::Sprite* sprite, int i) {
  const int n = i + 1;
  const float d = 4.0f / static_cast<float>(dataManager->getAreaLv(i));
  // Whole cycles of two frames at 0.2 seconds that fit into one leg. Level 1 gives 10; level 3 has
  // legs of 1.33 seconds and gets 3 cycles, 1.2 seconds, leaving the last 0.13 without animation.
  const unsigned steps = static_cast<unsigned>(std::floor(d / 0.4f));
  auto walk = [n, steps] {
    auto* animation = engine::Animation::create();
    animation->addSpriteFrameWithName(format("area_s_chara%02d_00.png", n));
    animation->addSpriteFrameWithName(format("area_s_chara%02d_01.png", n));
    animation->setDelayPerUnit(0.2f);
    animation->setLoops(steps);
    return engine::Animate::create(animation);
  };
  const float y = sprite->getPositionY();
  const float rightX = visibleOrigin.x + visibleSize.width - sprite->getContentSize().width / 2;
  // The first leg goes left from wherever the caller placed the sprite; later ones start from
  // rightX. FlipX sets the direction rather than toggling it, so each round ends unflipped, as it
  // began.
  sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::Spawn::create(engine::MoveTo::create(d, engine::Vec2(280, y)), walk()), engine::FlipX::create(true),
      engine::Spawn::create(engine::MoveTo::create(d, engine::Vec2(rightX, y)), walk()), engine::FlipX::create(false))));
}

void GameScene::showCharacter() {
  auto* officeBackground = getChildByTag(BACKGROUND_TAG);
  const float backgroundHeight = officeBackground ? officeBackground->getContentSize().height : 0;
  const float top = visibleOrigin.y + visibleSize.height;
  const float bottom = top - backgroundHeight;
  auto& random = engine::Random::instance();
  const engine::Rect canvas = engine::Director::getInstance()->getCanvasRect();
  for (int i = 0; i < 10; ++i) {
    // A reference into the member array: the count goes up here when a figure is made and down
    // again in moveCenterAction when it arrives. It is kept per debtor, and so is the MAX_WALKERS
    // limit.
    int& w = walkingCount[i];
    const int loans = dataManager->getAreaNum(i);
    if (dataManager->getAreaUnlock(i) != 1 || w >= loans) continue;
    // j and w both grow with each figure, so one call closes about half of the gap. With 10 loans
    // and nobody walking it stops after 5; if none has arrived by the next call, that one adds 3.
    for (int j = 0; j < loans - w && w <= MAX_WALKERS - 1;) {
      AreaCharacter* figure = AreaCharacter::create(i);
      if (!figure) return;
      ++w;
      float y = bottom;
      // About half of the figures start at the office picture's lower edge. The rest get a height
      // from 80 below that edge to 80 below the picture's middle: with top 1000 and a picture 400
      // high, the edge is at 600 and the start between 520 and 720.
      if (random.next32() % 2 == 0)
        y = (top - backgroundHeight / 2 - 80) - backgroundHeight / 2 * static_cast<float>(random.fraction());
      // The height decides the way in. Up to 30 above the lower edge, x is spread over the
      // screen's width; higher up, the figure starts 100 points outside the left or right edge.
      float x;
      if (y <= bottom + 30)
        x = static_cast<float>(random.fraction()) * (visibleOrigin.x + visibleSize.width - figure->getContentSize().width / 2);
      else  // in from beyond the edges of the whole screen, however wide it is
        x = random.next32() % 2 == 1 ? canvas.getMaxX() + 100 : canvas.getMinX() - 100;
      figure->setPosition(x, y);
      figure->followScreen(engine::Vec2(0.5f, 1));
      figure->setVisible(false);
      addChild(figure, WALKER_TAG, WALKER_TAG);
      // Raised before the call, so the first figure passes 1 and moveCenterAction never divides by
      // 0.
      ++j;
      moveCenterAction(figure, i, j);
    }
  }
}

// Sends one figure to the desk. Its position must be set beforehand, since the tilt is worked out
// from x, and it must have been counted in walkingCount, since arrival takes one off.
void GameScene::moveCenterAction(engine::Sprite* figure, int i, int j) {
  engine::Node* office = officePicture();
  const engine::Vec2 target = office ? engine::Vec2(office->getPositionX(), office->getPositionY() - 250)
                                     : engine::Vec2(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y);
  const float x = figure->getPositionX();
  // Tilt by the third of the window it starts in: at a width of 640, x 100 gives 30 degrees, 300
  // none and 500 minus 30.
  figure->setRotation(x < winSize.width / 3 ? 30.0f : x < 2 * winSize.width / 3 ? 0.0f : -30.0f);

  float f = static_cast<float>(engine::Random::instance().fraction());
  // Brings the walking time into 0.8 to 1.6 seconds: 0.3 becomes 1.1, while 0.9 stays.
  if (f < 0.8f) f += 0.8f;

  auto* animation = engine::Animation::create();
  // These frames are numbered from 0, unlike the list's area_s_chara frames, which start at 01.
  animation->addSpriteFrameWithName(format("main_s_chara%02d_00.png", i));
  animation->addSpriteFrameWithName(format("main_s_chara%02d_01.png", i));
  animation->setDelayPerUnit(0.1f);
  figure->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));

  // The wait is 1 second for the first figure, 0.5 for the second, 0.1 for the tenth, so a group
  // does not appear at once. The count is lowered before RemoveSelf because the sequence belongs
  // to the figure and should not be relied on after its removal.
  figure->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f / static_cast<float>(j)), engine::Show::create(),
                                             engine::MoveTo::create(f, target),
                                             engine::CallFunc::create([this, i] { --walkingCount[i]; }),
                                             engine::RemoveSelf::create()));
}

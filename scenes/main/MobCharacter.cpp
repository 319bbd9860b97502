/*
 * Plays an intruder's visit to the office, from his walk in to his removal. He walks to a spot
 * left of the middle and fidgets there until a tap hits him or moveExit sends him away. A tap
 * collects the reward from DataManager, and a car then knocks him off the screen before a banner
 * names the amount; if the visit is already settled he just fades out. touchCount is shared by the
 * tap and the exit, so only one of them decides the visit. The main music returns when the
 * banner's callback or the fade has run.
 */
#include "scenes/main/MobCharacter.h"

#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Director.h"
#include "scenes/common/CutIn.h"
#include "scenes/common/UILayer.h"
#include "scenes/main/GameScene.h"
#include "state/DataManager.h"

#include <cinttypes>
#include <cstdio>

namespace {

// One pass shows both pictures for `delay` each, so the whole lasts 2 x delay x loops: the walk's
// 0.3 and 9 give 5.4 seconds.
engine::Animate* frames(const char* first, const char* second, float delay, unsigned loops) {
  auto* animation = engine::Animation::create();
  animation->addSpriteFrameWithName(first);
  animation->addSpriteFrameWithName(second);
  animation->setDelayPerUnit(delay);
  animation->setLoops(loops);
  return engine::Animate::create(animation);
}

}  // namespace

MobCharacter* MobCharacter::create(engine::Node* scene) { return engine::makeRef<MobCharacter>(scene); }

// Fails before any listener exists if the picture is missing. The scene is kept as a plain
// pointer, which the touch callbacks pass on, so it has to outlive the sprite.
bool MobCharacter::init(engine::Node* scene) {
  if (!initWithSpriteFrameName("random_win.png")) return false;
  touchCount = 0;
  boundScene = scene;
  auto* listener = engine::EventListenerTouchOneByOne::create();
  // A touch that hits him goes no further, so it does not also press what lies beneath.
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
    return onTouchBegan(touch, event, boundScene);
  };
  listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
  getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Only the x is chosen here; he keeps his current height, so he must be positioned before this is
// called. repeatAnim starts once both the steps and the move have finished.
void MobCharacter::anim() {
  auto* director = engine::Director::getInstance();
  const float x = director->getVisibleOrigin().x + director->getVisibleSize().width / 2 - 100;
  runAction(engine::Sequence::create(
      engine::Spawn::create(frames("random_win00_a.png", "random_win01_a.png", 0.3f, 9),
                            engine::MoveTo::create(WALK_SECONDS, engine::Vec2(x, getPositionY()))),
      engine::CallFunc::create([this] { repeatAnim(); })));
}

void MobCharacter::repeatAnim() {
  // Has no end of its own; stopAllActions in the tap or in moveExit breaks it off.
  runAction(engine::RepeatForever::create(frames("random_win00_b.png", "random_win01_b.png", 0.2f, 1)));
}

// The bounding box is in the parent's coordinates, so the touch is converted to them first. A miss
// returns false and leaves the touch to others. ownerScene is set only on a hit, and the rest of
// the tap works with it.
bool MobCharacter::onTouchBegan(engine::Touch* touch, engine::Event*, engine::Node* layer) {
  if (!getBoundingBox().containsPoint(getParent() ? getParent()->convertToNodeSpace(touch->getLocation())
                                                  : touch->getLocation()))
    return false;
  ownerScene = layer;
  return true;
}

void MobCharacter::onTouchEnded(engine::Touch*, engine::Event*) {
  // Only the first tap counts. moveExit raises the count as well, so an intruder already leaving
  // cannot be tapped for a reward.
  if (++touchCount > 1) return;
  if (!ownerScene) return;
  if (auto* footer = dynamic_cast<UILayer*>(ownerScene->getChildByTag(UILayer::TAG))) footer->removeMobBadge();
  DataManager* data = DataManager::getInstance();
  // The state is asked only after the tutorial; the tutorial's intruder always goes on to the car.
  if (data->isTutorialDone() && data->getImpedimentState() == 0) {
    // His visit was settled before this tap (the credit for an absence took his theft): nothing
    // to drive off any more.
    moveExit();
    return;
  }
  // Ends the walk or the fidgeting, which would otherwise pull against the throw that follows.
  stopAllActions();
  const Money reward = data->crushImpediment();
  if (!data->isTutorialDone()) ownerScene->removeChildByTag(GameScene::ARROW_TAG);
  moveCar(reward);
}

// Three sequences run on one clock. The car crosses in 1 second, the flash appears at 0.5, and he
// is thrown from 0.5 to 1.5. The banner comes at 1.7 and he is removed at 3.7. Changing the car's
// speed means moving the two 0.5 delays with it.
void MobCharacter::moveCar(Money reward) {
  auto* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size size = director->getVisibleSize();
  // The car comes and goes beyond the edges of the whole screen, however wide it is.
  const engine::Rect canvas = director->getCanvasRect();
  const engine::Vec2 at = getPosition();

  auto* car = engine::Sprite::createWithSpriteFrameName("car.png");
  car->setPosition(canvas.getMaxX() + 300, at.y);
  car->followScreen(engine::Vec2(0.5f, 1));
  ownerScene->addChild(car, GameScene::CAR_TAG, GameScene::CAR_TAG);
  car->runAction(engine::Sequence::create(engine::MoveTo::create(1, engine::Vec2(canvas.getMinX() - 300, at.y)),
                                          engine::RemoveSelf::create()));
  auto* hit = engine::Sprite::createWithSpriteFrameName("car_effect.png");
  hit->setPosition(at.x + 20, at.y);
  hit->setOpacity(0);
  hit->followScreen(engine::Vec2(0.5f, 1));
  ownerScene->addChild(hit, GameScene::CAR_EFFECT_TAG, GameScene::CAR_EFFECT_TAG);
  hit->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.1f),
                                          engine::FadeOut::create(0.5f), engine::RemoveSelf::create()));
  runAction(engine::Sequence::create(
      engine::DelayTime::create(0.5f),
      engine::Spawn::create(engine::Repeat::create(engine::RotateBy::create(0.1f, 180), 10),
                            engine::MoveTo::create(1, engine::Vec2(canvas.getMinX() - 100, origin.y + size.height - 100))),
      engine::DelayTime::create(0.2f), engine::CallFunc::create([this, reward] { showCrushCutIn(reward); }),
      engine::DelayTime::create(2), engine::RemoveSelf::create()));
}

// The callback captures nothing and fetches its managers itself, so it does not depend on the
// intruder still existing when it runs.
void MobCharacter::showCrushCutIn(Money reward) {
  char caption[48];
  std::snprintf(caption, sizeof caption, "%" PRIu64 "円回收成功", reward);
  CutIn::showBanner(ownerScene, "cut_02.png", caption, "se/cutin_success.mp3", [] {
    AudioManager::getInstance()->playBgm("bgm/main.mp3");
    DataManager* data = DataManager::getInstance();
    // Takes the same steps as GameScene::completeTutorialStep: advance, save, then clear the flag
    // so that the next step can be staged.
    if (data->isTutorialIntruderStep()) {
      data->addTutorialState();
      data->save();
      data->setTutorialFlg(false);
    }
  });
}

// Leaves without a reward: he stands still for 1.6 seconds, fades for 0.5 and is removed. The
// count is raised first to shut out taps during that time.
void MobCharacter::moveExit() {
  ++touchCount;
  stopAllActions();
  runAction(engine::Sequence::create(engine::DelayTime::create(1.6f), engine::FadeOut::create(0.5f),
                                     engine::CallFunc::create([this] {
                                       AudioManager::getInstance()->playBgm("bgm/main.mp3");
                                       touchCount = 0;
                                     }),
                                     engine::RemoveSelf::create()));
}

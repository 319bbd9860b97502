// The intruder as the office sees him: he comes when the once-a-second check finds him due (or
// the tutorial brings him), with his music and the notification of the next one, and he leaves
// with his theft when he has stayed two hours.
#include "audio/AudioManager.h"
#include "bridge/NativeLauncher.h"
#include "engine/action/Actions.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/CutIn.h"
#include "scenes/main/GameScene.h"
#include "scenes/main/MobCharacter.h"
#include "state/DataManager.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

void GameScene::showMobChara() {
  if (getChildByTag(MOB_TAG)) return;
  audioManager->playBgm("bgm/impediment.mp3");

  const std::int64_t now = engine::Clock::current().now();
  if (dataManager->setImpedimentArrival(now)) engine::log("打扰出现时间更新");
  if (dataManager->isTutorialDone())
    engine::log("打扰出现时间确认: %lld", static_cast<long long>(dataManager->getImpedimentTime()));

  const int interval = static_cast<int>(dataManager->getImpedimentInterval(now));
  engine::log("interval: %d", interval);
  NativeLauncher::cancelLocalNotification(1);
  NativeLauncher::setLocalNotification("凶恶犯出现中！请迅速击退。", interval, 1);

  MobCharacter* mob = MobCharacter::create(this);
  if (!mob) return;
  auto* background = getChildByTag(BACKGROUND_TAG);
  const float y = background ? background->getPositionY() - background->getContentSize().height / 2 - 100
                             : visibleOrigin.y + visibleSize.height / 2;
  // In from beyond the left edge of the whole screen, along the office's street.
  mob->setPosition(engine::Director::getInstance()->getCanvasRect().getMinX() - 200, y);
  mob->followScreen(engine::Vec2(0.5f, 1));
  addChild(mob, MOB_TAG, MOB_TAG);

  if (!dataManager->isTutorialDone()) {
    auto* arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0));
    arrow->setPosition(mob->getPositionX() - 30, mob->getPositionY() + mob->getContentSize().height / 2);
    arrow->followScreen(engine::Vec2(0.5f, 1));
    addChild(arrow, ARROW_TAG, ARROW_TAG);
    arrow->runAction(engine::RepeatForever::create(engine::Blink::create(2, 5)));
    arrow->runAction(engine::MoveTo::create(MobCharacter::WALK_SECONDS,
                                            engine::Vec2(visibleOrigin.x + visibleSize.width / 2 - 130,
                                                         arrow->getPositionY())));
  }
  mob->anim();
}

namespace {

// The theft banner: what was taken, with its sound.
void showTheftBanner(engine::Node* scene, Money amount) {
  char caption[48];
  std::snprintf(caption, sizeof caption, "%" PRIu64 "円被夺走了", amount);
  CutIn::showBanner(scene, "cut_03.png", caption, "se/cutin_failed.wav");
}

}  // namespace

void GameScene::exitMobChara() {
  auto* mob = dynamic_cast<MobCharacter*>(getChildByTag(MOB_TAG));
  if (!mob) return;
  const Money amount = dataManager->exitImpediment();
  showTheftBanner(this, amount);
  mob->moveExit();
}

void GameScene::settleImpediments() {
  auto* mob = dynamic_cast<MobCharacter*>(getChildByTag(MOB_TAG));
  Money taken = 0;
  if (dataManager->settleImpediments(mob && mob->getTouchCount() == 0, taken) == 0) return;
  showTheftBanner(this, taken);
  // One standing here whose visit is over leaves at the next frame, without a theft of his own;
  // when the newest visit is still under way he stays as that one.
}

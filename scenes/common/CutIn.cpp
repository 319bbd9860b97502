/*
 * Slides a picture across the screen and takes it away again, using engine actions alone, with no
 * state kept between calls. Both kinds of cut-in place their node at the shared start point, add
 * it to the parent and run a sequence built around the same three moves. A banner's caption is a
 * separate node with its own sequence, timed like the picture's.
 */
#include "scenes/common/CutIn.h"

#include "audio/AudioManager.h"
#include "engine/action/Actions.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"

namespace {

engine::Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }
engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }
// A cut-in comes and goes beyond the edges of the whole screen, however wide it is.
engine::Rect canvas() { return engine::Director::getInstance()->getCanvasRect(); }

// The name is captured by value because the action runs after the caller's string may be gone.
engine::CallFunc* playSound(const std::string& sound) {
  return engine::CallFunc::create([sound] { AudioManager::getInstance()->playSound(sound); });
}

}  // namespace

// On a canvas from x = -100 to 740, a cut-in starts at 1140 and leaves towards -500.
float CutIn::startX() { return canvas().getMaxX() + 400; }

float CutIn::startY() { return visibleOrigin().y + visibleSize().height / 2 + 150; }

// Takes 0.3 + 1 + 0.3 = 1.6 s. MoveTo starts from wherever the node stands, so callers must place
// it at startX() and the same y first, or it would drift in at a slant.
engine::FiniteTimeAction* CutIn::slide(float y) {
  const float centre = visibleOrigin().x + visibleSize().width / 2;
  const float away = canvas().getMinX() - 400;
  return engine::Sequence::create(engine::MoveTo::create(SLIDE_SECONDS, engine::Vec2(centre, y)),
                                  engine::DelayTime::create(STAY_SECONDS),
                                  engine::MoveTo::create(SLIDE_SECONDS, engine::Vec2(away, y)));
}

engine::Sprite* CutIn::showMedal(engine::Node* parent) {
  auto* medal = engine::Sprite::createWithSpriteFrameName("achievements.png");
  medal->setPosition(startX(), startY());
  medal->followScreen(engine::Vec2(0.5f, 0.5f));
  parent->addChild(medal, MEDAL_TAG, MEDAL_TAG);
  medal->runAction(engine::Sequence::create(playSound("se/cutin_success.mp3"), slide(startY()),
                                            engine::RemoveSelf::create()));
  return medal;
}

void CutIn::showBanner(engine::Node* scene, const std::string& frame, const std::string& caption,
                       const std::string& sound, std::function<void()> afterSlide) {
  auto* picture = engine::Sprite::createWithSpriteFrameName(frame);
  const engine::Vec2 at(startX(), startY());
  picture->setPosition(at);
  picture->followScreen(engine::Vec2(0.5f, 0.5f));
  scene->addChild(picture, BANNER_TAG, BANNER_TAG);
  engine::CallFunc* after = afterSlide ? engine::CallFunc::create(std::move(afterSlide)) : nullptr;
  picture->runAction(engine::Sequence::create(playSound(sound), slide(at.y), after, engine::RemoveSelf::create()));

  // The picture is already running by now, so an empty caption leaves out only the text.
  if (caption.empty()) return;
  auto* label = engine::Label::createWithTTF(caption, GAME_FONT, 24, engine::Size(),
                                             engine::TextAlign::Center);
  label->setAnchorPoint(engine::Vec2(0.5f, 0));
  // The label is anchored at its bottom edge, so its text starts 30 above the picture's lower
  // edge: for a picture 200 high centred at 718, 718 - 100 + 30 = 648.
  const float y = at.y - picture->getContentSize().height / 2 + 30;
  label->setPosition(at.x, y);
  label->followScreen(engine::Vec2(0.5f, 0.5f));
  scene->addChild(label, CAPTION_TAG, CAPTION_TAG);
  // The caption slides at its own y, with the picture's timings, so the two stay together; it has
  // to remove itself too, being a child of the scene and not of the picture.
  label->runAction(engine::Sequence::create(slide(y), engine::RemoveSelf::create()));
}

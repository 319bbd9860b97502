#include "scenes/common/WindowFrame.h"

#include "audio/AudioManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/JumpBy.h"
#include "engine/action/Sequence.h"

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/ModalLayer.h"

engine::Node* WindowFrame::addFrame(engine::Node* parent, engine::Size size, engine::Vec2 centre) {
  // Without its picture the frame is a placeholder that keeps its box, so the contents keep their places.
  engine::Node* frame = engine::NineSliceSprite::createWithSpriteFrameName("window_waku.png", engine::Rect(0, 0, 180, 180),
                                                                           engine::Rect(60, 60, 60, 60));
  frame->setContentSize(size);
  frame->setPosition(centre);
  parent->addChild(frame);
  return frame;
}

engine::MenuItemSprite* WindowFrame::button(const std::string& frame, engine::MenuItem::Callback callback) {
  auto* normal = engine::Sprite::createWithSpriteFrameName(frame);
  auto* pressed = engine::Sprite::createWithSpriteFrameName(frame);
  pressed->setColor(engine::Color3B::GRAY);
  pressed->setScale(0.95f);
  return engine::MenuItemSprite::create(normal, pressed, std::move(callback));
}

engine::MenuItemSprite* WindowFrame::addButton(engine::Node* parent, const std::string& frame, engine::Vec2 anchor,
                                               engine::Vec2 position, engine::MenuItem::Callback callback) {
  auto* item = button(frame, std::move(callback));
  item->setAnchorPoint(anchor);
  item->setPosition(position);
  auto* menu = engine::Menu::create(item);
  menu->setPosition(0, 0);
  parent->addChild(menu);
  return item;
}

engine::MenuItemSprite* WindowFrame::addCloseButton(engine::Node* parent, engine::Node* frame,
                                                    engine::MenuItem::Callback callback) {
  auto* item = addButton(parent, "batsu.png", engine::Vec2(0.5f, 0.5f), engine::Vec2(right(frame) - 20, top(frame) - 20),
                         std::move(callback));
  item->setName("CloseBtn");
  return item;
}

engine::Label* WindowFrame::text(const std::string& text, float size, float wrapWidth, engine::TextAlign align) {
  auto* label = engine::Label::createWithTTF(text, FONT, size, engine::Size(wrapWidth, 0), align);
  label->setColor(engine::Color3B::BLACK);
  return label;
}

float WindowFrame::left(const engine::Node* frame) { return frame->getBoundingBox().getMinX(); }
float WindowFrame::right(const engine::Node* frame) { return frame->getBoundingBox().getMaxX(); }
float WindowFrame::top(const engine::Node* frame) { return frame->getBoundingBox().getMaxY(); }
float WindowFrame::bottom(const engine::Node* frame) { return frame->getBoundingBox().getMinY(); }

void WindowFrame::refusePrice(engine::Label* price) {
  AudioManager::getInstance()->playSound("se/error.wav");
  price->setColor(engine::Color3B::RED);
  price->runAction(engine::Sequence::create(engine::JumpBy::create(0.5f, engine::Vec2(0, 0), 10, 2),
                                            engine::CallFunc::create([price] { price->setColor(engine::Color3B::BLACK); })));
}

ModalLayer* WindowFrame::openWindow(engine::Node* screen, int tag, engine::Rect visibleArea, engine::Size size,
                                    float raise, engine::Node** frame) {
  auto* overlay = ModalLayer::create();
  screen->addChild(overlay, tag, tag);
  const engine::Vec2 centre(visibleArea.origin.x + visibleArea.size.width / 2,
                            visibleArea.origin.y + visibleArea.size.height / 2 + raise);
  *frame = addFrame(overlay, size, centre);
  return overlay;
}

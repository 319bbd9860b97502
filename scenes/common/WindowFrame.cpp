/*
 * Builds windows out of parts placed by hand around a frame. openWindow comes first and gives the
 * overlay and the frame; headings, rows and buttons are then added to the overlay as the frame's
 * siblings. Their places are worked out from the frame's bounding box, so the frame needs its
 * final size and position beforehand, and the parent passed in must be the frame's own. Heights
 * run downwards: addHeading returns where its divider ends, from which a caller can work out the
 * top of the first row.
 */
#include "scenes/common/WindowFrame.h"

#include <algorithm>

#include "audio/AudioManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/JumpBy.h"
#include "engine/action/Sequence.h"
#include "engine/input/KeyTap.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/GameFont.h"
#include "scenes/common/ModalLayer.h"

engine::Node* WindowFrame::addFrame(engine::Node* parent, engine::Size size, engine::Vec2 centre) {
  // Without its picture the frame is a placeholder that keeps its box, so the contents keep their places.
  engine::Node* frame = engine::NineSliceSprite::createWithSpriteFrameName("window_waku.png", engine::Rect(0, 0, 180, 180),
                                                                           engine::Rect(60, 60, 60, 60));
  // Only the middle of the picture stretches, while the 60-point corners keep their size: at 530
  // by 430 the middle is 410 by 310.
  frame->setContentSize(size);
  frame->setPosition(centre);
  parent->addChild(frame);
  return frame;
}

engine::MenuItemSprite* WindowFrame::button(const std::string& frame, engine::MenuItem::Callback callback) {
  // Two sprites of one picture are needed because tint and scale belong to the sprite; changing a
  // shared one would alter the normal look too.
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
  // With the menu at the parent's origin, the item's position counts in the parent's space, the
  // same one in which left(), right(), top() and bottom() give the frame's edges.
  menu->setPosition(0, 0);
  parent->addChild(menu);
  return item;
}

engine::MenuItemSprite* WindowFrame::addDefaultButton(engine::Node* parent, const std::string& frame, engine::Vec2 anchor,
                                                      engine::Vec2 position, engine::MenuItem::Callback callback) {
  auto* item = addButton(parent, frame, anchor, position, std::move(callback));
  engine::KeyTap::add(item, {engine::KeyCode::ENTER});
  return item;
}

engine::MenuItemSprite* WindowFrame::addCloseButton(engine::Node* parent, engine::Node* frame,
                                                    engine::MenuItem::Callback callback) {
  auto* item = addDefaultButton(parent, "batsu.png", engine::Vec2(0.5f, 0.5f), engine::Vec2(right(frame) - 20, top(frame) - 20),
                         std::move(callback));
  item->setName("CloseBtn");
  return item;
}

engine::Label* WindowFrame::text(const std::string& text, float size, float wrapWidth, engine::TextAlign align) {
  auto* label = engine::Label::createWithTTF(text, GAME_FONT, size, engine::Size(wrapWidth, 0), align);
  label->setColor(engine::Color3B::BLACK);
  return label;
}

float WindowFrame::left(const engine::Node* frame) { return frame->getBoundingBox().getMinX(); }
float WindowFrame::right(const engine::Node* frame) { return frame->getBoundingBox().getMaxX(); }
float WindowFrame::top(const engine::Node* frame) { return frame->getBoundingBox().getMaxY(); }
float WindowFrame::bottom(const engine::Node* frame) { return frame->getBoundingBox().getMinY(); }

float WindowFrame::addHeading(engine::Node* parent, engine::Node* frame, const std::string& title, float size,
                              float gap) {
  const float centreX = frame->getPositionX();
  auto* label = text(title, size, 0, engine::TextAlign::Center);
  label->setAnchorPoint(engine::Vec2(0.5f, 1));
  label->setPosition(centreX, top(frame) - 40);
  parent->addChild(label);
  auto* border = engine::Sprite::createWithSpriteFrameName("border.png");
  border->setAnchorPoint(engine::Vec2(0.5f, 1));
  // Each piece hangs by its top edge from the one above, so the label must be placed before its
  // box is read. With the frame's top at 700, a label 48 high ends at 612; a gap of 10 puts the
  // divider at 602, and if that is 6 high, 596 is returned.
  border->setPosition(centreX, label->getBoundingBox().getMinY() - gap);
  parent->addChild(border);
  return border->getBoundingBox().getMinY();
}

engine::Label* WindowFrame::addRow(engine::Node* parent, engine::Node* frame, const std::string& caption,
                                   const std::string& value, float top, float margin, float captionSize,
                                   float valueSize) {
  auto* left = text(caption, captionSize);
  left->setAnchorPoint(engine::Vec2(0, 1));
  // The class name is needed here: the local label hides the function of the same name, as it does
  // for the right edge below.
  left->setPosition(WindowFrame::left(frame) + margin, top);
  parent->addChild(left);
  auto* right = text(value, valueSize);
  right->setAnchorPoint(engine::Vec2(1, 0.5f));
  // Lining up the middles keeps caption and value level when their font sizes differ.
  right->setPosition(WindowFrame::right(frame) - margin, left->getBoundingBox().getMidY());
  // Comes after both labels are placed, since the room is measured from their positions.
  keepClearOf(right, left);
  parent->addChild(right);
  return right;
}

void WindowFrame::keepClearOf(engine::Label* amount, const engine::Node* caption) {
  // With the amount's right end at 500 and the caption ending at 300, 180 points are left. A
  // caption ending at 490 would give -10, so the width is held at 1 or more. The room is measured
  // once: if either label moves or the caption grows, this must be called again.
  amount->setFitWidth(std::max(1.0f, amount->getPositionX() - caption->getBoundingBox().getMaxX() - AMOUNT_GAP));
}

void WindowFrame::refusePrice(engine::Label* price) {
  AudioManager::getInstance()->playSound("se/error.wav");
  price->setColor(engine::Color3B::RED);
  // A jump by (0, 0) ends where it began, so the layout is unchanged. The action runs on the label
  // it captures, and it ends in black, the colour text() gives, whatever colour the price had
  // before.
  price->runAction(engine::Sequence::create(engine::JumpBy::create(0.5f, engine::Vec2(0, 0), 10, 2),
                                            engine::CallFunc::create([price] { price->setColor(engine::Color3B::BLACK); })));
}

ModalLayer* WindowFrame::openWindow(engine::Node* screen, int tag, engine::Rect visibleArea, engine::Size size,
                                    float raise, engine::Node** frame) {
  auto* overlay = ModalLayer::create();
  // The overlay covers the whole screen wherever it stands; what it holds keeps to the centre.
  overlay->followScreen(engine::Vec2(0.5f, 0.5f));
  // The tag is also the z-order, so a window with a higher tag covers one with a lower tag on the
  // same screen.
  screen->addChild(overlay, tag, tag);
  // An area of 640 by 1000 starting at (0, 40), with a raise of 20, gives the centre (320, 560).
  // The result is written through `frame` without a check, so callers must pass a valid pointer.
  const engine::Vec2 centre(visibleArea.origin.x + visibleArea.size.width / 2,
                            visibleArea.origin.y + visibleArea.size.height / 2 + raise);
  *frame = addFrame(overlay, size, centre);
  return overlay;
}

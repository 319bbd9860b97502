// The gallery's pages: what each node kind and action looks like when it runs.
#include "tools/gallery/GalleryPages.h"

#include "engine/action/Animate.h"
#include "engine/action/Animation.h"
#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/FlipX.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Place.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintTo.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/runtime/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/action/Liquid.h"
#include "engine/action/ProgressFromTo.h"
#include "engine/scene/Button.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/GridNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace gallery {

using namespace engine;

namespace {

// Builds the gallery's demo pages: a page function assembles a fresh Layer, starts its actions,
// schedules and listeners, and returns it, so what happens later runs from callbacks. Pictures are
// looked up by "gallery/..." names, which must be registered before a page is built. State that
// changes after the build, such as counters and elapsed time, lives in shared_ptr values captured
// by the lambdas, because the function's locals are gone by then. Nodes are captured as raw
// pointers, so a callback relies on its node still being alive. Positions are set by hand for a
// page 640 units wide, y growing upward.
constexpr float kW = 640;

// Adds the label at z-order 5, above page content added at lower orders, and returns it so that a
// page can keep the pointer and change the text later from a callback. Centre alignment matters
// for captions of two lines.
Label* caption(Node* parent, const std::string& text, Vec2 position, float size = 24) {
  Label* label = Label::create(text, size);
  label->setPosition(position);
  label->setTextColor(Color4B(230, 235, 245, 255));
  label->setAlignment(TextAlign::Center);
  parent->addChild(label, 5);
  return label;
}

// A coin in a cell of the 3-column grid of the sprites page, with the action's name below.
Sprite* coinCell(Layer* layer, int cell, const std::string& name) {
  // The remainder picks the column and the integer division picks the row, counted downward from
  // the top. Cell 5 is column 2, row 1, so it lands at x = 110 + 420 = 530 and y = 900 - 230 =
  // 670.
  const float x = 110 + (cell % 3) * 210.0f;
  const float y = 900 - (cell / 3) * 230.0f;
  Sprite* coin = Sprite::create("gallery/coin.png");
  coin->setPosition(x, y);
  layer->addChild(coin, 1);
  caption(layer, name, Vec2(x, y - 92), 22);
  return coin;
}

// The digit strip as ten atlas-like frames, for the frame animation.
std::vector<SpriteFramePtr> digitFrames() {
  std::vector<SpriteFramePtr> frames;
  TexturePtr texture = TextureCache::getInstance().addImage("gallery/digits.png");
  // Without the strip the result is an empty list, which the sprites page checks for before it
  // indexes into it.
  if (!texture) return frames;
  for (int d = 0; d < 10; ++d) {
    auto frame = std::make_shared<SpriteFrame>();
    frame->name = "digit" + std::to_string(d);
    frame->texture = texture;
    // Frames are cut from the strip at steps of 40 units: digit 7 is the rectangle starting at x =
    // 280. The numbers must match the glyph size the strip was drawn with, as must those of the
    // CharMapLabel on the labels page.
    frame->rect = Rect(d * 40.0f, 0, 40, 64);
    frames.push_back(frame);
  }
  return frames;
}

}  // namespace

// Cells 0 to 6 are coins placed by coinCell, cells 7 and 8 are digit sprites placed by hand on the
// same grid, and the coin fountain sits below them. The actions loop for as long as the page runs.
Layer* GalleryPages::spritesAndActions() {
  Layer* layer = Layer::create();

  Sprite* mover = coinCell(layer, 0, "移动\nMoveBy · MoveTo");
  // Read before the action starts, while the coin is still in its cell. MoveTo then returns to
  // this absolute point, so rounding in the relative MoveBy cannot add up to a drift over many
  // loops.
  const Vec2 moverHome = mover->getPosition();
  mover->runAction(RepeatForever::create(Sequence::create(EaseInOut::create(MoveBy::create(0.8f, Vec2(50, 0)), 2),
                                                          EaseInOut::create(MoveTo::create(0.8f, moverHome), 2))));
  // Three quarter turns make 270 degrees per round, so each pause finds the coin a quarter turn
  // short of where the previous one did.
  coinCell(layer, 1, "旋转\nRepeat(RotateBy)")->runAction(RepeatForever::create(Sequence::create(Repeat::create(RotateBy::create(0.4f, 90), 3), DelayTime::create(0.3f))));
  // The last FadeTo goes back to 255, so the next round's FadeOut begins from a fully opaque coin
  // instead of jumping.
  coinCell(layer, 2, "淡出淡入\nFadeIn/Out/To")
      ->runAction(RepeatForever::create(Sequence::create(FadeOut::create(0.8f), FadeIn::create(0.8f), FadeTo::create(0.4f, 120),
                                                         FadeTo::create(0.4f, 255), DelayTime::create(0.6f))));
  // ScaleTo takes absolute targets: the first round grows from 1 to 1.4, later rounds swing
  // between 0.7 and 1.4.
  coinCell(layer, 3, "缩放\nScaleTo")
      ->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1.4f), ScaleTo::create(0.6f, 0.7f))));
  Sprite* jumper = coinCell(layer, 4, "跳跃\nJumpBy · JumpTo");
  const Vec2 jumperHome = jumper->getPosition();
  // JumpBy ends 30 units to the right after two hops of height 50; JumpTo brings the coin back to
  // its stored home, so the loop closes.
  jumper->runAction(RepeatForever::create(Sequence::create(JumpBy::create(0.8f, Vec2(30, 0), 50, 2),
                                                           JumpTo::create(0.6f, jumperHome, 30, 1), DelayTime::create(0.3f))));
  coinCell(layer, 5, "闪烁\nBlink · DelayTime")
      ->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.2f), Blink::create(0.8f, 3))));
  // White is the neutral tint, so the round ends with the picture in its own colours.
  coinCell(layer, 6, "着色\nTintTo")
      ->runAction(RepeatForever::create(Sequence::create(TintTo::create(0.7f, 255, 80, 80), TintTo::create(0.7f, 80, 160, 255),
                                                         TintTo::create(0.7f, 255, 255, 255))));
  // Frame animation: the ten digit frames, over and over; and a mirrored "7".
  const auto frames = digitFrames();
  // digitFrames returns either no frames or exactly ten, so a non-empty list makes the index 7
  // below valid.
  if (!frames.empty()) {
    Sprite* seven = Sprite::createWithSpriteFrame(frames[7]);
    // The place of cell 7 in coinCell's grid, column 1 and row 2, which is (320, 440). Written out
    // by hand because coinCell always creates a coin; a change to the grid has to be repeated here
    // and for cell 8 below.
    seven->setPosition(110 + 210.0f, 900 - 2 * 230.0f);
    seven->setScale(1.4f);
    layer->addChild(seven, 1);
    // FlipX takes no time of its own, so the two delays are what hold each orientation on screen
    // for half a second.
    seven->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), FlipX::create(true),
                                                            DelayTime::create(0.5f), FlipX::create(false))));
    caption(layer, "翻转\nFlipX", Vec2(110 + 210.0f, 900 - 2 * 230.0f - 92), 22);

    Sprite* counter = Sprite::createWithSpriteFrame(frames[0]);
    counter->setPosition(110 + 2 * 210.0f, 900 - 2 * 230.0f);
    counter->setScale(1.4f);
    layer->addChild(counter, 1);
    // Ten frames at 0.13 seconds each give a cycle of 1.3 seconds.
    counter->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 0.13f))));
    caption(layer, "帧动画\nAnimate", Vec2(110 + 2 * 210.0f, 900 - 2 * 230.0f - 92), 22);
  }

  // Spawn, repeat, call-back and remove-self: a fountain of small coins that clean themselves up.
  Node* fountain = Node::create();
  // The coins become children of this node and start at its origin, so moving the node moves the
  // whole fountain.
  fountain->setPosition(kW / 2, 200);
  layer->addChild(fountain, 2);
  caption(layer, "组合 Spawn · Repeat · CallFunc · RemoveSelf", Vec2(kW / 2, 160), 22);
  // Called again and again by the fountain's own action, adding one coin per call. It holds the
  // fountain as a raw pointer, which fits because the action that calls it runs on that same node.
  auto drop = [fountain] {
    Sprite* coin = Sprite::create("gallery/coin.png");
    coin->setScale(0.35f);
    fountain->addChild(coin);
    // The remainder is 0 to 399, so dx runs from -200 to 199. The cast to int comes before the
    // subtraction, since an unsigned value below 200 would wrap around to a huge number.
    const float dx = static_cast<float>(static_cast<int>(Random::instance().next32() % 400) - 200);
    // The three spawned actions share one length, so the coin has just faded out when RemoveSelf
    // takes it away. With a life of 1.2 seconds and a new coin each 0.12 seconds, about ten exist
    // at a time and the count does not grow.
    coin->runAction(Sequence::create(
        Spawn::create(JumpBy::create(1.2f, Vec2(dx, 0), 140, 1), RotateBy::create(1.2f, 540), FadeOut::create(1.2f)),
        RemoveSelf::create()));
  };
  fountain->runAction(RepeatForever::create(Sequence::create(CallFunc::create(drop), DelayTime::create(0.12f))));
  return layer;
}

// Shows one bordered picture at several sizes, then a second one whose size changes while the page
// runs.
Layer* GalleryPages::nineSlice() {
  Layer* layer = Layer::create();
  struct Box {
    Vec2 centre;
    Size size;
    const char* text;
  };
  const Box boxes[] = {
      {{kW / 2, 840}, {560, 260}, "560 × 260"},
      {{170, 520}, {240, 300}, "240 × 300"},
      {{470, 580}, {300, 140}, "300 × 140"},
      {{470, 420}, {120, 120}, "原尺寸"},
      {{kW / 2, 240}, {90, 90}, "缩小 90"},
  };
  for (const auto& b : boxes) {
    // The inner rectangle leaves a border of 60 units on each side of the 180-unit picture. The 90
    // × 90 box is smaller than two borders together, 120, so it shows what happens when even the
    // corners do not fit.
    NineSliceSprite* panel = NineSliceSprite::create("gallery/panel.png", Rect(0, 0, 180, 180), Rect(60, 60, 60, 60));
    panel->setContentSize(b.size);
    panel->setPosition(b.centre);
    layer->addChild(panel);
    Label* label = Label::create(b.text, 26);
    label->setTextColor(Color4B(90, 50, 20, 255));
    // A child's position is measured from the panel's lower left corner, so half the size is its
    // centre.
    label->setPosition(b.size.width / 2, b.size.height / 2);
    panel->addChild(label);
  }
  // Stretching while it runs.
  if (NineSliceSprite* live = NineSliceSprite::create("gallery/panel_green.png", Rect(0, 0, 120, 120), Rect(40, 40, 40, 40))) {
    live->setPosition(170, 250);
    live->setContentSize(Size(200, 120));
    layer->addChild(live);
    // Elapsed time has to survive from one call to the next. Copies of the lambda share this one
    // value, which a float captured by value would not do.
    auto t = std::make_shared<float>(0.0f);
    live->schedule(
        [live, t](float dt) {
          *t += dt;
          // The width swings between 80 and 240 and the height between 70 and 170, at different
          // rates so that the proportions keep changing. At its lowest the height is less than the
          // two 40-unit borders, so the squeezed case appears here too.
          live->setContentSize(Size(160 + 80 * std::sin(*t * 2), 120 + 50 * std::cos(*t * 3)));
        },
        0, "stretch");
  }
  return layer;
}

// Runs from static text (plain, outlined, coloured and wrapped) down to two labels that change
// their string on each scheduled call.
Layer* GalleryPages::labels() {
  Layer* layer = Layer::create();
  caption(layer, "钱庄风云：借钱给十位客户", Vec2(kW / 2, 980), 36);

  Label* outlined = Label::create("描边文字 12,345,678円", 34);
  outlined->setTextColor(Color4B(255, 230, 90, 255));
  outlined->enableOutline(Color4B(120, 30, 0, 255), 3);
  outlined->setPosition(kW / 2, 910);
  layer->addChild(outlined);

  Label* red = Label::create("余额不足！", 40);
  red->setTextColor(Color4B(255, 70, 70, 255));
  red->setPosition(kW / 2, 845);
  layer->addChild(red);

  const struct {
    TextAlign align;
    float y;
    const char* para;
  } boxes[] = {
      {TextAlign::Left, 720, "这段文字宽五百点，自动换行，左对齐。\n换行符也可以强制换行。"},
      {TextAlign::Center, 580, "这段文字宽五百点，自动换行，居中对齐，多余的部分换到下一行。"},
      {TextAlign::Right, 440, "右对齐：\n今日收入 1,234円"},
  };
  for (const auto& b : boxes) {
    ColorLayer* frame = ColorLayer::create(Color4B(255, 255, 255, 30), 500, 120);
    // A ColorLayer is placed by its lower left corner, while the label below is placed by its
    // centre. Hence 70 = 320 - 500 / 2 and y - 60, half of the height of 120.
    frame->setPosition(70, b.y - 60);
    layer->addChild(frame);
    // The label's box has the same 500 × 120 size as the frame behind it, which makes the wrapping
    // width and the alignment visible. Change both sizes together.
    Label* text = Label::createWithTTF(b.para, TextStyle::defaultFontFile(), 24, Size(500, 120), b.align, VerticalAlign::Center);
    text->setPosition(kW / 2, b.y);
    layer->addChild(text, 1);
  }

  // A character-map counter that runs.
  caption(layer, "数字图片 CharMapLabel", Vec2(kW / 2, 330));
  // The '0' names the character of the first cell, and later cells follow in character order, so
  // this strip can show digits only: no sign, comma or space.
  CharMapLabel* counter = CharMapLabel::create("0", "gallery/digits.png", 40, 64, '0');
  if (counter) {
    counter->setPosition(kW / 2, 250);
    layer->addChild(counter);
    // Counts up by 7 per call, so the first call shows 1234574. The last digit changes each time,
    // which makes a skipped redraw easy to notice.
    auto n = std::make_shared<long long>(1234567);
    counter->schedule(
        [counter, n](float) {
          *n += 7;
          counter->setString(std::to_string(*n));
        },
        0, "count");
  }
  Label* clock = Label::create("", 26);
  clock->setPosition(kW / 2, 175);
  layer->addChild(clock);
  auto frames = std::make_shared<int>(0);
  // The count is raised before it is printed, so the first call shows 1, and the label stays empty
  // until then.
  clock->schedule(
      [clock, frames](float) { clock->setString("已运行 " + std::to_string(++*frames) + " 帧"); }, 0, "frames");
  return layer;
}

namespace {

// A sprite with a caption on it.
Sprite* captioned(const std::string& image, const std::string& text, float size = 30) {
  // The label is a child of the sprite, so scaling or moving the sprite takes the text along. It
  // is centred from the sprite's content size, 2 units above the middle.
  Sprite* sprite = Sprite::create(image);
  Label* label = Label::create(text, size);
  label->enableOutline(Color4B(0, 0, 0, 160), 2);
  label->setPosition(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2 + 2);
  sprite->addChild(label);
  return sprite;
}

// A menu item whose pressed picture is the normal one tinted gray and scaled to 0.95.
MenuItemSprite* pictureItem(const std::string& image, const std::string& text, MenuItem::Callback callback) {
  // Two separate sprites are needed, each with its own label: a node can have only one parent, and
  // the pressed look must not change the normal one.
  Sprite* normal = captioned(image, text);
  Sprite* pressed = captioned(image, text);
  pressed->setColor(Color3B::GRAY);
  pressed->setScale(0.95f);
  return MenuItemSprite::create(normal, pressed, std::move(callback));
}

}  // namespace

// The items report to one status line through a shared lambda, so a tap can be checked by reading
// the text at the top.
Layer* GalleryPages::menus() {
  Layer* layer = Layer::create();
  Label* status = caption(layer, "点一个菜单项", Vec2(kW / 2, 980), 30);
  // Captures only the label pointer and is copied into each item's callback, so it stays usable
  // after this function has returned.
  auto say = [status](const std::string& text) { status->setString(text); };

  MenuItemSprite* lend = pictureItem("gallery/button_red.png", "借钱", [say](Ref*) { say("选择了：借钱"); });
  MenuItemSprite* collect = pictureItem("gallery/button_blue.png", "收款", [say](Ref*) { say("选择了：收款"); });
  // The callback's text says that it should not appear: seeing it on the status line would mean
  // that a disabled item still reacts.
  MenuItemSprite* disabled = pictureItem("gallery/button_gray.png", "未解锁", [say](Ref*) { say("不应出现"); });
  Label* textItem = Label::create("文字菜单项 MenuItemLabel", 30);
  textItem->setTextColor(Color4B(255, 220, 120, 255));
  MenuItemLabel* labelItem = MenuItemLabel::create(textItem, [say](Ref*) { say("选择了：文字菜单项"); });

  Menu* menu = Menu::create();
  // Paired by index with the items below; a fifth item needs a height here and a higher loop
  // limit.
  const float ys[] = {860, 740, 620, 520};
  MenuItem* items[] = {lend, collect, disabled, labelItem};
  for (int i = 0; i < 4; ++i) {
    items[i]->setPosition(kW / 2, ys[i]);
    menu->addChild(items[i]);
  }
  disabled->setEnabled(false);
  layer->addChild(menu);

  // Toggles: music and sound on/off, as a settings window has them.
  const char* names[] = {"音乐", "音效"};
  Menu* toggles = Menu::create();
  for (int i = 0; i < 2; ++i) {
    caption(layer, names[i], Vec2(200, 380 - i * 110.0f), 32);
    // The on and off pictures get no callback of their own, because the toggle that holds them
    // reports the change.
    MenuItemSprite* on = pictureItem("gallery/toggle_on.png", "开", nullptr);
    MenuItemSprite* off = pictureItem("gallery/toggle_off.png", "关", nullptr);
    const std::string name = names[i];
    // The order of the two items at the end of this call sets the meaning of the index: 0 is on, 1
    // is off. The callback reads the index from the sender, and swapping the items would reverse
    // its text.
    MenuItemToggle* toggle = MenuItemToggle::createWithCallback(
        [say, name](Ref* sender) {
          auto* t = static_cast<MenuItemToggle*>(sender);
          say(name + (t->getSelectedIndex() == 0 ? "：开" : "：关"));
        },
        on, off);
    toggle->setPosition(400, 380 - i * 110.0f);
    toggle->setName(std::string("Toggle") + std::to_string(i));
    toggles->addChild(toggle);
  }
  // Starts the second toggle in its off state, so both pictures are visible when the page opens.
  // The lookup depends on the name given in the loop above.
  if (auto* second = toggles->getChildByName<MenuItemToggle>("Toggle1")) second->setSelectedIndex(1);
  layer->addChild(toggles);
  return layer;
}

// The large button shows raw touch events and counted clicks side by side, the middle one is
// disabled, and the last two change a shared level.
Layer* GalleryPages::buttons() {
  Layer* layer = Layer::create();
  Label* status = caption(layer, "按下按钮看它的触摸事件", Vec2(kW / 2, 980), 30);
  Label* count = caption(layer, "点击 0 次", Vec2(kW / 2, 930), 26);

  Button* big = Button::create("gallery/button_red.png");
  big->setPosition(Vec2(kW / 2, 760));
  big->setScale(1.5f);
  Label* bigText = Label::create("按住我", 34);
  // Given in the button's own coordinates, so the 1.5 scale enlarges the label and keeps it in
  // place on the picture.
  bigText->setPosition(120, 47);
  big->addChild(bigText);
  auto clicks = std::make_shared<int>(0);
  big->addTouchEventListener([status](Ref*, Button::TouchEventType type) {
    // Indexed with the event's numeric value, so the order of these strings has to follow the
    // order of TouchEventType.
    const char* names[] = {"BEGAN 按下", "MOVED 移动", "ENDED 松开", "CANCELED 取消"};
    status->setString(std::string("触摸事件：") + names[static_cast<int>(type)]);
  });
  big->addClickEventListener([count, clicks](Ref*) { count->setString("点击 " + std::to_string(++*clicks) + " 次"); });
  layer->addChild(big);

  Button* off = Button::create("gallery/button_blue.png", "", "gallery/button_gray.png");
  off->setPosition(Vec2(kW / 2, 560));
  off->setEnabled(false);
  Label* offText = Label::create("禁用的按钮", 28);
  offText->setPosition(90, 42);
  off->addChild(offText);
  layer->addChild(off);

  // A row of buttons that change each other.
  Label* level = caption(layer, "等级 1", Vec2(kW / 2, 400), 40);
  // One level shared by both buttons' listeners; with a copy in each, plus and minus would count
  // separately.
  auto lv = std::make_shared<int>(1);
  Button* minus = Button::create("gallery/close.png");
  Button* plus = Button::create("gallery/toggle_on.png");
  minus->setPosition(Vec2(140, 400));
  plus->setPosition(Vec2(500, 400));
  Label* m = Label::create("－", 36);
  m->setPosition(32, 34);
  minus->addChild(m);
  Label* p = Label::create("＋", 36);
  p->setPosition(70, 37);
  plus->addChild(p);
  // The new level is stored and printed in one expression. The limits are 1 and 5: minus at level
  // 1 gives max(1, 0) = 1, and plus at level 5 gives min(5, 6) = 5, so the text stays the same.
  minus->addClickEventListener([level, lv](Ref*) { level->setString("等级 " + std::to_string(*lv = std::max(1, *lv - 1))); });
  plus->addClickEventListener([level, lv](Ref*) { level->setString("等级 " + std::to_string(*lv = std::min(5, *lv + 1))); });
  layer->addChild(minus);
  layer->addChild(plus);
  return layer;
}

// Shows a list of 24 rows whose buttons have to tell a tap from a drag, since both begin with a
// touch on the same spot.
Layer* GalleryPages::scrollList() {
  Layer* layer = Layer::create();
  Label* status = caption(layer, "上下拖动列表，点一行", Vec2(kW / 2, 1000), 30);

  const Size view(560, 820);
  const int rows = 24;
  const float rowH = 110;
  ScrollView* scroll = ScrollView::create(view);
  scroll->setDirection(ScrollView::Direction::VERTICAL);
  scroll->setBounceEnabled(true);
  scroll->setPosition(Vec2(40, 140));
  // 24 rows of 110 make a content height of 2640 in a window 820 high, so there is something to
  // scroll.
  scroll->setInnerContainerSize(Size(view.width, rows * rowH));
  layer->addChild(scroll);
  ColorLayer* back = ColorLayer::create(Color4B(255, 255, 255, 20), view.width, view.height);
  back->setPosition(40, 140);
  // Added to the page and not to the scroll view, so it stays still behind the moving rows and
  // marks the visible area.
  layer->addChild(back, -1);

  for (int i = 0; i < rows; ++i) {
    // Rows are placed from the top down although y grows upward: row 0 has its centre at 2640 - 55
    // = 2585 and row 23 at 55.
    const float y = rows * rowH - (i + 0.5f) * rowH;
    // Odd and even rows use pictures of different sizes, so the source rectangle and the border
    // must switch together with the name.
    NineSliceSprite* row = NineSliceSprite::create(i % 2 ? "gallery/panel.png" : "gallery/panel_green.png",
                                                   i % 2 ? Rect(0, 0, 180, 180) : Rect(0, 0, 120, 120),
                                                   i % 2 ? Rect(60, 60, 60, 60) : Rect(40, 40, 40, 40));
    row->setContentSize(Size(view.width - 20, rowH - 10));
    row->setPosition(view.width / 2, y);
    scroll->addChild(row);
    Label* text = Label::create("第 " + std::to_string(i + 1) + " 位客户　借款 " + std::to_string((i + 1) * 1500) + "円", 28);
    text->setTextColor(Color4B(70, 40, 10, 255));
    // Anchored at the middle of its left edge, so texts of different length all begin at x = 30.
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(30, (rowH - 10) / 2);
    row->addChild(text);

    // A row button that lets the page scroll under it and opens only on a tap.
    Button* open = Button::create("gallery/button_blue.png");
    open->setScale(0.6f);
    open->setSwallowTouches(false);
    open->setPosition(Vec2(view.width - 90, (rowH - 10) / 2));
    // One remembered position per row, written at the press and read at the release.
    auto downAt = std::make_shared<Vec2>();
    open->addTouchEventListener([scroll, status, downAt, i](Ref*, Button::TouchEventType type) {
      if (type == Button::TouchEventType::BEGAN) *downAt = scroll->getInnerContainerPosition();
      // The release counts as a tap only if the list has moved less than 5 units since the press.
      // If the content was dragged by 40 the distance is 40 and the row stays closed; a finger's
      // small tremble is still accepted.
      if (type == Button::TouchEventType::ENDED && scroll->getInnerContainerPosition().distance(*downAt) < 5)
        status->setString("打开了第 " + std::to_string(i + 1) + " 行");
    });
    Label* t = Label::create("详情", 36);
    t->setPosition(90, 42);
    open->addChild(t);
    row->addChild(open);
  }
  scroll->jumpToPercentVertical(15);
  return layer;
}

Layer* GalleryPages::ripple() {
  Layer* layer = Layer::create();
  // The effect is run on this node and reaches its children, the picture and the title. The
  // caption below is added to the page itself and therefore stays still.
  GridNode* grid = GridNode::create();
  layer->addChild(grid);
  Sprite* picture = Sprite::create("gallery/pattern.png");
  picture->setPosition(kW / 2, 580);
  grid->addChild(picture);
  Label* text = Label::create("液体波纹 Liquid", 48);
  text->enableOutline(Color4B(0, 0, 0, 255), 3);
  text->setPosition(kW / 2, 580);
  grid->addChild(text);
  caption(layer, "每 4 秒一次，3 秒长", Vec2(kW / 2, 220), 26);
  // Three seconds of Liquid and one of rest make the four-second rhythm that the caption states;
  // change them together.
  grid->runAction(RepeatForever::create(
      Sequence::create(Liquid::create(3, Size(16, 24), 4, 18), DelayTime::create(1))));
  return layer;
}

Layer* GalleryPages::progress() {
  Layer* layer = Layer::create();
  struct Row {
    float y;
    Vec2 midpoint, rate;
    const char* text;
    float from, to, seconds;
  };
  // The midpoint is the point the bar grows from, and the rate says along which axis it changes:
  // {1, 0} is horizontal only. Midpoint x = 0 keeps the left edge fixed, 1 the right edge, and 0.5
  // lets both ends move. The second row counts down from 100 to 0.
  const Row rows[] = {
      {860, {0, 0.5f}, {1, 0}, "从左到右", 0, 100, 3},
      {700, {1, 0.5f}, {1, 0}, "从右到左", 100, 0, 2},
      {540, {0.5f, 0.5f}, {1, 0}, "从中间向两边", 0, 100, 2.5f},
  };
  for (const auto& r : rows) {
    caption(layer, r.text, Vec2(kW / 2, r.y + 50), 26);
    Sprite* back = Sprite::create("gallery/bar_back.png");
    Sprite* fill = Sprite::create("gallery/bar.png");
    back->setPosition(kW / 2, r.y);
    layer->addChild(back);
    // The fill sprite is handed to the bar, which draws it; only the bar is added to the page,
    // over the background at the same position.
    ProgressBar* bar = ProgressBar::create(fill);
    bar->setType(ProgressBar::Type::BAR);
    bar->setMidpoint(r.midpoint);
    bar->setBarChangeRate(r.rate);
    bar->setPosition(kW / 2, r.y);
    layer->addChild(bar);
    // Since the action names its start value as well as its end, each round begins again at the
    // row's own "from" without a separate reset.
    bar->runAction(RepeatForever::create(
        Sequence::create(ProgressFromTo::create(r.seconds, r.from, r.to), DelayTime::create(0.5f))));
  }
  // A vertical gauge filling from the bottom, driven by hand every frame.
  Sprite* gaugeBack = Sprite::create("gallery/panel.png");
  Sprite* gaugeFill = Sprite::create("gallery/panel_green.png");
  gaugeBack->setPosition(kW / 2, 280);
  layer->addChild(gaugeBack);
  ProgressBar* gauge = ProgressBar::create(gaugeFill);
  // Midpoint y = 0 keeps the bottom edge fixed, and the rate (0, 1) changes the height only.
  gauge->setMidpoint(Vec2(0.5f, 0));
  gauge->setBarChangeRate(Vec2(0, 1));
  gauge->setPosition(kW / 2, 280);
  layer->addChild(gauge);
  Label* percent = caption(layer, "", Vec2(kW / 2, 280), 30);
  percent->setTextColor(Color4B(70, 40, 10, 255));
  auto t = std::make_shared<float>(0.0f);
  gauge->schedule(
      [gauge, percent, t](float dt) {
        *t += dt;
        // The sine swings between -1 and 1, so p stays within 0 to 100. It starts at 50 and takes
        // about 4.8 seconds per cycle.
        const float p = 50 + 50 * std::sin(*t * 1.3f);
        gauge->setPercentage(p);
        // The cast drops the fraction, so 99.9 is shown as 99%.
        percent->setString(std::to_string(static_cast<int>(p)) + "%");
      },
      0, "gauge");
  return layer;
}

// Opens a modal window over moving coins. The layer, the opening button and the window work
// together through one child tag, which tells whether a window is open.
Layer* GalleryPages::window() {
  Layer* layer = Layer::create();
  // Something under the overlay, to show it dims and swallows.
  for (int i = 0; i < 6; ++i) {
    Sprite* coin = Sprite::create("gallery/coin.png");
    coin->setPosition(90 + i * 92.0f, 960);
    // Each coin turns at its own speed, from 1.5 to 3 seconds per turn, and keeps turning under
    // the overlay: the window blocks touches, not actions.
    coin->runAction(RepeatForever::create(RotateBy::create(1.5f + i * 0.3f, 360)));
    layer->addChild(coin);
  }
  caption(layer, "点击按钮打开窗口", Vec2(kW / 2, 830), 30);
  Sprite* open = Sprite::create("gallery/button_red.png");

  auto showWindow = [layer] {
    // A second call while the window is open does nothing, so overlays cannot pile up. The number
    // 193 is also used where the overlay is added and where it is removed, and the three must
    // agree.
    if (layer->getChildByTag(193)) return;
    ColorLayer* modal = ColorLayer::create(Color4B(0, 0, 0, 90));
    layer->addChild(modal, 193, 193);
    // The overlay takes every touch, so nothing under it reacts while the window is open.
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch, and the swallow flag then keeps it from listeners behind
    // the overlay.
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, modal);

    NineSliceSprite* frame = NineSliceSprite::create("gallery/panel.png", Rect(0, 0, 180, 180), Rect(60, 60, 60, 60));
    frame->setContentSize(Size(520, 420));
    frame->setPosition(kW / 2, 560);
    modal->addChild(frame);
    Label* text = Label::createWithTTF("窗口放在半透明遮罩上，\n遮罩吞掉窗口外的所有触摸。\n点右上角的按钮关闭。",
                                       TextStyle::defaultFontFile(), 28, Size(440, 0), TextAlign::Center);
    text->setTextColor(Color4B(80, 40, 10, 255));
    text->setPosition(260, 210);
    frame->addChild(text);
    Sprite* close = Sprite::create("gallery/close.png");
    // In the frame's coordinates, 20 units in from the top right corner of the 520 × 420 window.
    close->setPosition(520 - 20, 420 - 20);
    Label* x = Label::create("×", 40);
    x->setPosition(32, 34);
    close->addChild(x);
    frame->addChild(close);
    auto* closer = EventListenerTouchOneByOne::create();
    closer->setSwallowTouches(true);
    // This listener belongs to the close button, which lies above the overlay and so gets the
    // touch first. Outside the button it returns false, and the touch goes on to the overlay,
    // which swallows it.
    closer->onTouchBegan = [close](Touch* t, Event*) { return close->containsWorldPoint(t->getLocation()); };
    closer->onTouchEnded = [layer, close](Touch* t, Event*) {
      // The release is tested again, so sliding off the button before letting go keeps the window
      // open. Removing the overlay takes the frame and this button with it, so nothing after this
      // step may use them.
      if (close->containsWorldPoint(t->getLocation())) layer->removeChildByTag(193);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(closer, close);
    // Starts small before the action runs, so the window grows from 0.6 to full size in 0.2
    // seconds.
    frame->setScale(0.6f);
    frame->runAction(EaseInOut::create(ScaleTo::create(0.2f, 1), 2));
  };

  if (open) {
    open->setPosition(kW / 2, 700);
    open->setName("OpenBtn");
    layer->addChild(open);
    Label* t = Label::create("打开窗口", 32);
    t->setPosition(120, 47);
    open->addChild(t);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [open](Touch* t, Event*) { return open->containsWorldPoint(t->getLocation()); };
    // Holds its own copy of showWindow, so the button can open the window again after it has been
    // closed. As with the close button, both press and release must lie on the picture.
    listener->onTouchEnded = [open, showWindow](Touch* t, Event*) {
      if (open->containsWorldPoint(t->getLocation())) showWindow();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, open);
  }
  // The page opens with its window already showing; the button underneath matters once that window
  // is closed.
  showWindow();
  return layer;
}

// Leaves a fading dot wherever a touch goes and prints its latest coordinates.
Layer* GalleryPages::touchTest() {
  Layer* layer = Layer::create();
  caption(layer, "在屏幕上按下、拖动", Vec2(kW / 2, 980), 30);
  Label* where = caption(layer, "", Vec2(kW / 2, 930), 24);
  // The dots live in a node of their own at z-order 1, below the captions at 5, so they do not
  // cover the text.
  Node* canvas = Node::create();
  layer->addChild(canvas, 1);

  // Shared by the three touch handlers: big dots mark press and release, small ones the path
  // between them.
  auto stamp = [canvas, where](const Vec2& p, bool big) {
    Sprite* dot = Sprite::create(big ? "gallery/dot.png" : "gallery/dot_small.png");
    dot->setPosition(p);
    canvas->addChild(dot);
    // A dot lasts 1.5 + 0.8 = 2.3 seconds and then removes itself, so long drags do not fill the
    // canvas for good.
    dot->runAction(Sequence::create(DelayTime::create(1.5f), FadeOut::create(0.8f), RemoveSelf::create()));
    char text[48];
    // Two ints of at most 11 characters, 4 characters of punctuation and the closing zero need 27
    // bytes, so 48 is enough.
    std::snprintf(text, sizeof text, "(%d, %d)", static_cast<int>(p.x), static_cast<int>(p.y));
    where->setString(text);
  };
  auto* listener = EventListenerTouchOneByOne::create();
  // Only the start of a touch is checked against the limits. Returning false gives up the whole
  // touch, so its moves and release leave no dots, while a drag that began inside may run past
  // them.
  listener->onTouchBegan = [stamp](Touch* t, Event*) {
    // The title and the navigation bar keep their touches.
    if (t->getLocation().y < 120 || t->getLocation().y > 1040) return false;
    stamp(t->getLocation(), true);
    return true;
  };
  listener->onTouchMoved = [stamp](Touch* t, Event*) { stamp(t->getLocation(), false); };
  listener->onTouchEnded = [stamp](Touch* t, Event*) { stamp(t->getLocation(), true); };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
  return layer;
}

// Checks three screen behaviours in one page: a layer's anchor inside a scroll view, a price label
// that flashes and hops, and a picture that cannot be found.
Layer* GalleryPages::screenRules() {
  Layer* layer = Layer::create();

  // A page anchored at its top centre and given no position, inside a list anchored the same
  // way: the page's rows show inside the list from its first row on.
  caption(layer, "锚点不移动图层：列表页锚在顶部中央", Vec2(kW / 2, 1005), 26);
  const Size view(600, 330);
  const float rowH = 110;
  const int rows = 10;
  ColorLayer* ground = ColorLayer::create(Color4B(255, 255, 255, 24), view.width, view.height);
  // Works out the lower left corner (20, 645) of the area that the list covers with its top centre
  // at (320, 975), so a misplaced list would stand out against this ground.
  ground->setPosition(kW / 2 - view.width / 2, 975 - view.height);
  layer->addChild(ground, -1);
  ScrollView* list = ScrollView::create(view);
  list->setAnchorPoint(Vec2(0.5f, 1));
  list->setPosition(kW / 2, 975);
  list->setBounceEnabled(true);
  list->setInnerContainerSize(Size(view.width, rows * rowH));
  layer->addChild(list, 12, 12);
  Layer* page = Layer::create();
  // The page is as large as the list's content, 10 × 110 = 1100 high. It gets an anchor but no
  // position on purpose: its rows fill the list only if the anchor does not shift the layer.
  page->setContentSize(Size(view.width, rows * rowH));
  page->setAnchorPoint(Vec2(0.5f, 1));
  list->addChild(page, 13, 13);
  for (int i = 0; i < rows; ++i) {
    NineSliceSprite* row = NineSliceSprite::create(i % 2 ? "gallery/panel.png" : "gallery/panel_green.png",
                                                   i % 2 ? Rect(0, 0, 180, 180) : Rect(0, 0, 120, 120),
                                                   i % 2 ? Rect(60, 60, 60, 60) : Rect(40, 40, 40, 40));
    row->setContentSize(Size(view.width - 20, rowH - 10));
    row->setAnchorPoint(Vec2(0.5f, 1));
    // Rows hang from their top edge: row 0 has its top at 1095 and row 9 at 105. With a height of
    // 100 this leaves 5 units at both ends and 10 between rows.
    row->setPosition(view.width / 2, rows * rowH - i * rowH - 5);
    // Order and tag fall from 24 to 15, so an earlier row is drawn over a later one.
    page->addChild(row, 24 - i, 24 - i);
    Label* name = Label::create("第 " + std::to_string(i + 1) + " 位客户", 30);
    name->setTextColor(Color4B(70, 40, 10, 255));
    name->setPosition((view.width - 20) / 2, (rowH - 10) / 2);
    row->addChild(name);
  }

  // A price the player cannot pay: red, two jumps in place, black again; once every two seconds.
  caption(layer, "钱不够：价格变红、跳两下、变回黑色", Vec2(kW / 2, 610), 26);
  NineSliceSprite* sheet = NineSliceSprite::create("gallery/panel.png", Rect(0, 0, 180, 180), Rect(60, 60, 60, 60));
  sheet->setContentSize(Size(460, 110));
  sheet->setPosition(kW / 2, 520);
  layer->addChild(sheet);
  Label* what = Label::create("◆希望融资金额:", 28);
  what->setTextColor(Color4B(0, 0, 0, 255));
  what->setAnchorPoint(Vec2(0, 0.5f));
  what->setPosition(30, 55);
  sheet->addChild(what);
  Label* price = Label::create("5,000円", 40);
  price->setTextColor(Color4B(0, 0, 0, 255));
  // Anchored at its right edge, so a longer price would grow to the left and keep the margin of 30
  // on the 460-wide sheet.
  price->setAnchorPoint(Vec2(1, 0.5f));
  price->setPosition(430, 55);
  price->setName("Price");
  sheet->addChild(price);
  // The jump has no offset, so the label lands where it started and does not wander over the
  // rounds. TintTo with a length of zero sets black at once, ready for the next pause.
  price->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(1.0f), CallFunc::create([price] { price->setColor(Color3B::RED); }),
      JumpBy::create(0.5f, Vec2(), 10, 2), TintTo::create(0, Color3B::BLACK))));

  // A picture that is not there: a placeholder that keeps its place and draws nothing.
  caption(layer, "缺失的图片：占位节点，不绘制，不崩溃", Vec2(kW / 2, 420), 26);
  // The rectangle gives the placeholder its size of 220 × 110, which no picture is there to
  // supply.
  Sprite* missing = Sprite::create("gallery/no_such_picture.png", Rect(0, 0, 220, 110));
  missing->setPosition(kW / 2, 300);
  layer->addChild(missing, 1, "Missing");
  // Read after the position is set, because the box is in the parent's coordinates: x from 210 to
  // 430 and y from 245 to 355.
  const Rect box = missing->getBoundingBox();
  const Color4B edge(255, 200, 90, 200);
  // Four strips, 2 units thick, drawn along the inside of the box. The top and right ones start 2
  // units before the edge, the top one at y = 353, so the outline does not exceed the
  // placeholder's size.
  for (const Rect& side : {Rect(box.getMinX(), box.getMinY(), box.size.width, 2), Rect(box.getMinX(), box.getMaxY() - 2, box.size.width, 2),
                           Rect(box.getMinX(), box.getMinY(), 2, box.size.height), Rect(box.getMaxX() - 2, box.getMinY(), 2, box.size.height)}) {
    ColorLayer* line = ColorLayer::create(edge, side.size.width, side.size.height);
    line->setPosition(side.origin);
    layer->addChild(line);
  }
  Label* note = Label::create("这里的图片找不到\n（日志里有一行）", 24);
  note->setAlignment(TextAlign::Center);
  note->setTextColor(Color4B(255, 200, 90, 255));
  note->setPosition(kW / 2, 300);
  layer->addChild(note, 2);
  return layer;
}

}  // namespace gallery

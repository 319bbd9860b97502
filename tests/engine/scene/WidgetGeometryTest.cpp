// Layout of the drawn widgets: nine-slice parts, label rasterisation and boxes, digit-font
// glyphs, progress bars and the web view's opener.
#include "engine/action/ProgressFromTo.h"
#include "engine/action/ProgressTo.h"
#include "engine/scene/CharMapLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/WebView.h"
#include "tests/engine/scene/EngineFixture.h"

#include <string>
#include <vector>

namespace engine {
namespace {

using testing::EngineTest;

// Checks the numbers behind drawn widgets: a test sets a size, text or percentage, then reads
// rectangles back from the widget or the vertices that step() leaves in renderer.calls. A widget
// has to be added to the scene before step() for its draw call to appear; plain geometry can be
// read without either. The label tests swap in their own rasteriser, so box sizes follow from
// character counts alone. That rasteriser and the web view's opener are set through static
// functions and point at a test's own data, so they are cleared again before that data goes away.
class WidgetGeometryTest : public EngineTest {};

TEST_F(WidgetGeometryTest, NineSliceKeepsCornersStretchesEdgesOneWayAndTheCentreBoth) {
  registerPicture("frame.png", 200, 200);
  // The inner rectangle starts at (60, 60) and is 60 x 60 in a 180 x 180 source, which leaves
  // borders of 60 on every side (180 - 60 - 60 = 60). The source is smaller than the 200 x 200
  // picture.
  NineSliceSprite* frame = NineSliceSprite::create("frame.png", Rect(0, 0, 180, 180), Rect(60, 60, 60, 60));
  ASSERT_NE(frame, nullptr);
  frame->setContentSize(Size(530, 680));
  // Parts run left to right, row by row from the top. The destination counts y upwards and the
  // source counts it downwards, so part 0 has dest y 680 - 60 = 620 but source y 0.
  const auto parts = frame->slices();
  // Rows from the top: corners 60 x 60, edges 410 or 560 long, centre 410 x 560.
  EXPECT_EQ(parts[0].dest, Rect(0, 620, 60, 60));
  EXPECT_EQ(parts[1].dest, Rect(60, 620, 410, 60));
  EXPECT_EQ(parts[2].dest, Rect(470, 620, 60, 60));
  EXPECT_EQ(parts[3].dest, Rect(0, 60, 60, 560));
  EXPECT_EQ(parts[4].dest, Rect(60, 60, 410, 560));
  EXPECT_EQ(parts[8].dest, Rect(470, 0, 60, 60));
  EXPECT_EQ(parts[0].source, Rect(0, 0, 60, 60));
  EXPECT_EQ(parts[4].source, Rect(60, 60, 60, 60));
  EXPECT_EQ(parts[8].source, Rect(120, 120, 60, 60));
  // Two corners need 120 across but only 100 is there, so each gets 50 and the middle column 0.
  // The height of 300 still holds both rows of corners, so these stay 60 high and the top one
  // starts at 300 - 60 = 240.
  frame->setContentSize(Size(100, 300));  // narrower than two corners: they shrink across
  EXPECT_EQ(frame->slices()[0].dest, Rect(0, 240, 50, 60));
  EXPECT_FLOAT_EQ(frame->slices()[1].dest.size.width, 0);
  scene->addChild(frame);
  step();
  ASSERT_EQ(renderer.calls.size(), 1u);
  // Nine quads at six indices each make 54. The frame is still 100 wide here, so the middle column
  // is counted although it has no width.
  EXPECT_EQ(renderer.calls[0].indexCount, 54) << "nine quads in one draw call";
  // An inner rectangle from 60 to 260 does not fit a source 180 wide. The result is a placeholder
  // sprite, not null, so callers cannot detect this by a null check.
  EXPECT_TRUE(NineSliceSprite::create("frame.png", Rect(0, 0, 180, 180), Rect(60, 60, 200, 60))->isPlaceholder());
}

// Replaces the rasteriser behind every Label with one that records each request. The length of
// requests therefore tells how often a picture was made, and its entries tell with which text and
// style.
class LabelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A stand-in rasteriser: 10 points a character, 20 a line, lines broken at "\n" and at the
    // wrapping width.
    Label::setRasterizeFunction([this](const std::string& text, const TextStyle& style) {
      requests.push_back({text, style});
      std::vector<std::size_t> lines{0};
      for (char c : text) {
        if (c == '\n') {
          lines.push_back(0);
          continue;
        }
        // The check comes before the character is counted: at wrapWidth 60 the seventh character
        // would need 70, so it opens a new line. A width of 0 turns wrapping off.
        if (style.wrapWidth > 0 && (lines.back() + 1) * 10 > style.wrapWidth) lines.push_back(0);
        ++lines.back();
      }
      std::size_t widest = 0;
      for (auto n : lines) widest = std::max(widest, n);
      // Lines starts with one entry, so an empty text still gives a picture 20 high, with width 0.
      return Image(static_cast<int>(widest * 10), static_cast<int>(lines.size() * 20));
    });
  }
  void TearDown() override {
    // The installed function captures this fixture, so it must be gone before the fixture is
    // destroyed.
    Label::setRasterizeFunction(nullptr);
    EngineTest::TearDown();
  }
  struct Request {
    std::string text;
    TextStyle style;
  };
  std::vector<Request> requests;
};

TEST_F(LabelTest, RasterisesLazilyAndOnlyWhenTextOrStyleChange) {
  Label* label = Label::createWithTTF("+100", TextStyle::defaultFontFile(), 32);
  scene->addChild(label);
  label->setString("+200");
  label->setString("+300");
  EXPECT_TRUE(requests.empty()) << "nothing is drawn before it is needed";
  step();
  // The second step has nothing new to draw from, so a request count of 1 after it shows that the
  // picture is kept between frames.
  step();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].text, "+300");
  // Four characters at 10 points make 40, on one line of 20.
  EXPECT_EQ(label->getContentSize(), Size(40, 20));
  label->setString("+300");
  label->setColor(Color3B::WHITE);  // the letters' colour as it already is: no new picture
  step();
  EXPECT_EQ(requests.size(), 1u);
  // The outline is part of the style handed to the rasteriser, so it needs a new picture, unlike
  // the unchanged text and colour above. The font size must survive the change.
  label->enableOutline(Color4B(0, 0, 0, 255), 5);
  step();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].style.outlineWidth, 5);
  EXPECT_EQ(requests[1].style.fontSize, 32);
}

TEST_F(LabelTest, WrappingWidthAndLineBreaksReachTheRasteriserAndShapeTheBox) {
  Label* wrapped = Label::createWithTTF("0123456789\nab", TextStyle::defaultFontFile(), 28, Size(60, 0), TextAlign::Center);
  // Asking for the size rasterises at once, without a step. Ten digits split into 6 and 4 at width
  // 60, and "ab" follows the line break: three lines of 20 make 60.
  EXPECT_EQ(wrapped->getContentSize(), Size(60, 60)) << "three lines in a box 60 wide";
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].style.wrapWidth, 60);
  EXPECT_EQ(requests[0].style.align, TextAlign::Center);
  EXPECT_EQ(requests[0].text, "0123456789\nab");

  Label* boxed = Label::createWithTTF("abc", TextStyle::defaultFontFile(), 27, Size(400, 100), TextAlign::Left, VerticalAlign::Center);
  scene->addChild(boxed);
  boxed->setAnchorPoint(Vec2());
  EXPECT_EQ(boxed->getContentSize(), Size(400, 100));
  step();
  ASSERT_EQ(renderer.calls.size(), 1u);
  // The picture is 20 high in a box of 100, so its lower edge sits at (100 - 20) / 2 = 40. With
  // the anchor at the corner, box coordinates are also screen coordinates.
  EXPECT_EQ(renderer.calls[0].vertices[0].position, Vec2(0, 40)) << "vertically centred in its box";
  // A new line width replaces the box's width but leaves its fixed height of 100, and the next
  // size query rasterises again with the new wrapping width.
  boxed->setMaxLineWidth(20);
  EXPECT_EQ(boxed->getContentSize(), Size(20, 100));
  EXPECT_EQ(requests.back().style.wrapWidth, 20);
}

TEST_F(WidgetGeometryTest, CharMapLabelCutsGlyphsFromRowsOfTheImage) {
  registerPicture("digits.png", 270, 78);  // 10 glyphs of 27 x 39 a row, two rows
  CharMapLabel* label = CharMapLabel::create("120", "digits.png", 27, 39, '0');
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getContentSize(), Size(81, 39));
  Rect r;
  ASSERT_TRUE(label->glyphRect('7', r));
  EXPECT_EQ(r, Rect(189, 0, 27, 39));
  // Glyph 12 in rows of ten is row 1, column 2, hence x = 2 * 27 = 54 and y = 39.
  ASSERT_TRUE(label->glyphRect('0' + 12, r));  // second row
  EXPECT_EQ(r, Rect(54, 39, 27, 39));
  EXPECT_FALSE(label->glyphRect('/', r));  // before the first character
  // Two rows of ten hold glyphs 0 to 19, so 20 is the first index past the end.
  EXPECT_FALSE(label->glyphRect('0' + 20, r));

  // The door counters: first glyph "." so "/" is glyph 1 and "3" glyph 5.
  registerPicture("door_digits.png", 792, 99);
  CharMapLabel* door = CharMapLabel::create("3.0", "door_digits.png", 66, 99, '.');
  ASSERT_TRUE(door->glyphRect('3', r));
  EXPECT_EQ(r.origin.x, 5 * 66);
  door->setAnchorPoint(Vec2());
  scene->addChild(door);
  // This label is never added to the scene. It only shows that a new string changes the size (4 *
  // 27 = 108), and the draw call below belongs to the door label alone.
  label->setString("1234");
  EXPECT_EQ(label->getContentSize(), Size(108, 39));
  step();
  ASSERT_EQ(renderer.calls.size(), 1u);
  EXPECT_EQ(renderer.calls[0].indexCount, 18) << "one quad a glyph, one draw call";
  // Each glyph has four vertices, so vertex 4 opens the second quad, the "." of "3.0".
  EXPECT_NEAR(renderer.calls[0].vertices[4].texCoord.x, 0.0f, 1e-6) << "'.' is the first glyph";

  // The size comes from the glyph size passed in, 2 * 27 = 54 across, and not from the image.
  CharMapLabel* blank = CharMapLabel::create("12", "missing-digits.png", 27, 39, '0');
  ASSERT_NE(blank, nullptr) << "a missing image leaves a blank label of the right size";
  EXPECT_EQ(blank->getContentSize(), Size(54, 39));
}

TEST_F(WidgetGeometryTest, ProgressBarFillsFromItsMidpointAlongItsRate) {
  Sprite* picture = Sprite::createWithTexture(std::make_shared<NullTexture>(400, 40, false));
  ProgressBar* bar = ProgressBar::create(picture);
  bar->setMidpoint(Vec2(0, 0.5f));
  bar->setBarChangeRate(Vec2(1, 0));
  bar->setPercentage(20);
  EXPECT_EQ(bar->filledRect(), Rect(0, 0, 80, 40));
  // Values above 100 are clamped when they are set.
  bar->setPercentage(140);
  EXPECT_EQ(bar->getPercentage(), 100);
  // With the midpoint at the right end the bar fills leftwards: 25 % of 400 is 100, so the filled
  // part starts at 300.
  bar->setMidpoint(Vec2(1, 0.5f));
  bar->setPercentage(25);
  EXPECT_EQ(bar->filledRect(), Rect(300, 0, 100, 40));
  bar->setPercentage(0);
  scene->addChild(bar);
  step();
  EXPECT_TRUE(renderer.calls.empty()) << "an empty bar draws nothing";
}

TEST_F(WidgetGeometryTest, ProgressActionsMoveTheBarFromTheirStartToTheirEnd) {
  ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(std::make_shared<NullTexture>(400, 40, false)));
  scene->addChild(bar);
  bar->setPercentage(40);
  // The action's own start of 20 overrides the bar's 40. Halfway through, the bar stands at 20 +
  // 0.5 * 20 = 30.
  bar->runAction(ProgressFromTo::create(0.3f, 20, 40));
  step(0.15f);
  EXPECT_NEAR(bar->getPercentage(), 30, 0.01);
  // The step runs past the end of the action, and the bar must stop at 40 and not overshoot.
  step(0.3f);
  EXPECT_NEAR(bar->getPercentage(), 40, 0.01);
  bar->runAction(ProgressTo::create(1, 100));  // from wherever the bar stands
  // The start is the 40 left by the previous action, so half of the remaining 60 gives 70.
  step(0.5f);
  EXPECT_NEAR(bar->getPercentage(), 70, 0.01);
  step(1);
  EXPECT_NEAR(bar->getPercentage(), 100, 0.01);
}

TEST_F(WidgetGeometryTest, WebViewHandsTheAddressToTheOpenerAndRefusesStrangeOnes) {
  std::vector<std::string> opened;
  WebView::setOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  WebView* view = WebView::create();
  view->loadURL("https://example.com/apps?id=1&x=2");
  // Neither this address, which begins with a dash and not with a scheme, nor the next, which has
  // a line break inside, may reach the opener.
  view->loadURL("-x https://evil");
  view->loadURL(std::string("https://a\nb"));
  WebView::setOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/apps?id=1&x=2"}));
}

}  // namespace
}  // namespace engine

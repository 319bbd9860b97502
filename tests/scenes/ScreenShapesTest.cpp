// Every screen on every shape of phone, tablet and window: the whole design is on screen, each
// button that can be pressed lies inside the screen (and clear of a notch's insets) and takes a
// touch at its centre, the screen's edges show the scene's art rather than the bare clear colour,
// and a screen re-laid out for a new shape (a phone turned) is the screen built for that shape.
#include "engine/base/FileUtils.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/runtime/Director.h"
#include "engine/scene/OnScreen.h"
#include "engine/render/Image.h"
#include "engine/scene/Button.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/RecordScene.h"
#include "scenes/shop/ShopScene.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Shape {
  int width, height;
  engine::ScreenInsets insets;
};

// Phones, tablets and windows, portrait and landscape; two with a notch and a home bar.
const Shape kShapes[] = {
    {360, 800, {}},  {390, 844, {}},  {412, 915, {}},  {430, 932, {}},  {375, 667, {}},
    {768, 1024, {}}, {820, 1180, {}}, {844, 390, {}},  {1280, 720, {}},
    {390, 844, {47, 0, 34, 0}},  // a notch above, the home bar below
    {844, 390, {0, 47, 21, 47}},  // the same phone turned
};

std::string nameOf(const Shape& s) {
  std::ostringstream out;
  out << s.width << "x" << s.height;
  if (!(s.insets == engine::ScreenInsets())) out << " insets " << s.insets.top << "," << s.insets.right << "," << s.insets.bottom << "," << s.insets.left;
  return out.str();
}

// A screen or window the table visits, built from the start on the current shape.
struct Screen {
  const char* name;
  std::function<void(office_test::OfficeTest&)> open;
};

class ScreenShapesTest : public office_test::OfficeTest {
 protected:
  void setShape(const Shape& s) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(static_cast<float>(s.width), static_cast<float>(s.height));
    director->setSafeAreaInsets(s.insets);
  }
  void openOffice() {
    enterOffice();
    step(0.5);
  }
  void openShop(bool upgrades) {
    DataManager::resetForTests();
    loadSave("shop-funds.plist");
    run(ShopScene::createScene());
    if (upgrades) screenLayer()->getChildByTag<engine::ScrollView>(ShopScene::SCROLL_TAG)->jumpToBottom();
    step(0.5);
  }
  void openRecords() {
    DataManager::resetForTests();
    loadSave("record-visit.plist");
    run(RecordScene::createScene());
    step(0.5);
  }
  void openTutorialWindow() {
    DataManager::resetForTests();
    dm().addTutorialState();  // past the first story: the telephone step's window
    dm().save();
    dm().load();
    run(GameScene::createScene());
    step(1);
  }

  std::vector<Screen> screens() {
    return {
        {"office", [](office_test::OfficeTest& t) { static_cast<ScreenShapesTest&>(t).openOffice(); }},
        {"shop", [](office_test::OfficeTest& t) { static_cast<ScreenShapesTest&>(t).openShop(false); }},
        {"shop upgrades", [](office_test::OfficeTest& t) { static_cast<ScreenShapesTest&>(t).openShop(true); }},
        {"records", [](office_test::OfficeTest& t) { static_cast<ScreenShapesTest&>(t).openRecords(); }},
        {"settings window",
         [](office_test::OfficeTest& t) {
           auto& s = static_cast<ScreenShapesTest&>(t);
           s.openOffice();
           s.office()->showSettingWindow();
           s.step(0.5);
         }},
        {"exit window",
         [](office_test::OfficeTest& t) {
           auto& s = static_cast<ScreenShapesTest&>(t);
           s.openOffice();
           s.backKey();
           s.step(0.5);
         }},
        {"tutorial window", [](office_test::OfficeTest& t) { static_cast<ScreenShapesTest&>(t).openTutorialWindow(); }},
        {"door",
         [](office_test::OfficeTest& t) {
           auto& s = static_cast<ScreenShapesTest&>(t);
           s.openOffice();
           s.office()->startShutter();
           s.step(2);
         }},
    };
  }

  // Opens every screen of the table on each of `shapes` and hands its picture to `check`.
  template <class Shapes>
  void checkEveryPicture(const Shapes& shapes, const std::function<void(const Shape&, const engine::Image&)>& check) {
    for (const Shape& shape : shapes) {
      for (const Screen& screen : screens()) {
        SCOPED_TRACE(nameOf(shape) + ", " + screen.name);
        setShape(shape);
        screen.open(*this);
        engine::Image picture;
        ASSERT_TRUE(this->picture(picture));
        check(shape, picture);
      }
    }
  }

  // The buttons a player can press now: shown, enabled, and not under a window that swallows.
  static void pressable(engine::Node* node, std::vector<engine::Node*>& out) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node); item && item->isEnabled() && engine::OnScreen::isShown(item))
      out.push_back(item);
    if (auto* button = dynamic_cast<engine::Button*>(node); button && button->isEnabled() && engine::OnScreen::isShown(button))
      out.push_back(button);
    for (engine::Node* c : node->getChildren()) pressable(c, out);
  }
  static engine::Rect worldBox(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Rect(0, 0, s.width, s.height));
  }
  static bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float e = 0.5f;
    return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
  }
  // Whether a touch down at the centre of `target` selects it (the touch is then cancelled, so
  // nothing is pressed).
  bool reaches(engine::Node* target) {
    auto* input = engine::Director::getInstance()->getEventDispatcher();
    input->dispatchTouchBegan(0, engine::Vec2(worldBox(target).getMidX(), worldBox(target).getMidY()));
    bool reached = false;
    if (auto* item = dynamic_cast<engine::MenuItem*>(target)) reached = item->isSelected();
    if (auto* button = dynamic_cast<engine::Button*>(target)) reached = button->isHighlighted();
    input->dispatchTouchCancelled(0, engine::Vec2(worldBox(target).getMidX(), worldBox(target).getMidY()));
    return reached;
  }
};

// The shapes of the table: the visible area is never smaller than the design, the design lies
// inside the safe area, and every pressable button of every screen is inside the screen, clear of
// the insets, and takes a touch at its centre.
TEST_F(ScreenShapesTest, EveryButtonOfEveryScreenIsOnScreenAndTakesATouchAtEveryShape) {
  auto* director = engine::Director::getInstance();
  for (const Shape& shape : kShapes) {
    for (const Screen& screen : screens()) {
      SCOPED_TRACE(nameOf(shape) + ", " + screen.name);
      setShape(shape);
      const engine::Rect safe = director->getSafeRect();
      EXPECT_TRUE(inside(engine::Rect(0, 0, 640, 1136), safe));
      EXPECT_TRUE(inside(director->getVisibleRect(), safe));
      screen.open(*this);
      // Under a window only its own buttons can be pressed (the door has none: it is all one tap).
      engine::Node* top = director->getRunningScene();
      std::function<void(engine::Node*)> findWindow = [&](engine::Node* n) {
        for (engine::Node* c : n->getChildren()) {
          if (auto* layer = dynamic_cast<engine::ColorLayer*>(c); layer && layer->fillsScreen() && c->isVisible()) top = c;
          findWindow(c);
        }
      };
      findWindow(director->getRunningScene());
      std::vector<engine::Node*> buttons;
      pressable(top, buttons);
      EXPECT_TRUE(!buttons.empty() || std::string(screen.name) == "door");
      for (engine::Node* button : buttons) {
        SCOPED_TRACE(button->getName());
        // A list's button half scrolled out of its view takes touches only on its shown half.
        const engine::Rect b = worldBox(button);
        if (!button->isWorldPointInsideClipping(engine::Vec2(b.getMidX(), b.getMidY()))) continue;
        const engine::Rect box = worldBox(button);
        EXPECT_TRUE(inside(box, safe)) << box.getMinX() << "," << box.getMinY() << " " << box.size.width << "x" << box.size.height;
        EXPECT_TRUE(reaches(button));
      }
    }
  }
}

// No edge of the picture shows the bare clear colour: every screen's art reaches the borders of
// the widest and the tallest shapes (a run of pure black pixels along an edge is a gap in it).
TEST_F(ScreenShapesTest, TheScreensArtReachesEveryEdgeOfThePicture) {
  auto* director = engine::Director::getInstance();
  director->setClearColor(engine::Color4B(0, 0, 0, 255));
  checkEveryPicture(kShapes, [](const Shape& shape, const engine::Image& picture) {
    ASSERT_EQ(picture.width, shape.width);
    ASSERT_EQ(picture.height, shape.height);
    const auto black = [&](int x, int y) {
      const std::uint8_t* p = picture.pixel(x, y);
      return p[0] == 0 && p[1] == 0 && p[2] == 0;
    };
    const auto longestRun = [&](bool row, int at) {
      int run = 0, longest = 0;
      const int n = row ? picture.width : picture.height;
      for (int k = 0; k < n; ++k) {
        run = (row ? black(k, at) : black(at, k)) ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      return longest;
    };
    constexpr int kGap = 12;
    EXPECT_LT(longestRun(true, 0), kGap) << "top";
    EXPECT_LT(longestRun(true, picture.height - 1), kGap) << "bottom";
    EXPECT_LT(longestRun(false, 0), kGap) << "left";
    EXPECT_LT(longestRun(false, picture.width - 1), kGap) << "right";
  });
}

// Where the design's column meets the margins beside it, no line of pixels runs down the screen:
// the columns either side of each edge go on like their neighbours (a shade, a veil or a window's
// dimming drawn twice on the seam makes a dark one, a seam left to neither picture a pale one).
// Art may stand out there for a few rows (a lamp, a sign); a seam runs on through screen after
// screen of them. Windows of a wide and a tall shape, and a phone on its side at pixel ratio 2.
TEST_F(ScreenShapesTest, NoLineRunsDownTheEdgesOfTheDesignColumn) {
  auto* director = engine::Director::getInstance();
  const Shape shapes[] = {{640, 1000, {}}, {1000, 560, {}}, {1688, 780, {}}};
  checkEveryPicture(shapes, [&](const Shape&, const engine::Image& picture) {
    // Whether column x stands out from both neighbours, in the same direction, in row y, while
    // they agree with each other.
    const auto standsOut = [&](int x, int y) {
      constexpr int kStep = 8;
      bool lighter = true, darker = true;
      for (int k = 0; k < 3; ++k) {
        const int left = picture.pixel(x - 1, y)[k], at = picture.pixel(x, y)[k], right = picture.pixel(x + 1, y)[k];
        if (std::abs(left - right) > kStep / 2) return false;
        lighter = lighter && at > left + kStep && at > right + kStep;
        darker = darker && at < left - kStep && at < right - kStep;
      }
      return lighter || darker;
    };
    for (const float designX : {0.0f, 640.0f}) {
      // The pixel boundary the pictures and their margins meet on, and a column either side.
      const int edge = static_cast<int>(std::lround(director->convertDesignPointToFrame(engine::Vec2(designX, 0)).x));
      ASSERT_GT(edge, 1);
      ASSERT_LT(edge + 1, picture.width);
      for (const int x : {edge - 1, edge}) {
        int run = 0, longest = 0, at = 0;
        for (int y = 0; y < picture.height; ++y) {
          run = standsOut(x, y) ? run + 1 : 0;
          if (run > longest) at = y;
          longest = std::max(longest, run);
        }
        EXPECT_LE(longest, 4) << "a line down column " << x << " ending at row " << at;
      }
    }
  });
}

// On a wide screen the debtor list's rows go on into the margins: just outside the column's right
// edge each row's wall, floor, shade or veil continues (mirrored) where, without them, the floor
// under the list would show. Both a list of lent-to debtors and one of locked rows.
TEST_F(ScreenShapesTest, TheDebtorRowsGoOnIntoTheMarginsOfAWideScreen) {
  auto* director = engine::Director::getInstance();
  const struct {
    const char* save;
    Shape shape;
  } cases[] = {{"office-busy.plist", {844, 390, {}}}, {"office-quiet.plist", {768, 1024, {}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.save) + " at " + nameOf(c.shape));
    setShape(c.shape);
    DataManager::resetForTests();
    loadSave(c.save);
    run(GameScene::createScene());
    step(6);  // the debtors, who come in at the rows' right edge, have walked in
    engine::Image picture;
    ASSERT_TRUE(this->picture(picture));
    const engine::Rect list = worldBox(office()->getChildByTag(GameScene::AREA_LIST_TAG));
    const engine::Vec2 top = director->convertDesignPointToFrame(engine::Vec2(list.getMaxX(), list.getMaxY()));
    const engine::Vec2 bottom = director->convertDesignPointToFrame(engine::Vec2(list.getMaxX(), list.getMinY()));
    const int edge = static_cast<int>(std::lround(top.x));
    ASSERT_LT(edge + 1, picture.width) << "a margin beside the list";
    int rows = 0, alike = 0;
    for (int y = static_cast<int>(top.y) + 1; y < static_cast<int>(bottom.y) - 1; ++y) {
      const std::uint8_t* inside = picture.pixel(edge - 2, y);
      const std::uint8_t* outside = picture.pixel(edge + 1, y);
      bool same = true;
      for (int k = 0; k < 3; ++k) same = same && std::abs(inside[k] - outside[k]) <= 24;
      ++rows;
      alike += same;
    }
    ASSERT_GT(rows, 50);
    EXPECT_GT(alike, rows * 9 / 10) << alike << " of " << rows << " pixel rows go on beyond the list's edge";
  }
}

// A screen built on one shape and re-laid out for another (a phone turned, a window resized) is,
// node for node, the screen built fresh on that shape: same place, size and visibility. Left out:
// the walking debtors and the flying figures of a tap, which come at random places.
TEST_F(ScreenShapesTest, AScreenReLaidOutForANewShapeIsTheScreenBuiltForIt) {
  struct Box {
    std::string path;
    engine::Rect box;
    bool visible;
  };
  const auto boxes = [](engine::Node* root) {
    std::vector<Box> out;
    std::function<void(engine::Node*, const std::string&)> walk = [&](engine::Node* n, const std::string& path) {
      if (n->getTag() == GameScene::WALKER_TAG || n->getTag() == GameScene::TAP_EFFECT_TAG) return;
      out.push_back({path, worldBox(n), n->isVisible()});
      int k = 0;
      for (engine::Node* c : n->getChildren()) walk(c, path + "/" + std::to_string(k++) + ":" + c->getName());
    };
    walk(root, "");
    return out;
  };
  const Shape pairs[][2] = {
      {{390, 844, {}}, {844, 390, {}}},
      {{844, 390, {}}, {390, 844, {}}},
      {{360, 800, {}}, {768, 1024, {}}},
      {{390, 844, {47, 0, 34, 0}}, {844, 390, {0, 47, 21, 47}}},
  };
  for (const auto& pair : pairs) {
    for (const Screen& screen : screens()) {
      // A page scrolled by the player keeps the row at its top through a new shape; built anew
      // it starts at its top: not the same picture, by design.
      if (std::string(screen.name) == "shop upgrades") continue;
      SCOPED_TRACE(nameOf(pair[0]) + " to " + nameOf(pair[1]) + ", " + screen.name);
      setShape(pair[1]);
      screen.open(*this);
      frames(1);
      const std::vector<Box> fresh = boxes(engine::Director::getInstance()->getRunningScene());
      TearDown();
      SetUp();
      setShape(pair[0]);
      screen.open(*this);
      setShape(pair[1]);
      frames(1);
      const std::vector<Box> moved = boxes(engine::Director::getInstance()->getRunningScene());
      ASSERT_EQ(moved.size(), fresh.size());
      for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(fresh[i].path);
        ASSERT_EQ(moved[i].path, fresh[i].path);
        EXPECT_EQ(moved[i].visible, fresh[i].visible);
        EXPECT_NEAR(moved[i].box.getMinX(), fresh[i].box.getMinX(), 0.05);
        EXPECT_NEAR(moved[i].box.getMinY(), fresh[i].box.getMinY(), 0.05);
        EXPECT_NEAR(moved[i].box.size.width, fresh[i].box.size.width, 0.05);
        EXPECT_NEAR(moved[i].box.size.height, fresh[i].box.size.height, 0.05);
      }
      TearDown();
      SetUp();
    }
  }
}

// Margin pictures are resident only where the shape shows margins: on the design's own shape the
// strips hold no texture; turned to a wide shape they take it by the next frame and are drawn;
// turned back they let go of it.
TEST_F(ScreenShapesTest, MarginPicturesAreResidentOnlyWhereTheShapeShowsMargins) {
  const std::string margins = engine::FileUtils::getInstance().fullPathForFilename("bleed/main_bg/shop_bg.jpg");
  const Shape design{640, 1136, {}}, wide{1280, 720, {}};
  setShape(design);
  openShop(false);
  std::vector<engine::Sprite*> strips;
  for (engine::Node* c : screenLayer()->getChildByTag(ShopScene::BACKGROUND_TAG)->getChildren())
    if (c->getName() == "Bleed") strips.push_back(static_cast<engine::Sprite*>(c));
  ASSERT_FALSE(strips.empty());
  for (engine::Sprite* strip : strips) EXPECT_FALSE(strip->getTexture());

  setShape(wide);
  frames(1);
  // Taken by the re-layout, before anything is drawn.
  for (engine::Sprite* strip : strips) {
    EXPECT_TRUE(strip->getTexture());
    EXPECT_EQ(strip->getTexture(), engine::TextureCache::getInstance().get(margins));
  }
  // Drawn: the left margin beside the shop's background shows its scene, not the clear colour.
  engine::Image picture;
  ASSERT_TRUE(this->picture(picture));
  const std::uint8_t* p = picture.pixel(2, picture.height / 2);
  EXPECT_GT(p[0] + p[1] + p[2], 0);

  setShape(design);
  frames(1);
  for (engine::Sprite* strip : strips) EXPECT_FALSE(strip->getTexture());
}

}  // namespace

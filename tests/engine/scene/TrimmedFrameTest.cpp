// Frames whose transparent border was trimmed by the baker: the frame list's trim keys, sprites
// that keep the original size and draw the kept rectangle at its place (flipped too), switching
// frames, and progress bars over a trimmed picture.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "support/TestPictures.h"
#include "tests/engine/scene/EngineFixture.h"

#include <filesystem>

namespace engine::testing {
namespace {

void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

// The drawn quad as its lowest and highest corner.
Rect quadBounds(const std::vector<Vertex>& v) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

void expectRect(const Rect& got, const Rect& want) {
  expectNear(got.origin, want.origin);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

// A 64 x 32 atlas: "walk0.png" and "walk1.png" are 40 x 30 pictures trimmed to 10 x 6 at two
// places, "whole.png" has no trim keys, "bad.png" a trim that cannot hold its rectangle.
class TrimmedFrameTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sink_ = Log::addSink([this](const std::string& line) { lines_.push_back(line); });
    const std::string folder = FileUtils::getInstance().getWritablePath() + "trim_test/";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder + "trim.png", *gradientPicture(64, 32).encodePng()));
    auto frame = [](int x, int y, int w, int h) {
      return Value::Dictionary{{"x", Value(x)}, {"y", Value(y)}, {"width", Value(w)}, {"height", Value(h)}};
    };
    auto trimmed = [&](int x, int y, int ox, int oy, int sw, int sh) {
      Value::Dictionary f = frame(x, y, 10, 6);
      f["offsetX"] = Value(ox);
      f["offsetY"] = Value(oy);
      f["sourceWidth"] = Value(sw);
      f["sourceHeight"] = Value(sh);
      return Value(f);
    };
    Value::Dictionary frames{{"walk0.png", trimmed(2, 2, 5, 4, 40, 30)},
                             {"walk1.png", trimmed(16, 2, 28, 20, 40, 30)},
                             {"whole.png", Value(frame(0, 16, 20, 16))},
                             {"bad.png", trimmed(30, 2, 35, 0, 40, 30)}};
    Value::Dictionary meta{{"textureFileName", Value("trim.png")}, {"width", Value(64)}, {"height", Value(32)}};
    list_ = folder + "trim.plist";
    ASSERT_TRUE(Plist::writeFile(list_, Value(Value::Dictionary{{"frames", Value(frames)}, {"metadata", Value(meta)}})));
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(list_));
  }
  void TearDown() override {
    SpriteFrameCache::getInstance().removeSpriteFramesFromFile(list_);
    Log::removeSink(sink_);
    EngineTest::TearDown();
  }
  static SpriteFramePtr frame(const char* name) { return SpriteFrameCache::getInstance().getSpriteFrameByName(name); }
  // The sprite's only quad after a frame, in design points.
  Rect drawn() {
    step();
    EXPECT_EQ(renderer.calls.size(), 1u);
    return renderer.calls.empty() ? Rect() : quadBounds(renderer.calls[0].vertices);
  }

  std::string list_;
  int sink_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(TrimmedFrameTest, FrameListTrimIsReadWithUntrimmedDefaults) {
  struct Case {
    const char* name;
    Size size;
    Vec2 offset;
    bool trimmed;
  };
  const Case cases[] = {
      {"walk0.png", Size(40, 30), Vec2(5, 4), true},
      {"whole.png", Size(20, 16), Vec2(0, 0), false},
      {"bad.png", Size(10, 6), Vec2(0, 0), false},  // 35 + 10 > 40: shown as its plain rectangle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = frame(c.name);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), c.size);
    EXPECT_EQ(f->offset, c.offset);
    EXPECT_EQ(f->isTrimmed(), c.trimmed);
  }
  EXPECT_EQ(frame("walk0.png")->rect, Rect(2, 2, 10, 6));
  bool logged = false;
  for (const auto& l : lines_) logged |= l.find("bad.png") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(TrimmedFrameTest, SpriteKeepsTheOriginalBoxAndDrawsTheKeptPartInItsPlace) {
  Sprite* s = Sprite::createWithSpriteFrameName("walk0.png");
  ASSERT_TRUE(s);
  s->setPosition(100, 100);  // centred: the 40 x 30 box spans 80..120, 85..115
  scene->addChild(s);
  EXPECT_EQ(s->getContentSize(), Size(40, 30));
  // 5 from the left, 4 from the top of the picture: bottom-left at (5, 30 - 4 - 6) in the box
  expectRect(drawn(), Rect(85, 105, 10, 6));
  const auto& v = renderer.calls[0].vertices;
  expectNear(v[0].texCoord, Vec2(2.0f / 64, 8.0f / 32));  // bottom-left shows the rectangle's bottom-left
  expectNear(v[3].texCoord, Vec2(12.0f / 64, 2.0f / 32));

  struct Flip {
    bool x, y;
    Rect where;
  };
  const Flip flips[] = {{true, false, Rect(105, 105, 10, 6)}, {false, true, Rect(85, 89, 10, 6)},
                        {true, true, Rect(105, 89, 10, 6)}};
  for (const Flip& f : flips) {
    SCOPED_TRACE(std::to_string(f.x) + std::to_string(f.y));
    s->setFlippedX(f.x);
    s->setFlippedY(f.y);
    expectRect(drawn(), f.where);
    const auto& fv = renderer.calls[0].vertices;
    EXPECT_NEAR(fv[0].texCoord.x, f.x ? 12.0f / 64 : 2.0f / 64, 1e-4);
    EXPECT_NEAR(fv[0].texCoord.y, f.y ? 2.0f / 32 : 8.0f / 32, 1e-4);
  }
}

TEST_F(TrimmedFrameTest, SwitchingFramesMovesTheKeptPartAndFollowsTheNewSize) {
  Sprite* s = Sprite::createWithSpriteFrameName("walk0.png");
  ASSERT_TRUE(s);
  s->setAnchorPoint(Vec2(0, 0));
  scene->addChild(s);
  ASSERT_TRUE(s->setSpriteFrame("walk1.png"));
  EXPECT_EQ(s->getContentSize(), Size(40, 30));
  expectRect(drawn(), Rect(28, 4, 10, 6));
  ASSERT_TRUE(s->setSpriteFrame("whole.png"));
  EXPECT_EQ(s->getContentSize(), Size(20, 16));
  expectRect(drawn(), Rect(0, 0, 20, 16));
  ASSERT_TRUE(s->setSpriteFrame("walk0.png"));
  expectRect(drawn(), Rect(5, 20, 10, 6));
  // a plain texture rectangle afterwards is the whole picture again
  s->setTextureRect(Rect(0, 0, 8, 8));
  EXPECT_EQ(s->getContentSize(), Size(8, 8));
  expectRect(drawn(), Rect(0, 0, 8, 8));
}

TEST_F(TrimmedFrameTest, ProgressBarShowsOnlyThePictureInsideTheFilledPart) {
  Sprite* picture = Sprite::createWithSpriteFrameName("walk0.png");  // kept part spans x 5..15
  ProgressBar* bar = ProgressBar::create(picture);
  ASSERT_TRUE(bar);
  bar->setAnchorPoint(Vec2(0, 0));
  scene->addChild(bar);
  EXPECT_EQ(bar->getContentSize(), Size(40, 30));
  bar->setPercentage(25);  // filled 0..10: the left half of the kept part
  expectRect(drawn(), Rect(5, 20, 5, 6));
  float u0 = 1, u1 = 0;
  for (const Vertex& v : renderer.calls[0].vertices) {
    u0 = std::min(u0, v.texCoord.x);
    u1 = std::max(u1, v.texCoord.x);
  }
  EXPECT_NEAR(u0, 2.0f / 64, 1e-4);
  EXPECT_NEAR(u1, 7.0f / 64, 1e-4);
  bar->setPercentage(100);
  expectRect(drawn(), Rect(5, 20, 10, 6));
  bar->setPercentage(10);  // filled 0..4: nothing of the picture yet
  step();
  EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace engine::testing

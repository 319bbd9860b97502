// Atlases: frame lists with encrypted or plain textures, lookups, and releasing one list.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureContainer.h"
#include "tests/engine/render/TestPictures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

// Writes small atlases to a scratch folder and checks how their frames and textures get into the
// shared caches and out again. The fixture sets the static texture key, the texture cache's
// renderer and a log sink before each test and undoes all three afterwards. Its tests build
// atlases with writeAtlas, load the lists through SpriteFrameCache, then judge the outcome by
// lookups, by frame names and by the captured log lines. The last test works on TextureCache alone
// and brings its own renderer.
const TextureContainer::Key kKey{0x11111111u, 0x22222222u, 0x33333333u, 0x44444444u};

struct FrameSpec {
  const char* name;
  int x, y, w, h;
};

class SpriteFrameCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = FileUtils::getInstance().getWritablePath() + "atlas_test/";
    std::filesystem::create_directories(folder_);
    // Read before kKey goes in: the key is static and outlives the fixture, so TearDown needs the
    // earlier value to put back.
    savedKey_ = TextureContainer::key();
    setKey(kKey);
    // The cache is given the address of a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    TextureCache::getInstance().setRenderer(&renderer_);
    // The cache is a singleton, and the tests compare its whole list of names, so frames left from
    // elsewhere would break them.
    SpriteFrameCache::getInstance().removeAll();
    // The lambda captures this and appends to lines_, so the sink must be gone before the fixture
    // is.
    sink_ = Log::addSink([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    Log::removeSink(sink_);
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().setRenderer(nullptr);
    setKey(savedKey_);
  }
  static void setKey(const TextureContainer::Key& k) {
    for (int i = 0; i < 4; ++i) TextureContainer::setKeyPart(i, k[static_cast<std::size_t>(i)]);
  }

  // Writes "<name>.plist" and its texture; returns the list's path.
  std::string writeAtlas(const std::string& name, const std::string& textureFile, std::initializer_list<FrameSpec> frames,
                         int w = 32, int h = 16) {
    const Image picture = testing::gradientPicture(w, h);
    // The file name's ending picks the format: "plain.png" is written as PNG, "enc.pvr.ccz" as a
    // container under kKey, whatever key is set at that moment.
    std::string bytes = textureFile.ends_with(".png") ? *picture.encodePng() : TextureContainer::encode(picture, kKey);
    EXPECT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + textureFile, bytes));
    Value::Dictionary list;
    for (const auto& f : frames) {
      list[f.name] = Value(Value::Dictionary{{"x", Value(f.x)}, {"y", Value(f.y)}, {"width", Value(f.w)}, {"height", Value(f.h)}});
    }
    // The list names its texture without a folder; the cache's log lines and lookups use folder_
    // plus this name.
    Value::Dictionary meta{{"textureFileName", Value(textureFile)}, {"width", Value(w)}, {"height", Value(h)}};
    const std::string path = folder_ + name + ".plist";
    EXPECT_TRUE(Plist::writeFile(path, Value(Value::Dictionary{{"frames", Value(list)}, {"metadata", Value(meta)}})));
    return path;
  }

  // Counts lines, not occurrences: a line holding the text twice still adds one.
  int linesContaining(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }

  NullRenderer renderer_;
  std::string folder_;
  TextureContainer::Key savedKey_{};
  int sink_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(SpriteFrameCacheTest, LoadsFramesOfEncryptedAndPlainAtlases) {
  auto& cache = SpriteFrameCache::getInstance();
  // b.png ends exactly at the corner of the 32 x 16 texture: 10 + 22 = 32 and 4 + 12 = 16.
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeAtlas("enc", "enc.pvr.ccz", {{"a.png", 0, 0, 10, 8}, {"b.png", 10, 4, 22, 12}})));
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeAtlas("plain", "plain.png", {{"c.png", 1, 2, 3, 4}}, 8, 8)));

  const auto b = cache.getSpriteFrameByName("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->rect, Rect(10, 4, 22, 12));
  EXPECT_EQ(b->texture->pixelWidth(), 32);
  EXPECT_EQ(b->texture->pixelHeight(), 16);
  EXPECT_EQ(cache.getSpriteFrameByName("a.png")->texture, b->texture);  // one texture per atlas
  EXPECT_EQ(cache.getSpriteFrameByName("c.png")->texture->pixelWidth(), 8);
  EXPECT_EQ(cache.frameNames(), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
}

TEST_F(SpriteFrameCacheTest, MissingFrameGivesNullAndOneLogLinePerLookup) {
  auto& cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeAtlas("one", "one.pvr.ccz", {{"a.png", 0, 0, 4, 4}})));
  EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
  EXPECT_EQ(cache.getSpriteFrameByName("nope.png"), nullptr);
  EXPECT_FALSE(cache.hasSpriteFrame("nope.png"));  // asking is silent
  // Two failed lookups give two lines, so a miss is reported again each time, and hasSpriteFrame
  // adds no third.
  EXPECT_EQ(linesContaining("sprite frame not found: nope.png"), 2);
}

TEST_F(SpriteFrameCacheTest, RemovingAListRemovesExactlyItsFrames) {
  auto& cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeAtlas("talk0", "talk0.pvr.ccz", {{"t0.png", 0, 0, 4, 4}, {"shared.png", 4, 0, 4, 4}})));
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeAtlas("talk1", "talk1.pvr.ccz", {{"t1.png", 0, 0, 4, 4}, {"shared.png", 8, 0, 4, 4}})));
  ASSERT_TRUE(cache.addSpriteFramesWithFile(writeAtlas("parts", "parts.pvr.ccz", {{"p.png", 0, 0, 4, 4}})));
  // Taken before the removal, so that the texture check below has a frame that outlives its cache
  // entry.
  const auto held = cache.getSpriteFrameByName("t0.png");

  cache.removeSpriteFramesFromFile(folder_ + "talk0.plist");
  EXPECT_FALSE(cache.hasSpriteFrame("t0.png"));
  // "shared.png" now belongs to talk1, which loaded it last.
  ASSERT_TRUE(cache.hasSpriteFrame("shared.png"));
  // 8 is talk1's position for the frame; talk0 had put it at 4.
  EXPECT_EQ(cache.getSpriteFrameByName("shared.png")->rect.origin.x, 8);
  EXPECT_EQ(TextureCache::getInstance().get(folder_ + "talk0.pvr.ccz"), nullptr);
  EXPECT_EQ(held->texture->pixelWidth(), 32);  // a frame still in use keeps its texture

  cache.removeSpriteFramesFromFile(folder_ + "talk1.plist");
  // shared.png goes with talk1, its last owner; the version talk0 once supplied does not come
  // back.
  EXPECT_EQ(cache.frameNames(), (std::vector<std::string>{"p.png"}));
  // Loading a list again after removing it brings its frames back.
  EXPECT_TRUE(cache.addSpriteFramesWithFile(folder_ + "talk0.plist"));
  EXPECT_TRUE(cache.hasSpriteFrame("t0.png"));
}

TEST_F(SpriteFrameCacheTest, BadAtlasesAreRefusedWithALogLineNamingTheFile) {
  auto& cache = SpriteFrameCache::getInstance();
  const std::string list = writeAtlas("locked", "locked.pvr.ccz", {{"l.png", 0, 0, 4, 4}});
  // The texture was already encoded under kKey, so changing the key now makes an intact file
  // unreadable.
  setKey({1, 2, 3, 4});
  EXPECT_FALSE(cache.addSpriteFramesWithFile(list));
  EXPECT_FALSE(cache.hasSpriteFrame("l.png"));
  EXPECT_GE(linesContaining("locked.pvr.ccz"), 1);
  EXPECT_GE(linesContaining("wrong texture key or damaged file"), 1);
  // Back to the right key, so that the failures below come from the files themselves.
  setKey(kKey);

  // A damaged texture file, a missing list, a list that is not a property list.
  const std::string damaged = writeAtlas("damaged", "damaged.pvr.ccz", {{"d.png", 0, 0, 4, 4}});
  auto bytes = *FileUtils::getInstance().getContents(folder_ + "damaged.pvr.ccz");
  // Cutting three bytes leaves the start of the container intact and only its end missing.
  bytes.resize(bytes.size() - 3);
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + "damaged.pvr.ccz", bytes));
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + "junk.plist", "not xml at all"));
  for (const std::string& name : {damaged, folder_ + "absent.plist", folder_ + "junk.plist"}) {
    // Emptied on each round, so the line counted below must come from this file and not from the
    // one before.
    lines_.clear();
    EXPECT_FALSE(cache.addSpriteFramesWithFile(name)) << name;
    EXPECT_GE(lines_.size(), 1u) << name;
  }
  EXPECT_TRUE(cache.frameNames().empty());
}

TEST_F(SpriteFrameCacheTest, BackgroundLoadsComeInInOrderAndRefuseBadListsAlike) {
  auto& cache = SpriteFrameCache::getInstance();
  const std::string first = writeAtlas("first", "first.pvr.ccz", {{"f.png", 0, 0, 4, 4}, {"shared.png", 4, 0, 4, 4}});
  const std::string second = writeAtlas("second", "second.png", {{"s.png", 0, 0, 4, 4}, {"shared.png", 8, 0, 4, 4}});
  const std::string damaged = writeAtlas("damaged", "damaged.pvr.ccz", {{"d.png", 0, 0, 4, 4}});
  auto bytes = *FileUtils::getInstance().getContents(folder_ + "damaged.pvr.ccz");
  // Flips a single bit in the middle; the length stays right, unlike the shortened file in the
  // test above.
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + "damaged.pvr.ccz", bytes));
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + "junk.plist", "not xml at all"));

  // Three bad lists sit between the two good ones, so second gets loaded only if a failure does
  // not stop the batch. Both good lists define shared.png, at x 4 and then at x 8, which makes the
  // order visible.
  cache.addSpriteFramesWithFilesInBackground({first, damaged, "nowhere.plist", folder_ + "junk.plist", second});
  EXPECT_TRUE(cache.isLoading());
  // Asked for before any frame has come in, a frame waits for the lists: the later one wins.
  const auto shared = cache.getSpriteFrameByName("shared.png");
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->rect.origin.x, 8);
  // The one lookup above finished the whole batch, bad lists included.
  EXPECT_FALSE(cache.isLoading());
  // The names come sorted, not in load order, which would put shared.png before s.png.
  EXPECT_EQ(cache.frameNames(), (std::vector<std::string>{"f.png", "s.png", "shared.png"}));
  EXPECT_EQ(linesContaining("cannot load texture " + folder_ + "damaged.pvr.ccz: wrong texture key or damaged file"), 1);
  EXPECT_EQ(linesContaining("cannot read sprite frame list nowhere.plist"), 1);
  EXPECT_EQ(linesContaining("cannot read sprite frame list " + folder_ + "junk.plist"), 1);
}

TEST_F(SpriteFrameCacheTest, FramesOutsideTheTextureAreSkipped) {
  auto& cache = SpriteFrameCache::getInstance();
  // The load succeeds although two of three frames are dropped. In a 32 x 16 texture ok.png just
  // fits (28 + 4 = 32, 12 + 4 = 16), wide.png reaches 30 + 4 = 34, and neg.png starts left of the
  // edge.
  ASSERT_TRUE(cache.addSpriteFramesWithFile(
      writeAtlas("edges", "edges.pvr.ccz", {{"ok.png", 28, 12, 4, 4}, {"wide.png", 30, 0, 4, 4}, {"neg.png", -1, 0, 4, 4}})));
  EXPECT_EQ(cache.frameNames(), (std::vector<std::string>{"ok.png"}));
}

TEST(TextureCacheTest, PlainImagesAreLoadedOnceByPath) {
  NullRenderer renderer;
  auto& cache = TextureCache::getInstance();
  cache.setRenderer(&renderer);
  const std::string path = FileUtils::getInstance().getWritablePath() + "tc.png";
  ASSERT_TRUE(testing::gradientPicture(5, 3).save(path));
  const auto first = cache.addImage(path);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pixelWidth(), 5);
  // Compares the pointers: a second request must return the same texture, not an equal copy.
  EXPECT_EQ(cache.addImage(path), first);
  EXPECT_EQ(cache.get(path), first);
  cache.remove(path);
  // The test still holds the texture in first, yet after remove the cache no longer finds it by
  // path.
  EXPECT_EQ(cache.get(path), nullptr);
  EXPECT_EQ(cache.addImage(FileUtils::getInstance().getWritablePath() + "none.png"), nullptr);
  // The renderer is local to this test while the cache lives on, so the pointer must be cleared
  // before returning.
  cache.setRenderer(nullptr);
}

}  // namespace
}  // namespace engine

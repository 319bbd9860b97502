// Atlases: frame lists with encrypted or plain textures, lookups, and releasing one list.
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Plist.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureContainer.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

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
    savedKey_ = TextureContainer::key();
    setKey(kKey);
    TextureCache::getInstance().setRenderer(&renderer_);
    SpriteFrameCache::getInstance().removeAll();
    sink_ = Log::addSink([this](const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    SpriteFrameCache::setDecodedInShares(false);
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

// Lists known on demand: nothing is decoded until a frame is asked for or prepared, a later list
// wins a shared name whichever texture comes first, and bad lists and textures are told as a
// plain load tells them.
TEST_F(SpriteFrameCacheTest, OnDemandListsDecodeWhenAskedAndTheLaterListWins) {
  auto& cache = SpriteFrameCache::getInstance();
  const std::string first = writeAtlas("first", "first.pvr.ccz", {{"f.png", 0, 0, 4, 4}, {"shared.png", 4, 0, 4, 4}});
  const std::string second = writeAtlas("second", "second.png", {{"s.png", 0, 0, 4, 4}, {"shared.png", 8, 0, 4, 4}});
  const std::string damaged = writeAtlas("damaged", "damaged.pvr.ccz", {{"d.png", 0, 0, 4, 4}});
  auto bytes = *FileUtils::getInstance().getContents(folder_ + "damaged.pvr.ccz");
  bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + "damaged.pvr.ccz", bytes));
  ASSERT_TRUE(FileUtils::getInstance().writeFileAtomic(folder_ + "junk.plist", "not xml at all"));

  EXPECT_FALSE(cache.addSpriteFramesWithFilesOnDemand({first, damaged, "nowhere.plist", folder_ + "junk.plist", second}));
  EXPECT_EQ(linesContaining("cannot read sprite frame list nowhere.plist"), 1);
  EXPECT_EQ(linesContaining("cannot read sprite frame list " + folder_ + "junk.plist"), 1);
  EXPECT_EQ(TextureCache::getInstance().get(folder_ + "first.pvr.ccz"), nullptr);
  EXPECT_FALSE(cache.isResident(first));

  for (int round = 0; round < 2; ++round) {
    // The later list's frame, whether the earlier list's texture came first or not.
    if (round == 1) {
      ASSERT_NE(cache.getSpriteFrameByName("f.png"), nullptr);
      EXPECT_FALSE(cache.isResident(second));
    }
    {
      const auto shared = cache.getSpriteFrameByName("shared.png");
      ASSERT_NE(shared, nullptr) << round;
      EXPECT_EQ(shared->rect.origin.x, 8) << round;
    }
    EXPECT_FALSE(cache.isResident(damaged));
    cache.removeUnusedTextures();  // nothing holds a frame: every texture goes
  }
  EXPECT_EQ(cache.getSpriteFrameByName("d.png"), nullptr);
  EXPECT_EQ(linesContaining("cannot load texture " + folder_ + "damaged.pvr.ccz: wrong texture key or damaged file"), 1);
  // Once its texture failed the list is forgotten: not read again, not told again.
  EXPECT_EQ(cache.getSpriteFrameByName("d.png"), nullptr);
  EXPECT_EQ(linesContaining("damaged.pvr.ccz"), 2);  // the texture and the atlas, once each
  EXPECT_EQ(cache.frameNames(), (std::vector<std::string>{"f.png", "s.png", "shared.png"}));
}

// Where frames show as they come, the lists are read in the steps after they are named, one a
// step: a lookup meanwhile reads them all at once, in order (the later list still wins), and a
// preparation asked for before waits for them.
TEST_F(SpriteFrameCacheTest, ListsNamedWhileFramesShowAsTheyComeAreReadInLaterSteps) {
  auto& cache = SpriteFrameCache::getInstance();
  const std::string first = writeAtlas("first", "first.pvr.ccz", {{"f.png", 0, 0, 4, 4}, {"shared.png", 4, 0, 4, 4}});
  const std::string second = writeAtlas("second", "second.png", {{"s.png", 0, 0, 4, 4}, {"shared.png", 8, 0, 4, 4}});
  cache.setPreparedAtOnce(false);

  for (const bool lookUpEarly : {false, true}) {
    SCOPED_TRACE(lookUpEarly ? "a lookup first" : "steps only");
    cache.removeAll();
    lines_.clear();
    EXPECT_TRUE(cache.addSpriteFramesWithFilesOnDemand({first, "nowhere.plist", second}));
    int told = 0;
    cache.prepare({second}, [&] { ++told; });
    EXPECT_EQ(linesContaining("cannot read sprite frame list nowhere.plist"), 0) << "nothing read yet";
    EXPECT_FALSE(cache.isLoading() && told > 0);
    if (lookUpEarly) {
      ASSERT_NE(cache.getSpriteFrameByName("shared.png"), nullptr);
      EXPECT_EQ(cache.getSpriteFrameByName("shared.png")->rect.origin.x, 8);
    } else {
      MainThread::drain();  // the first list
      EXPECT_EQ(linesContaining("cannot read sprite frame list nowhere.plist"), 0) << "one list a step";
    }
    for (int step = 0; step < 500 && told == 0; ++step) {
      MainThread::drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(cache.isResident(second));
    EXPECT_EQ(linesContaining("cannot read sprite frame list nowhere.plist"), 1);
    EXPECT_EQ(cache.getSpriteFrameByName("shared.png")->rect.origin.x, 8);
    EXPECT_EQ(cache.frameNames(), (std::vector<std::string>{"f.png", "s.png", "shared.png"}));
  }
  cache.setPreparedAtOnce(true);
}

// A preparation decodes behind the frames and tells when it is done; in the mode of scripted
// runs it is done before it returns. Pictures and lists alike; a name prepared twice is made once.
// On worker threads, and on the main thread a share a step (a platform without threads).
TEST_F(SpriteFrameCacheTest, APreparationMakesListsAndPicturesThenTellsOnAStep) {
  for (const bool inShares : {false, true}) {
    SCOPED_TRACE(inShares ? "decoded in shares" : "decoded on workers");
    SpriteFrameCache::setDecodedInShares(inShares);
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAll();
    lines_.clear();
    auto& cache = SpriteFrameCache::getInstance();
    const std::string list = writeAtlas("prep", "prep.pvr.ccz", {{"p.png", 0, 0, 4, 4}});
    const std::string picture = folder_ + "picture.png";
    ASSERT_TRUE(testing::gradientPicture(6, 2).save(picture));
    ASSERT_TRUE(cache.addSpriteFramesWithFilesOnDemand({list}));
    MainThread::drain();

    cache.setPreparedAtOnce(false);
    int told = 0;
    cache.prepare({list, picture, list}, [&] { ++told; });
    EXPECT_EQ(told, 0);
    for (int step = 0; step < 500 && told == 0; ++step) {
      MainThread::drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(cache.isResident(list));
    EXPECT_NE(TextureCache::getInstance().get(picture), nullptr);
    cache.prepare({list, picture}, [&] { ++told; });  // resident already: at once
    EXPECT_EQ(told, 2);

    cache.removeAll();
    TextureCache::getInstance().removeAll();
    cache.setPreparedAtOnce(true);
    ASSERT_TRUE(cache.addSpriteFramesWithFilesOnDemand({list}));
    cache.prepare({list, picture, folder_ + "none.png"}, [&] { ++told; });
    EXPECT_EQ(told, 3);
    EXPECT_TRUE(cache.isResident(list));
    EXPECT_NE(TextureCache::getInstance().get(picture), nullptr);
    EXPECT_EQ(linesContaining("none.png"), 1);
    EXPECT_FALSE(cache.isLoading());
  }
  SpriteFrameCache::setDecodedInShares(false);
}

// A renderer that keeps textures premultiplied (or not), and the pictures it was given.
class PictureTakingRenderer : public NullRenderer {
 public:
  explicit PictureTakingRenderer(bool premultiplied) : premultiplied_(premultiplied) {}
  TexturePtr createTexture(const Image& image) override {
    given.push_back(image);
    return NullRenderer::createTexture(image);
  }
  bool wantsPremultiplied() const override { return premultiplied_; }
  std::vector<Image> given;

 private:
  bool premultiplied_;
};

// Every way to an atlas's texture (a worker's decode, a decode in shares, a lookup decoding on
// the spot) hands the renderer the picture as it keeps it: premultiplied, or straight as decoded.
TEST_F(SpriteFrameCacheTest, TexturesComeToTheRendererPremultipliedWhenItKeepsThemSo) {
  const std::string list = writeAtlas("alpha", "alpha.pvr.ccz", {{"a.png", 0, 0, 4, 4}});
  const Image straight = testing::gradientPicture(32, 16);
  Image premultiplied = straight;
  premultiplied.premultiply();
  ASSERT_NE(premultiplied.pixels, straight.pixels);
  for (const bool wants : {true, false})
    for (const char* way : {"workers", "shares", "lookup"}) {
      SCOPED_TRACE(std::string(wants ? "premultiplied, " : "straight, ") + way);
      PictureTakingRenderer renderer(wants);
      TextureCache::getInstance().setRenderer(&renderer);
      SpriteFrameCache::setDecodedInShares(std::string(way) == "shares");
      auto& cache = SpriteFrameCache::getInstance();
      cache.removeAll();
      ASSERT_TRUE(cache.addSpriteFramesWithFilesOnDemand({list}));
      if (std::string(way) == "lookup") {
        ASSERT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
      } else {
        cache.setPreparedAtOnce(false);
        bool ready = false;
        cache.prepare({list}, [&] { ready = true; });
        for (int step = 0; step < 500 && !ready; ++step) {
          MainThread::drain();
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        cache.setPreparedAtOnce(true);
        ASSERT_TRUE(ready);
      }
      ASSERT_EQ(renderer.given.size(), 1u);
      EXPECT_EQ(renderer.given[0].premultiplied, wants);
      EXPECT_EQ(renderer.given[0].pixels, wants ? premultiplied.pixels : straight.pixels);
      cache.removeAll();
      TextureCache::getInstance().setRenderer(&renderer_);
    }
  SpriteFrameCache::setDecodedInShares(false);
}

// Giving back what nothing shows never leaves a frame missing: a frame in use keeps its list,
// a prepared picture outlasts one giving back, and whatever went comes back when asked.
TEST_F(SpriteFrameCacheTest, TexturesGivenBackComeBackAndThoseInUseStay) {
  auto& cache = SpriteFrameCache::getInstance();
  auto& textures = TextureCache::getInstance();
  const std::string used = writeAtlas("used", "used.pvr.ccz", {{"u.png", 0, 0, 4, 4}, {"u2.png", 4, 0, 4, 4}});
  const std::string idle = writeAtlas("idle", "idle.png", {{"i.png", 0, 0, 4, 4}});
  const std::string picture = folder_ + "back.png";
  ASSERT_TRUE(testing::gradientPicture(4, 4).save(picture));
  ASSERT_TRUE(cache.addSpriteFramesWithFilesOnDemand({used, idle}));
  const SpriteFramePtr held = cache.getSpriteFrameByName("u.png");
  ASSERT_NE(cache.getSpriteFrameByName("i.png"), nullptr);
  cache.prepare({picture});
  cache.finishLoading();
  ASSERT_NE(textures.get(picture), nullptr);

  EXPECT_GT(cache.removeUnusedTextures(), 0u);
  EXPECT_TRUE(cache.isResident(used));
  EXPECT_FALSE(cache.isResident(idle));
  EXPECT_EQ(textures.get(folder_ + "idle.png"), nullptr);
  EXPECT_NE(textures.get(picture), nullptr);  // prepared, not shown yet
  {
    const TexturePtr shown = textures.addImage(picture);  // a sprite takes it...
    cache.removeUnusedTextures();
    EXPECT_NE(textures.get(picture), nullptr);
  }
  cache.removeUnusedTextures();  // ...and once it is gone, so is the picture
  EXPECT_EQ(textures.get(picture), nullptr);

  const SpriteFramePtr again = cache.getSpriteFrameByName("i.png");
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again->texture, nullptr);
  EXPECT_EQ(again->texture->pixelWidth(), 32);
  EXPECT_TRUE(cache.isResident(idle));
  EXPECT_EQ(cache.getSpriteFrameByName("u2.png")->texture, held->texture);
  EXPECT_EQ(linesContaining("sprite frame not found"), 0);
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

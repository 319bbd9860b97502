// The baked resources folder against the names list: every atlas loads through the engine with
// the build's texture key, every listed frame, file and sound is there at its agreed size, and the
// whole fits the memory and disk budgets.
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureContainer.h"
#include "tools/bake/core/Baker.h"
#include "tools/bake/core/NameList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Checks a finished resources folder against the names list, with both paths given by macros. The
// suite setup parses the list once, installs a renderer, sets the texture key and points the file
// search at the folder. One test then loads the atlases through the sprite frame cache, while the
// others read the files directly from disk. The cache is shared by the whole process, so the atlas
// test empties it before and after its work.
const fs::path kResources = LOAN_OFFICE_TEST_RESOURCES;

class BakedResources : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(LOAN_OFFICE_ASSET_NAMES);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = bake::NameList::parse(text.str(), &error);
    ASSERT_TRUE(parsed) << error;
    // Held in a static pointer because the fixture object is made anew for each test, while the
    // list serves the whole suite; the suite teardown deletes it.
    names_ = new bake::NameList(std::move(*parsed));

    // Static, so that the pointer handed to the texture cache stays valid after this function
    // returns.
    static engine::NullRenderer renderer;
    engine::TextureCache::getInstance().setRenderer(&renderer);
    // The key must be set before an atlas is decoded. The budget test reads it back through
    // TextureContainer::key().
    for (int i = 0; i < 4; ++i) engine::TextureContainer::setKeyPart(i, settings::TEXTURE_KEY[i]);
    engine::FileUtils::getInstance().setSearchPaths({kResources.string() + "/"});
  }
  static void TearDownTestSuite() {
    engine::SpriteFrameCache::getInstance().removeAll();
    delete names_;
    names_ = nullptr;
  }

  static void expectFrames(const std::vector<bake::AssetName>& list) {
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (const bake::AssetName& n : list) {
      // Asking for the name first turns a missing frame into a failure that names it, and the loop
      // goes on to report the others.
      auto frame = cache.hasSpriteFrame(n.name) ? cache.getSpriteFrameByName(n.name) : nullptr;
      if (!frame) {
        ADD_FAILURE() << "frame " << n.name << " is in no atlas";
        continue;
      }
      // Width 0 means that the list gives no size, so only the presence of the frame is checked.
      if (n.width > 0) {
        EXPECT_EQ(frame->size(), engine::Size(n.width, n.height)) << n.name;
      }
    }
  }

  static bake::NameList* names_;
};
bake::NameList* BakedResources::names_ = nullptr;

TEST_F(BakedResources, EveryAtlasLoadsAndEveryFrameResolvesAtItsSize) {
  auto& cache = engine::SpriteFrameCache::getInstance();
  cache.removeAll();
  // the launch atlases alone must hold every frame the screens use
  for (std::size_t i = 0; i < 20; ++i) {
    const std::string& atlas = bake::kAtlasNames[i];
    ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas + ".plist")) << atlas;
  }
  expectFrames(names_->frames);
  // the window frame is cut by fixed insets, so it must come whole
  auto window = cache.getSpriteFrameByName("window_waku.png");
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->isTrimmed());
  // Continues where the first loop stopped. These atlases are added only after the screen frames
  // were checked, so a screen frame found only in one of them has already failed above.
  for (std::size_t i = 20; i < bake::kAtlasNames.size(); ++i)
    ASSERT_TRUE(cache.addSpriteFramesWithFile(bake::kAtlasNames[i] + ".plist")) << bake::kAtlasNames[i];
  expectFrames(names_->talk);

  // Goes by what the cache holds and not by the list, so frames that the list does not mention
  // count too.
  for (const std::string& name : cache.frameNames()) {
    auto frame = cache.getSpriteFrameByName(name);
    EXPECT_LE(frame->texture->pixelWidth(), 2048) << name;
    EXPECT_LE(frame->texture->pixelHeight(), 2048) << name;
  }
  cache.removeAll();
}

TEST_F(BakedResources, EveryFileAndSoundIsThereAtItsSize) {
  for (const bake::AssetName& n : names_->files) {
    const fs::path path = kResources / n.name;
    // Fatal, because file_size throws for a path that does not exist.
    ASSERT_TRUE(fs::is_regular_file(path)) << n.name;
    EXPECT_GT(fs::file_size(path), 0u) << n.name;
    if (n.width > 0) {
      auto image = engine::Image::loadFile(path.string());
      ASSERT_TRUE(image) << n.name;
      EXPECT_EQ(image->width, n.width) << n.name;
      EXPECT_EQ(image->height, n.height) << n.name;
    }
  }
  for (const bake::AssetName& n : names_->sounds) {
    const fs::path path = kResources / n.name;
    ASSERT_TRUE(fs::is_regular_file(path)) << n.name;
    // The limit is well above a bare header, which is 44 bytes for a WAV file, so a sound without
    // content fails.
    EXPECT_GT(fs::file_size(path), 1000u) << n.name;
  }
}

// The home-screen icon is cut to the phone's own shape: it must be opaque to its edges, with all
// of the coin (gold) inside the central circle of 80 % of the width, and only the red tile outside.
TEST_F(BakedResources, TheHomeScreenIconKeepsTheCoinInsideTheSafeCircle) {
  for (const char* name : {"icons/maskable/192x192/loan-office.png", "icons/maskable/512x512/loan-office.png"}) {
    auto image = engine::Image::loadFile((kResources / name).string());
    ASSERT_TRUE(image) << name;
    const double centre = image->width / 2.0, safe = 0.4 * image->width;
    int goldInside = 0, notTileOutside = 0, seeThrough = 0;
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        const std::uint8_t* p = image->pixel(x, y);
        if (p[3] != 255) ++seeThrough;
        const bool gold = p[1] > 100;  // the tile's reds have little green; the coin's golds much
        if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) > safe) notTileOutside += gold || p[0] < 2 * p[1];
        else goldInside += gold;
      }
    }
    EXPECT_EQ(seeThrough, 0) << name;
    EXPECT_EQ(notTileOutside, 0) << name;
    EXPECT_GT(goldInside, image->width * image->height / 5) << name;  // the coin is there, and large
  }
}

TEST_F(BakedResources, FitsTheMemoryAndDiskBudgets) {
  double atlasBytes = 0;
  for (const std::string& atlas : bake::kAtlasNames) {
    std::ifstream in(kResources / (atlas + ".pvr.ccz"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = engine::TextureContainer::decode(bytes, engine::TextureContainer::key());
    ASSERT_TRUE(image) << atlas;
    // Counts the unpacked size at 4 bytes per pixel, whatever the file takes on disk. A 2048 x
    // 2048 atlas costs 16 MiB, so three of that size use up the 48 MiB.
    atlasBytes += 4.0 * image->width * image->height;
  }
  EXPECT_LE(atlasBytes, 48.0 * 1024 * 1024) << "RGBA of all atlases in MiB: " << atlasBytes / (1024 * 1024);

  std::uintmax_t disk = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kResources))
    if (entry.is_regular_file()) disk += entry.file_size();
  // Sums the lengths of the files in all subfolders, listed or not, so a stray file also uses up
  // the budget.
  EXPECT_LE(disk, 40u * 1024 * 1024) << "baked folder in MiB: " << disk / (1024.0 * 1024);
}

}  // namespace

// The baker's run on a tiny registry: recipe problems are caught before drawing, a failing
// recipe is reported while everything else is still written, and every atlas exists.
#include "config/BuildSettings.h"
#include "engine/base/Plist.h"
#include "engine/render/TextureContainer.h"
#include "tools/bake/core/Baker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Builds tiny registries out of lambdas and puts them through the baker's two entry points.
// validate only looks a registry over and returns its problems as a list; bakeAll draws, writes
// into an output folder, copies from an assets folder and returns a summary. What it leaves on
// disk is then read back with the engine's own Plist and TextureContainer, so the files are judged
// as the game would load them. solid supplies the pictures, with every channel byte set to the
// same value.
engine::Image solid(int w, int h, std::uint8_t value) {
  engine::Image img(w, h);
  std::fill(img.pixels.begin(), img.pixels.end(), value);
  return img;
}

TEST(Baker, ValidationNamesEveryBadRecipe) {
  bake::Registry r;
  auto pic = [] { return solid(2, 2, 255); };
  r.frame("parts0", "a.png", pic);
  r.frame("parts9", "b.png", pic);  // no such atlas
  r.frame("chara0", "a.png", pic);  // the same name in another atlas would hide the first
  r.file("x.gif", pic);
  r.sound("se/x.ogg", [] { return bake::Sound{}; });
  const auto problems = bake::validate(r);
  // Each problem is looked up by its index below, so the order counts too: frames as registered,
  // then files, then sounds. The first a.png is in order and adds nothing.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_NE(problems[0].find("parts9"), std::string::npos);
  EXPECT_NE(problems[1].find("a.png is registered twice"), std::string::npos);
  EXPECT_NE(problems[2].find("x.gif"), std::string::npos);
  EXPECT_NE(problems[3].find("se/x.ogg"), std::string::npos);
}

TEST(Baker, WritesEverythingElseWhenOneRecipeFails) {
  // The process id keeps runs that go on at the same time out of each other's folders.
  const fs::path out = fs::temp_directory_path() / ("bake-test-" + std::to_string(::getpid()));
  const fs::path assets = out.string() + "-assets";
  fs::create_directories(assets / "data");
  fs::create_directories(assets / "scenario");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // bakeAll looks for it.
  std::ofstream(assets / "data" / "TapPoint.plist") << "<plist><dict/></plist>";
  std::ofstream(assets / "scenario" / "scenario01.plist") << "<plist><array/></plist>";
  std::ofstream(assets / "scenario" / "notes.txt") << "not a resource";

  bake::Registry r;
  r.frame("parts0", "a.png", [] { return solid(10, 6, 200); });
  // The return type must be spelled out: a body that only throws would be deduced as void and
  // could not stand in for a recipe that returns an Image.
  r.frame("parts0", "broken.png", []() -> engine::Image { throw std::runtime_error("no paint"); });
  r.frame("talk1", "b.png", [] { return solid(4, 4, 9); });
  r.file("main_bg/x.png", [] { return solid(3, 3, 128); });
  r.sound("se/beep.wav", [] {
    bake::Sound s;
    s.samples.assign(4410, 0.25f);
    return s;
  });

  bake::BakeOptions options{out.string(), assets.string(), 2};
  const bake::BakeSummary summary = bake::bakeAll(r, options);
  ASSERT_EQ(summary.errors.size(), 1u);
  EXPECT_NE(summary.errors[0].find("broken.png"), std::string::npos);
  // Counts the pictures registered with file only; the atlases and the copied property lists are
  // not in it.
  EXPECT_EQ(summary.files, 1u);
  EXPECT_EQ(summary.sounds, 1u);

  // Only parts0 and talk1 were given frames, yet each atlas on the list needs both of its files.
  for (const std::string& atlas : bake::kAtlasNames) {
    ASSERT_TRUE(fs::exists(out / (atlas + ".plist"))) << atlas;
    ASSERT_TRUE(fs::exists(out / (atlas + ".pvr.ccz"))) << atlas;
  }
  auto list = engine::Plist::readFile((out / "parts0.plist").string());
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->find("frames")->find("a.png"));
  EXPECT_FALSE(list->find("frames")->find("broken.png"));

  std::ifstream in(out / "parts0.pvr.ccz", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const engine::TextureContainer::Key key = {settings::TEXTURE_KEY[0], settings::TEXTURE_KEY[1],
                                             settings::TEXTURE_KEY[2], settings::TEXTURE_KEY[3]};
  auto texture = engine::TextureContainer::decode(bytes, key);
  ASSERT_TRUE(texture);
  // The list and the texture are written separately; equal widths show that the frame places in
  // the one belong to the other.
  EXPECT_EQ(texture->width, list->find("metadata")->find("width")->asInt());

  EXPECT_TRUE(fs::exists(out / "main_bg" / "x.png"));
  EXPECT_TRUE(fs::exists(out / "se" / "beep.wav"));
  // Lists from data land at the top of the output, while those from scenario keep their folder.
  EXPECT_TRUE(fs::exists(out / "TapPoint.plist"));
  EXPECT_TRUE(fs::exists(out / "scenario" / "scenario01.plist"));
  EXPECT_FALSE(fs::exists(out / "scenario" / "notes.txt"));

  fs::remove_all(out);
  fs::remove_all(assets);
}

}  // namespace

// The game's font, cut down to its texts: the subset draws what it keeps exactly as the whole
// font does and nothing else; and the baked font has a glyph for every character of every text
// the game can show, and no other.
#include "engine/render/TextRasterizer.h"
#include "scenes/common/GameFont.h"
#include "tools/bake/core/FontSubset.h"
#include "tools/bake/core/GameText.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Cuts a font down with subsetFont, writes the result to a temporary folder and has TextRasterizer
// draw the same labels from the whole font and from the cut one, pixel against pixel. Characters
// the font lacks and files that are no font are tried as well. The last test turns to the font in
// the resources folder: it gathers the characters of the game's texts and compares them with the
// font's glyphs in both directions through SDL_ttf.
const char* const kWholeFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Gives at least four hex digits and more when needed: U+0041, but U+1F600.
std::string code(char32_t c) {
  char s[16];
  std::snprintf(s, sizeof s, "U+%04X", static_cast<unsigned>(c));
  return s;
}

class FontSubsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("font-subset-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  // Runs even when an ASSERT has ended the test early, so no fonts are left behind.
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps the font's bytes as they are, and the temporary stream is closed before the
  // path is returned, so the caller can open the file at once.
  std::string write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  fs::path dir;
};

TEST_F(FontSubsetTest, DrawsWhatItKeepsAsTheWholeFontDoes) {
  // Labels as the screens make them: sizes, outlines, alignment and wrapping (line heights).
  struct Case {
    const char* text;
    float size;
    int outline;
    float wrap;
  };
  const Case cases[] = {
      {"钱庄风云", 24, 0, 0},
      {"所持金 1,234,567円", 32, 0, 0},
      {"0.0 /秒  回收中。", 18, 0, 0},
      {"「钱庄」！？（风云）…—", 27, 2, 0},
      {"+100", 48, 3, 0},
      {"钱庄风云钱庄风云，钱庄。风云钱庄风云！", 24, 0, 150},
  };
  bake::TextCharacters kept;
  // All labels feed one set, so a single subset has to serve every case.
  for (const Case& c : cases) bake::addAllCharacters(c.text, "case", kept);
  std::set<char32_t> wanted;
  for (const auto& [c, where] : kept.where) wanted.insert(c);
  const bake::FontSubset subset = bake::subsetFont(kWholeFont, wanted);
  ASSERT_EQ(subset.error, "");
  EXPECT_TRUE(subset.missing.empty());
  EXPECT_LT(subset.bytes.size(), 100u * 1024) << "a subset, not the whole font";
  const std::string file = write("subset.ttf", subset.bytes);

  for (const Case& c : cases) {
    engine::TextStyle style;
    style.fontSize = c.size;
    style.outlineWidth = c.outline;
    style.wrapWidth = c.wrap;
    style.align = engine::TextAlign::Center;
    style.fontFile = kWholeFont;
    const engine::Image whole = engine::TextRasterizer::render(c.text, style);
    // Only the font file changes between the two drawings, so any difference comes from the font.
    style.fontFile = file;
    const engine::Image cut = engine::TextRasterizer::render(c.text, style);
    // Two empty pictures would also be equal.
    ASSERT_FALSE(whole.empty()) << c.text;
    EXPECT_EQ(cut.width, whole.width) << c.text;
    EXPECT_EQ(cut.height, whole.height) << c.text;
    // Compared inside EXPECT_TRUE so that a failure prints the label and not every pixel.
    EXPECT_TRUE(cut.pixels == whole.pixels) << c.text << " is drawn otherwise";
  }

  // What it does not keep it cannot draw: so the pictures above really came from the subset.
  engine::TextStyle style;
  style.fontFile = kWholeFont;
  const engine::Image whole = engine::TextRasterizer::render("龙", style);
  style.fontFile = file;
  EXPECT_FALSE(engine::TextRasterizer::render("龙", style).pixels == whole.pixels);
}

TEST_F(FontSubsetTest, NamesWhatTheFontLacksAndRefusesWhatIsNoFont) {
  // A character without a glyph is no error: the subset is still made, and the character is listed
  // in missing.
  const bake::FontSubset subset = bake::subsetFont(kWholeFont, {U'钱', 0xE000, 0x1F600});
  ASSERT_EQ(subset.error, "");
  EXPECT_EQ(subset.missing, (std::vector<char32_t>{0xE000, 0x1F600}));

  // One path leads to a file that holds no font, the other to no file at all; both must be named
  // in the error and give no bytes.
  for (const std::string& bad : {write("font.ttc", "not a font at all"), (dir / "missing.ttc").string()}) {
    const bake::FontSubset none = bake::subsetFont(bad, {U'钱'});
    EXPECT_NE(none.error.find(bad), std::string::npos) << none.error;
    EXPECT_TRUE(none.bytes.empty());
  }
}

TEST(GameFont, HasAGlyphForEveryCharacterOfEveryTextTheGameShowsAndNoOther) {
  std::vector<std::string> sources;
  // The build passes the sources as one list split at colons, relative to the source folder: "a:b"
  // becomes two paths below it.
  std::stringstream list(LOAN_OFFICE_TEXT_SOURCES);
  for (std::string source; std::getline(list, source, ':');) sources.push_back(std::string(LOAN_OFFICE_SOURCE_DIR) + "/" + source);
  const bake::TextCharacters texts = bake::gatherTextCharacters(sources);
  for (const auto& e : texts.errors) ADD_FAILURE() << e;
  // The window's title and a story line: the gathering reached the texts.
  ASSERT_TRUE(texts.where.count(U'钱') && texts.where.count(U'庄'));

  const fs::path file = fs::path(LOAN_OFFICE_TEST_RESOURCES) / GAME_FONT;
  ASSERT_TRUE(fs::is_regular_file(file)) << file;
  // An earlier drawing in the same process may have started SDL_ttf already; it is started here
  // only if not. TTF_Init returns 0 on success.
  ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
  TTF_Font* font = TTF_OpenFont(file.c_str(), 24);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  std::string lacking;
  // Gathers all gaps into one string, so a single failure names each character and where a text
  // uses it.
  for (const auto& [c, where] : texts.where)
    if (!TTF_GlyphIsProvided32(font, c)) lacking += "\n  " + code(c) + " in " + where;
  EXPECT_EQ(lacking, "") << "characters of the game's texts without a glyph in " << GAME_FONT;
  std::string extra;
  // Goes through the basic plane, U+0001 to U+FFFF, and asks for each glyph whether some text
  // needs it.
  for (char32_t c = 1; c < 0x10000; ++c)
    if (TTF_GlyphIsProvided32(font, c) && !texts.where.count(c)) extra += " " + code(c);
  EXPECT_EQ(extra, "") << "characters no text holds";
  TTF_CloseFont(font);
}

}  // namespace

// Gathering the characters of the game's texts: what a string literal holds counts, comments,
// code and character literals do not; property lists and pages count whole; a folder is read
// through by the kinds of its files.
#include "tools/bake/core/GameText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The characters beyond ASCII, in order.
std::u32string wide(const bake::TextCharacters& t) {
  // The characters come out by code point, each once, whatever their order in the text: 钱庄 gives
  // 庄钱, as U+5E84 comes before U+94B1. The expected strings below are written that way.
  std::u32string s;
  for (const auto& [c, where] : t.where)
    if (c >= 0x80) s += c;
  return s;
}

TEST(GameText, LiteralsCountAndTheRestOfTheCodeDoesNot) {
  const char* cpp =
      "// 注释 \"不算\"\n"
      "/* 块注释\n   \"也不算\" */ const char* a = \"钱庄\";\n"
      "auto b = u8\"风\\n\\\"云\\\"\" \"接\";  // 尾注\n"
      "char c = '字'; int n = 1'000'000; const char* d = \"数\";\n"
      "auto raw = R\"x(原\"始)x\"; auto esc = \"\\u4e2d\\U00005929\\x41\";\n";
  bake::TextCharacters t;
  bake::addLiteralCharacters(cpp, false, "a.cpp", t);
  EXPECT_EQ(wide(t), U"中云原天始庄接数钱风");
  // The block comment spans two lines, so line breaks inside skipped text have to be counted as
  // well.
  EXPECT_EQ(t.where.at(U'钱'), "a.cpp:3");
  EXPECT_EQ(t.where.at(U'原'), "a.cpp:6");
  EXPECT_TRUE(t.errors.empty());

  const char* js = "var t = '单引' + \"双\" + `模板\n${x}行`;  // 注\nvar u = '\\u{5B57}';\n";
  bake::TextCharacters script, asCpp;
  bake::addLiteralCharacters(js, true, "boot.js", script);
  bake::addLiteralCharacters(js, false, "boot.cpp", asCpp);
  EXPECT_EQ(wide(script), U"单双字引板模行");
  EXPECT_EQ(wide(asCpp), U"双") << "in C++ '...' is a character, never a text";
}

TEST(GameText, WholeFilesCountWholeAndBadTextIsReported) {
  bake::TextCharacters t;
  bake::addAllCharacters("<dict><key>名前</key><string>钱庄</string></dict>", "a.plist", t);
  EXPECT_EQ(wide(t), U"前名庄钱");
  EXPECT_TRUE(t.errors.empty());
  bake::addAllCharacters("ok\n\xff\xfe 好", "b.plist", t);
  ASSERT_EQ(t.errors.size(), 1u);
  // The two bad bytes stand side by side and give one report, not two.
  EXPECT_EQ(t.errors[0], "b.plist:2: text that is not UTF-8");
  EXPECT_TRUE(t.where.count(U'好')) << "the rest of the file still counts";
}

TEST(GameText, FoldersAreReadByTheKindOfTheirFiles) {
  const fs::path dir = fs::temp_directory_path() / ("game-text-test-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes" / "a.cpp") << "auto s = \"钱\"; // 注\n";
  std::ofstream(dir / "scenes" / "a.h") << "#define T \"庄\"\n";
  std::ofstream(dir / "scenes" / "notes.md") << "不是游戏的文字\n";
  std::ofstream(dir / "story.plist") << "<string>风云</string>\n";
  std::ofstream(dir / "index.html") << "<p>页面</p>\n";

  // The folder is searched, and notes.md in it is passed over; the two files are named directly.
  // The missing path adds an error without stopping the others.
  const auto t = bake::gatherTextCharacters({(dir / "scenes").string(), (dir / "story.plist").string(),
                                             (dir / "index.html").string(), (dir / "missing").string()});
  EXPECT_EQ(wide(t), U"云庄钱面页风");
  EXPECT_EQ(t.where.at(U'钱'), (dir / "scenes" / "a.cpp").string() + ":1");
  ASSERT_EQ(t.errors.size(), 1u);
  EXPECT_NE(t.errors[0].find("missing: no such file or folder"), std::string::npos);
  // These are kept even when no file holds them.
  for (char32_t c : bake::alwaysKeptCharacters()) EXPECT_TRUE(t.where.count(c)) << static_cast<int>(c);
  fs::remove_all(dir);
}

}  // namespace

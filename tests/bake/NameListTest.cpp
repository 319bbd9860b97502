// The asset names list parser.
#include "tools/bake/core/NameList.h"

#include <gtest/gtest.h>

namespace {

// Feeds small lists held in strings to the parser, one well formed and six broken, and checks the
// entries or the error text that come back.
TEST(NameList, ReadsSectionsNamesAndSizes) {
  auto list = bake::NameList::parse(
      "# comment\n[frames]\nplus.png 90x90\n  batsu.png   # trailing comment\n[talk]\nballoon_01.png\n"
      "[files]\nnumber01.png 352x33\n[sounds]\nse/click.mp3\n");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->frames.size(), 2u);
  EXPECT_EQ(list->frames[0].name, "plus.png");
  EXPECT_EQ(list->frames[0].width, 90);
  EXPECT_EQ(list->frames[1].name, "batsu.png");
  // A name without a size still parses; width 0 then stands for no agreed size.
  EXPECT_EQ(list->frames[1].width, 0);
  EXPECT_EQ(list->talk.size(), 1u);
  EXPECT_EQ(list->files[0].height, 33);
  EXPECT_EQ(list->sounds[0].name, "se/click.mp3");
}

TEST(NameList, RejectsMalformedLines) {
  // In order: a name before any section, an unknown section, one number only, a width of zero,
  // text after the size, and a name repeated in another section.
  const char* bad[] = {"plus.png\n", "[pictures]\na.png\n", "[frames]\na.png 90\n", "[frames]\na.png 0x5\n",
                       "[frames]\na.png 9x9 extra\n", "[frames]\na.png\n[files]\na.png\n"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(bake::NameList::parse(text, &error)) << text;
    EXPECT_NE(error.find("line"), std::string::npos) << text;
  }
}

}  // namespace

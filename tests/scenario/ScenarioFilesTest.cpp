// The 24 story episodes as shipped: each reads as a property list of dialogue lines that the
// story player can show, with pictures from the talk atlases and words that fit their balloon.
#include "engine/base/Plist.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Value;

std::string episodeFile(int index) {
  char name[64];
  std::snprintf(name, sizeof name, "scenario/scenario%02d.plist", index + 1);
  return name;
}

// Every picture of the talk atlases a line may use.
const std::set<std::string>& talkFrames() {
  static const std::set<std::string> frames = [] {
    std::set<std::string> f = {"balloon_01.png", "balloon_02.png", "balloon_03.png", "t_boss_01.png",
                               "t_boss_02.png",  "t_boss_03.png",  "t_new_01.png",   "t_new_02.png",
                               "t_new_03.png",   "t_mob_01.png"};
    for (int i = 1; i <= 10; ++i) {
      char a[32], b[32];
      std::snprintf(a, sizeof a, "t_chara%02d_01.png", i);
      std::snprintf(b, sizeof b, "t_chara%02d_02.png", i);
      f.insert(a);
      f.insert(b);
    }
    return f;
  }();
  return frames;
}

bool isBalloon(const std::string& name) { return name.rfind("balloon_", 0) == 0; }

// Lines of text the balloon's label needs: the words are broken at "\n" (written as backslash
// and n, or as a real line break) and each piece wraps at 370 points in size 24, about 15 wide
// characters or 30 narrow ones.
int balloonLines(const std::string& words, std::string* problem) {
  std::vector<double> widths{0.0};
  for (std::size_t i = 0; i < words.size();) {
    const unsigned char c = static_cast<unsigned char>(words[i]);
    if (c == '\\' && i + 1 < words.size() && words[i + 1] == 'n') {
      widths.push_back(0.0);
      i += 2;
      continue;
    }
    if (c == '\n') {
      widths.push_back(0.0);
      ++i;
      continue;
    }
    if (c == '\\') *problem = "a backslash that is not a line break";
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    widths.back() += c < 0x80 ? 0.5 : 1.0;
    i += len;
  }
  int lines = 0;
  for (double w : widths) {
    if (w == 0.0) *problem = "an empty line";
    lines += std::max(1, static_cast<int>(std::ceil(w / 15.0)));
  }
  return lines;
}

TEST(ScenarioFiles, EveryEpisodeIsAPlayableListOfLines) {
  for (int index = 0; index < 24; ++index) {
    SCOPED_TRACE(episodeFile(index));
    std::string error;
    const auto root = engine::Plist::readFile(episodeFile(index), &error);
    ASSERT_TRUE(root.has_value()) << error;
    ASSERT_TRUE(root->isArray());
    const Value::Array& lines = root->array();
    EXPECT_GE(lines.size(), 8u);
    EXPECT_LE(lines.size(), 20u);

    std::set<std::int64_t> directions;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      SCOPED_TRACE("line " + std::to_string(k + 1));
      const Value& line = lines[k];
      ASSERT_TRUE(line.isDictionary());
      EXPECT_EQ(line.dict().size(), 4u) << "only balloon, chara, charaDirection and words";
      const Value* balloon = line.find("balloon");
      const Value* chara = line.find("chara");
      const Value* direction = line.find("charaDirection");
      const Value* words = line.find("words");
      ASSERT_TRUE(balloon && balloon->isString());
      ASSERT_TRUE(chara && chara->isString());
      ASSERT_TRUE(direction && direction->isInteger());
      ASSERT_TRUE(words && words->isString());

      EXPECT_TRUE(talkFrames().count(balloon->asString()) && isBalloon(balloon->asString())) << balloon->asString();
      EXPECT_TRUE(talkFrames().count(chara->asString()) && !isBalloon(chara->asString())) << chara->asString();
      EXPECT_TRUE(direction->asInt64() == 0 || direction->asInt64() == 1) << direction->asInt64();
      directions.insert(direction->asInt64());

      std::string problem;
      EXPECT_LE(balloonLines(words->asString(), &problem), 4) << words->asString();
      EXPECT_EQ(problem, "") << words->asString();
    }
    EXPECT_EQ(directions, (std::set<std::int64_t>{0, 1})) << "speakers stand on both sides";
  }
}

TEST(ScenarioFiles, DebtorEpisodesStarTheirOwnDebtor) {
  // Episodes 6..13 are the first stories of debtors 3..10, episodes 14..23 the second stories of
  // debtors 1..10 (the numbers of their pictures); the office episodes have no debtor in them.
  for (int index = 0; index < 24; ++index) {
    SCOPED_TRACE(episodeFile(index));
    const int debtor = index >= 14 ? index - 13 : index >= 6 ? index - 3 : 0;
    const auto root = engine::Plist::readFile(episodeFile(index));
    ASSERT_TRUE(root.has_value());
    std::set<int> seen;
    for (const Value& line : root->array()) {
      int number = 0;
      const std::string chara = line.find("chara") ? line.find("chara")->asString() : "";
      if (std::sscanf(chara.c_str(), "t_chara%d_", &number) == 1) seen.insert(number);
    }
    if (debtor == 0) {
      EXPECT_TRUE(seen.empty());
    } else {
      EXPECT_EQ(seen, std::set<int>{debtor});
    }
  }
}

TEST(ScenarioFiles, BalloonLineCountModel) {
  // The checker above is only as good as its line counting.
  struct Case {
    const char* words;
    int lines;
  };
  const Case cases[] = {
      {"一二三四五六七八九十一二三四五", 1},      // 15 wide characters fill one line
      {"一二三四五六七八九十一二三四五六", 2},    // the 16th wraps
      {"No.2", 1},                               // narrow characters count half
      {"一\\n二\\n三\\n四", 4},                  // written breaks
      {"一\n二", 2},                             // a real line break too
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(balloonLines(c.words, &problem), c.lines) << c.words;
    EXPECT_EQ(problem, "");
  }
  std::string problem;
  balloonLines("一\\n\\n二", &problem);
  EXPECT_NE(problem, "");
}

}  // namespace

// The comment shuffle after a tap, and the lookups into the two shipped data files, including what
// happens when a file, a key or an entry is missing.
#include "state/DataManager.h"
#include "state/GameTexts.h"
#include "tests/state/StateTestSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "scenes/main/AreaCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace {

using state_test::LogCapture;
using CommentSets = std::vector<std::vector<std::string>>;

// Sets 0 to 9 belong to the debtors by index and set 10 is the general one. The index goes
// straight into the table, so it must stay within 0 to 10.
std::vector<std::string> commentSet(int i) {
  return {GameTexts::TAP_COMMENTS[i][0], GameTexts::TAP_COMMENTS[i][1], GameTexts::TAP_COMMENTS[i][2]};
}

TEST(TapCommentTest, WithNoDebtorOnlyTheGeneralSet) {
  DataManager dm;
  // The general set comes back even though nothing is unlocked, so the result is a list holding
  // one set, not an empty list.
  EXPECT_EQ(dm.getTapComment(), CommentSets{commentSet(10)});
}

TEST(TapCommentTest, EveryOrderOfTheUnlockedSetsIsEquallyLikely) {
  // A fixed seed makes the counts below repeatable from run to run.
  engine::Random::instance().seed(7);
  DataManager dm;
  dm.setAreaUnlock(0);
  dm.setAreaUnlock(3);
  const CommentSets sets = {commentSet(0), commentSet(3), commentSet(10)};
  std::map<CommentSets, int> orders;
  const int calls = 6000;
  for (int n = 0; n < calls; ++n) {
    CommentSets got = dm.getTapComment();
    // Every call must return each of the three sets exactly once. The order is counted only after
    // that holds, so a lost or doubled set stops the test here.
    ASSERT_TRUE(std::is_permutation(got.begin(), got.end(), sets.begin(), sets.end()));
    ++orders[got];
  }
  // Three sets have 3! = 6 orders. The size has to be checked by itself, because an order that
  // never came up has no entry in the map and the loop below would pass over it.
  EXPECT_EQ(orders.size(), 6u);
  // 6000 calls over 6 orders give 1000 each. The standard deviation is about 29, so a margin of
  // 150 is roughly five of them and still catches a biased shuffle.
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, calls / 6, 150);
}

// The shuffle draws once per position from the 48-bit generator, so a seeded game shuffles exactly
// as the C library's lrand48 seeded the same way.
TEST(TapCommentTest, ShufflesWithTheFortyEightBitGenerator) {
  DataManager dm;
  for (int i = 0; i < 10; ++i) dm.setAreaUnlock(i);
  // Seeded after the unlocking and right before the call, so the shuffle starts from the first
  // draw of the sequence.
  engine::Random::instance().seed(12345);
  const CommentSets got = dm.getTapComment();

  // The shuffle starts from index order with the general set last, eleven sets in all. Another
  // starting order would give another result from the same draws.
  CommentSets expected;
  for (int i = 0; i <= 10; ++i) expected.push_back(commentSet(i));
  ::srand48(12345);
  // Ten draws, for positions 1 to 10 going upwards, each choosing a partner from 0 to p. At p = 1
  // an even draw swaps the first two sets and an odd one leaves them. Going downwards would use
  // the same draws for different swaps.
  for (std::size_t p = 1; p < expected.size(); ++p) std::swap(expected[p], expected[::lrand48() % (p + 1)]);
  EXPECT_EQ(got, expected);
}

TEST(TextLookupTest, OfficeNamesAndDescriptions) {
  const char* const names[5] = {"街角小钱庄", "正经金融事务所", "挂牌金融事务所", "租赁金融大楼", "市中心金融大厦"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GameTexts::getOfficeName(i), names[i]);
  EXPECT_EQ(GameTexts::getOfficeDescript(1), "稍微变得正经的事务所。\n1次点击+10円up");
}

// A look-up by an index past its table answers nothing (an empty text, 0 or false) and says so
// in the log, instead of reading whatever lies beyond.
TEST(TextLookupTest, LookupsPastTheirTablesAnswerNothing) {
  DataManager dm;
  // Each look-up is wrapped so that it runs inside the loop, under its own log capture. Numbers
  // and flags pass through to_string, which turns both 0 and false into "0", so one check fits
  // every case.
  const struct {
    const char* name;
    std::function<std::string()> lookup;
  } cases[] = {
      {"office description 5", [&] { return GameTexts::getOfficeDescript(5); }},
      {"office description -1", [&] { return GameTexts::getOfficeDescript(-1); }},
      {"office name 5", [&] { return GameTexts::getOfficeName(5); }},
      {"debtor name 10", [&] { return GameTexts::getCharaName(10, 0); }},
      {"debtor description, entry 99", [&] { return GameTexts::getCharaDescript(0, 99); }},
      {"multiplier of office level 5", [&] { return std::to_string(dm.getAreaMag(4)); }},
      {"office level price 4", [&] { return std::to_string(dm.getAreaLvMoney(0, 3)); }},
      {"office level price of debtor 10", [&] { return std::to_string(dm.getAreaLvMoney(10, 0)); }},
      {"office level condition -1", [&] { return std::to_string(dm.getAreaLvUnlockNum(0, -1)); }},
      {"tap level price 5", [&] { return std::to_string(dm.getTapLvUnlockMoney(5)); }},
      {"unlock price of debtor -1", [&] { return std::to_string(dm.getAreaUnlockPoint(-1)); }},
      {"loans of debtor 10", [&] { return std::to_string(dm.getAreaNum(10)); }},
      {"story date 24", [&] { return std::to_string(dm.getOpenDate(24)); }},
      {"medal 25", [&] { return std::to_string(dm.isAchivementFlg(25)); }},
      {"awarding medal 25", [&] { return std::to_string(dm.setAchivement(25)); }},
  };
  for (const auto& c : cases) {
    LogCapture log;
    const std::string answer = c.lookup();
    EXPECT_TRUE(answer.empty() || answer == "0") << c.name << ": " << answer;
    // Exactly one line: a silent failure and a doubled message both fail.
    EXPECT_EQ(log.lines().size(), 1u) << c.name;
  }
  // The refused award of medal 25 must not have raised the medal count.
  EXPECT_EQ(dm.getAchivementNum(), 0);
}

// The character file agrees with the debtor tables the screens show.
TEST(TextLookupTest, CharacterFileMatchesTheDebtorTables) {
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(GameTexts::getCharaName(i, 0), AreaCharacter::NAME[i]) << i;
    EXPECT_EQ(GameTexts::getCharaDescript(i, 0), AreaCharacter::DESCRIPT[i]) << i;
    // Entry 1 has no counterpart in the debtor tables, so it is only required to exist.
    EXPECT_FALSE(GameTexts::getCharaName(i, 1).empty()) << i;
    EXPECT_EQ(AreaCharacter::getName(i), AreaCharacter::NAME[i]);
  }
}

// The search paths sit in an instance shared by the whole process. They are saved before each test
// and put back after it, even when an assertion ends the test early; otherwise later tests would
// look in the wrong folder.
class DataFileFailureTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = engine::FileUtils::getInstance().getSearchPaths(); }
  void TearDown() override { engine::FileUtils::getInstance().setSearchPaths(saved_); }
  // Replaces the whole list, so a file missing from the folder cannot be found in the usual places
  // instead.
  void useFolder(const std::string& folder) { engine::FileUtils::getInstance().setSearchPaths({folder}); }

 private:
  std::vector<std::string> saved_;
};

TEST_F(DataFileFailureTest, MissingFilesGiveSafeValuesAndALogLine) {
  const auto empty = std::filesystem::temp_directory_path() / "loan-office-no-data";
  std::filesystem::create_directories(empty);
  useFolder(empty.string());
  DataManager dm;
  LogCapture log;

  EXPECT_EQ(dm.getTapPoint(), 1);
  dm.setFeverTimeFlg(true);
  // The boost multiplies the fallback value too: 1 x 5.
  EXPECT_EQ(dm.getTapPoint(), 5);
  EXPECT_EQ(GameTexts::getOfficeName(0), "");
  EXPECT_EQ(GameTexts::getCharaName(0, 0), "");
  EXPECT_EQ(GameTexts::getCharaDescript(0, 0), "");
  EXPECT_TRUE(log.hasContaining("TapPoint.plist cannot be read"));
  EXPECT_TRUE(log.hasContaining("CharacterData.plist cannot be read"));
}

TEST_F(DataFileFailureTest, MissingKeysAndShortArraysGiveSafeValues) {
  useFolder(std::string(LOAN_OFFICE_FIXTURES) + "/state/short");
  DataManager dm;
  EXPECT_EQ(dm.getTapPoint(), 7);
  // Two steps take the tap level from 1 to 3, which lies past the end of the fixture's array.
  dm.addTapLv();
  dm.addTapLv();
  LogCapture log;
  EXPECT_EQ(dm.getTapPoint(), 1);
  EXPECT_TRUE(log.has("TapPoint.plist has no \"point\" entry for tap level 3; a tap is worth 1"));
  EXPECT_EQ(GameTexts::getOfficeName(0), "");
  EXPECT_TRUE(log.hasContaining("no \"name\" entry 0"));

  EXPECT_EQ(GameTexts::getCharaName(0, 0), "测试");
  EXPECT_EQ(GameTexts::getCharaName(0, 1), "");
  EXPECT_EQ(GameTexts::getCharaDescript(0, 0), "");
  EXPECT_EQ(GameTexts::getCharaName(4, 0), "");
  // Debtor index 4 is looked up as Area5, since the file numbers its areas from 1.
  EXPECT_TRUE(log.hasContaining("AreaData/Area5/Name"));
}

TEST_F(DataFileFailureTest, EachFileIsReadOnceAndDamageIsLoggedAtEveryLookUp) {
  // A folder of this test's own: what was read from it stays the answer after the files go.
  const auto folder = std::filesystem::temp_directory_path() / ("loan-office-read-once-" + std::to_string(::getpid()));
  // Clears whatever an earlier run with the same process id may have left behind.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::string(LOAN_OFFICE_FIXTURES) + "/state/short/TapPoint.plist", folder / "TapPoint.plist");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // first look-up.
  std::ofstream(folder / "CharacterData.plist") << "<plist><dict><key>AreaData</key>";  // cut short
  useFolder(folder.string());
  DataManager dm;
  EXPECT_EQ(dm.getTapPoint(), 7);
  std::filesystem::remove(folder / "TapPoint.plist");
  LogCapture log;
  // With the file gone, 7 can only come from what the first look-up kept, and no log line may
  // mention the file.
  EXPECT_EQ(dm.getTapPoint(), 7);
  EXPECT_FALSE(log.hasContaining("TapPoint.plist"));
  for (int k = 0; k < 2; ++k) EXPECT_EQ(GameTexts::getCharaName(0, k), "");
  // Two look-ups, two lines: a message logged only on the first failed read would give 1.
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& l) { return l.find("CharacterData.plist cannot be read") != std::string::npos; }),
            2);
  std::filesystem::remove_all(folder);
}

}  // namespace

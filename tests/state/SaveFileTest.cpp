// The save file: its 106 keys both ways against a golden file, the 64-bit text keys, partial and
// empty files, damaged files and the backup copy, and the text-to-number conversion.
#include "state/DataManager.h"
#include "tests/state/StateTestSupport.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Plist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace {

using engine::Value;
using state_test::ClockScope;
using state_test::LogCapture;
namespace fs = std::filesystem;

const std::string GOLDEN = std::string(LOAN_OFFICE_FIXTURES) + "/data.plist";

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

void writeSave(const Value::Dictionary& dict) {
  ASSERT_TRUE(engine::Plist::writeFile(DataManager::getSavePath(), Value(dict)));
}

Value::Dictionary readDict(const std::string& path) {
  auto v = engine::Plist::readFile(path);
  EXPECT_TRUE(v && v->isDictionary()) << path;
  return v && v->isDictionary() ? v->dict() : Value::Dictionary{};
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::removeSaveFiles(); }
  void TearDown() override { state_test::removeSaveFiles(); }
  ClockScope clock{1420070400};
};

TEST_F(SaveFileTest, LoadsEveryFieldOfTheGoldenFile) {
  fs::copy_file(GOLDEN, DataManager::getSavePath());
  DataManager dm;
  // Fields that are never saved must come through a load untouched.
  dm.setFeverTimeFlg(true);
  dm.setShutterFlg(true);
  dm.setTutorialFlg(true);
  dm.addCurrentMoney(std::numeric_limits<Money>::max());
  dm.addCurrentMoney(1);  // sets maxMoneyFlg
  clock.set(1500000000);
  dm.setAdMobTime();

  dm.load();

  EXPECT_EQ(dm.getCurrentMoney(), 1234567890123ULL);
  EXPECT_EQ(dm.getTapLv(), 3);
  EXPECT_EQ(dm.getTotalTaped(), 4321u);
  const int unlocked[10] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
  const int loans[10] = {1000, 250, 100, 40, 20, 3, 1, 0, 0, 0};
  const int magnification[10] = {1000, 500, 10, 2, 5, 1, 1, 1, 1, 1};  // from areaLv 1111 1101 111 11 101 1 1 0..
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(dm.getAreaUnlock(i), unlocked[i]) << i;
    EXPECT_EQ(dm.getAreaNum(i), loans[i]) << i;
    EXPECT_EQ(dm.getMagnification(i), magnification[i]) << i;
  }
  EXPECT_EQ(dm.getEndTime(), 1420070400);
  EXPECT_EQ(dm.getLastLoginBonusTime(), 20150101);
  EXPECT_EQ(dm.getFeverItem(), 1);
  EXPECT_EQ(dm.getMiniFeverItem(), 2);
  EXPECT_EQ(dm.getDefenceItem(), 3);
  EXPECT_EQ(dm.getMiniDefenceItem(), 4);
  EXPECT_EQ(dm.getFeverTime(), 15);
  EXPECT_EQ(dm.getMiniFeverTime(), 25);
  EXPECT_EQ(dm.getImpedimentTime(), 1420060000);
  EXPECT_EQ(dm.getImpedimentState(), 1);
  EXPECT_EQ(dm.getDefenceItemState(), 1);
  EXPECT_EQ(dm.getMiniDefenceItemState(), 0);
  EXPECT_EQ(dm.getTutorialState(), 15);
  EXPECT_EQ(dm.getReviewVersion(), 7);
  EXPECT_EQ(dm.getAdVisible(), 2);
  EXPECT_EQ(dm.getTitleCount(), 6);
  EXPECT_EQ(dm.getTotalMoney(), std::numeric_limits<Money>::max() - 1);
  EXPECT_EQ(dm.getMaxMoney(), 9223372036854775807ULL);
  EXPECT_EQ(dm.getShutterSuccessNum(), 55);
  EXPECT_EQ(dm.getImpedimentCrushNum(), 9);
  EXPECT_EQ(dm.getImpedimentTotalMoney(), 777777u);
  for (int i = 0; i < 25; ++i) {
    const bool held = i == 0 || i == 1 || i == 3 || i == 6 || i == 8 || i == 10 || i == 15 || i == 18 || i == 24;
    EXPECT_EQ(dm.isAchivementFlg(i), held) << i;
  }
  for (int i = 0; i < 24; ++i) {
    const bool open = i == 0 || i == 1 || i == 2 || i == 5 || i == 14;
    EXPECT_EQ(dm.getOpenDate(i), open ? 20150101 + i : 0) << i;
  }
  EXPECT_EQ(dm.getReviewFlg(), 1);
  EXPECT_EQ(dm.getSnsItemTime(), 1420050000);
  EXPECT_FALSE(dm.isOp());

  EXPECT_TRUE(dm.getFeverTimeFlg());
  EXPECT_TRUE(dm.getShutterFlg());
  EXPECT_TRUE(dm.isTutorialMethod());
  EXPECT_TRUE(dm.isMaxMoneyFlg());
  EXPECT_EQ(dm.getAdMobTime(), 1500000000);
}

TEST_F(SaveFileTest, SavesExactlyTheKeysAndValuesOfTheGoldenFile) {
  fs::copy_file(GOLDEN, DataManager::getSavePath());
  DataManager dm;
  dm.load();
  clock.set(1430000000);
  LogCapture log;

  dm.save();

  Value::Dictionary expected = readDict(GOLDEN);
  expected["_endTime"] = Value(1430000000);  // the time of the save, not the field
  const Value::Dictionary saved = readDict(DataManager::getSavePath());
  EXPECT_EQ(saved.size(), 106u);
  for (const auto& [key, value] : expected) {
    const auto it = saved.find(key);
    ASSERT_NE(it, saved.end()) << "missing " << key;
    EXPECT_EQ(it->second, value) << key << ": " << it->second.asString() << " vs " << value.asString();
  }
  for (const auto& [key, value] : saved) EXPECT_TRUE(expected.count(key)) << "unexpected " << key;
  EXPECT_EQ(dm.getEndTime(), 1420070400);  // the field itself keeps the loaded time
  EXPECT_TRUE(log.has("save"));
  EXPECT_TRUE(log.has("data file path: " + DataManager::getSavePath()));
}

TEST_F(SaveFileTest, LargestAmountsRoundTripAsMinusOne) {
  DataManager dm;
  dm.addCurrentMoney(std::numeric_limits<Money>::max());  // money, totalMoney and maxMoney
  dm.addImpedimentTotalMoney(std::numeric_limits<Money>::max());
  dm.save();
  Value::Dictionary saved = readDict(DataManager::getSavePath());
  for (const char* key : {"_money", "_totalMoney", "_maxMoney", "_impedimentMoney"})
    EXPECT_EQ(saved[key], Value("-1")) << key;
  EXPECT_EQ(saved["_totalTaped"], Value("0"));

  saved["_totalTaped"] = Value("-1");
  writeSave(saved);
  DataManager back;
  back.load();
  EXPECT_EQ(back.getCurrentMoney(), std::numeric_limits<Money>::max());
  EXPECT_EQ(back.getTotalMoney(), std::numeric_limits<Money>::max());
  EXPECT_EQ(back.getMaxMoney(), std::numeric_limits<Money>::max());
  EXPECT_EQ(back.getImpedimentTotalMoney(), std::numeric_limits<Money>::max());
  EXPECT_EQ(back.getTotalTaped(), std::numeric_limits<std::uint64_t>::max());
}

TEST_F(SaveFileTest, KeysMissingFromTheFileLeaveTheirFields) {
  DataManager dm;
  dm.setOpFlg();
  dm.addFeverItem();
  dm.addFeverItem();
  // A partial file; "_tapLv" held as text goes through the same integer conversion.
  writeSave({{"_money", Value("500")}, {"_tapLv", Value("4")}, {"_achivment3", Value(1)}});

  dm.load();

  EXPECT_EQ(dm.getCurrentMoney(), 500u);
  EXPECT_EQ(dm.getTapLv(), 4);
  EXPECT_TRUE(dm.isAchivementFlg(3));
  EXPECT_FALSE(dm.isOp());
  EXPECT_EQ(dm.getFeverItem(), 2);
}

TEST_F(SaveFileTest, OnlyAnUnlockFlagOfOneEarnsIncome) {
  // Debtor 0 is unlocked; debtors 1 and 2 carry flags a damaged file made up, with loans of their own.
  writeSave({{"_areaUnlockFlg0", Value(1)}, {"_areaNum0", Value(10)}, {"_areaLv0", Value(1)},
             {"_areaUnlockFlg1", Value(2)}, {"_areaNum1", Value(10)}, {"_areaLv1", Value(1)},
             {"_areaUnlockFlg2", Value(-1)}, {"_areaNum2", Value(10)}, {"_areaLv2", Value(1)}});
  DataManager dm;
  dm.load();

  const double debtor0 = 10 * 0.10000000149011612;
  EXPECT_EQ(dm.getAreaUnlockNum(), 1);
  EXPECT_EQ(dm.getTotalPointSecond(), debtor0);
  EXPECT_EQ(dm.getImpedimentMoneyNonShield(), Money(debtor0 * 7200.0));
}

TEST_F(SaveFileTest, AnEmptyDictionaryChangesNothing) {
  fs::copy_file(GOLDEN, DataManager::getSavePath());
  DataManager dm;
  dm.load();
  fs::remove(DataManager::getSavePath());
  writeSave({});

  dm.load();

  EXPECT_EQ(dm.getEndTime(), 1420070400);
  EXPECT_EQ(dm.getCurrentMoney(), 1234567890123ULL);
  EXPECT_EQ(dm.getTapLv(), 3);
}

TEST_F(SaveFileTest, FirstStartWithoutAFileKeepsTheDefaults) {
  LogCapture log;
  DataManager dm;
  dm.load();
  EXPECT_EQ(dm.getTapLv(), 1);
  EXPECT_EQ(dm.getCurrentMoney(), 0u);
  EXPECT_EQ(dm.getEndTime(), 0);
  EXPECT_TRUE(dm.isOp());
  EXPECT_EQ(log.lines(), std::vector<std::string>{"load"});
}

// A damaged save file falls back to the copy written beside it by the last good save.
TEST_F(SaveFileTest, ADamagedFileLoadsTheBackupCopy) {
  const struct {
    const char* name;
    const char* contents;
  } cases[] = {
      {"empty file", ""},
      {"torn in the middle", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>_money</key><str"},
      {"not a property list", "\x01\x02garbage"},
      {"root is not a dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    DataManager before;
    before.addCurrentMoney(1000);
    before.save();
    before.addCurrentMoney(234);  // the backup follows every save, not just the first
    before.setAreaUnlock(2);
    before.save();
    writeText(DataManager::getSavePath(), c.contents);

    LogCapture log;
    DataManager dm;
    dm.load();

    EXPECT_EQ(dm.getCurrentMoney(), 1234u);
    EXPECT_EQ(dm.getAreaUnlock(2), 1);
    EXPECT_TRUE(log.hasContaining("is damaged")) << (log.lines().size() > 1 ? log.lines()[1] : "");
  }
}

TEST_F(SaveFileTest, ADamagedFileWithoutABackupKeepsTheState) {
  writeText(DataManager::getSavePath(), "<plist><dict><key>_money</key>");
  LogCapture log;
  DataManager dm;
  dm.addCurrentMoney(77);
  dm.load();
  EXPECT_EQ(dm.getCurrentMoney(), 77u);
  EXPECT_TRUE(log.hasContaining("is damaged"));
  EXPECT_TRUE(log.hasContaining("cannot be used either"));
}

TEST_F(SaveFileTest, AFailedSaveIsLoggedAndLeavesTheBackupAlone) {
  DataManager dm;
  dm.addCurrentMoney(10);
  dm.save();
  // A folder where the file should be makes the write fail.
  fs::remove(DataManager::getSavePath());
  fs::create_directory(DataManager::getSavePath());
  dm.addCurrentMoney(5);
  LogCapture log;

  dm.save();

  EXPECT_TRUE(log.has("save failed..."));
  EXPECT_FALSE(log.hasContaining("data file path"));
  EXPECT_EQ(readDict(DataManager::getBackupPath())["_money"], Value("10"));
  EXPECT_EQ(dm.getCurrentMoney(), 15u);
}

// A 64-bit key whose text is no number keeps its field and is logged; the rest of the file loads.
TEST_F(SaveFileTest, TextKeysThatAreNotNumbers) {
  const struct {
    Value entry;
    Money expected;
    bool logged;
  } cases[] = {
      {Value("abc"), 42, true},
      {Value(""), 42, true},
      {Value("18446744073709551616"), 42, true},
      {Value("-18446744073709551616"), 42, true},
      {Value("  12abc"), 12, false},
      {Value("-1"), std::numeric_limits<Money>::max(), false},
      {Value(77), 77, false},  // another type is converted through its text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.asString());
    writeSave({{"_money", c.entry}, {"_tapLv", Value(4)}});
    DataManager dm;
    dm.addCurrentMoney(42);
    LogCapture log;
    dm.load();
    EXPECT_EQ(dm.getCurrentMoney(), c.expected);
    EXPECT_EQ(dm.getTapLv(), 4);
    EXPECT_EQ(log.hasContaining("_money"), c.logged);
  }
}

TEST(StoullTest, ConvertsLikeTheCLibrary) {
  const struct {
    const char* text;
    int base;
    unsigned long long value;
    std::size_t consumed;
  } cases[] = {
      {"123", 10, 123, 3},
      {"  42xyz", 10, 42, 4},
      {"+7", 10, 7, 2},
      {"-1", 10, std::numeric_limits<unsigned long long>::max(), 2},
      {"-9223372036854775808", 10, 9223372036854775808ULL, 20},
      {"18446744073709551615", 10, std::numeric_limits<unsigned long long>::max(), 20},
      {"ff", 16, 255, 2},
  };
  for (const auto& c : cases) {
    std::size_t index = 0;
    EXPECT_EQ(DataManager::stoull(c.text, &index, c.base), c.value) << c.text;
    EXPECT_EQ(index, c.consumed) << c.text;
  }
  EXPECT_EQ(DataManager::stoull("99"), 99u);
}

TEST(StoullTest, ThrowsWithTheNameOfTheConversion) {
  for (const char* text : {"", "abc", "-", "  "}) {
    try {
      DataManager::stoull(text, nullptr, 10);
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "stoull");
    }
  }
  for (const char* text : {"18446744073709551616", "-18446744073709551616", "99999999999999999999999"}) {
    try {
      DataManager::stoull(text, nullptr, 10);
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "stoull");
    }
  }
}

}  // namespace

// The save file: its 106 keys both ways against a golden file, the 64-bit text keys, partial and
// empty files, the values each key may hold, damaged files, the backup copy and the files kept
// aside, the temporary files of interrupted saves, and the text-to-number conversion.
#include "state/DataManager.h"
#include "state/SaveFormat.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/FailingWrites.h"

#include "engine/base/FileUtils.h"
#include "engine/base/MainThread.h"
#include "engine/base/Plist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// The files in the save folder whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(DataManager::getSavePath()).parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void removeKeptAside() {
  for (const std::string& name : filesStartingWith("data.plist.")) {
    if (name.find(".damaged-") != std::string::npos)
      fs::remove_all(fs::path(DataManager::getSavePath()).parent_path() / name);
  }
}

// A property list of arrays nested `levels` deep.
std::string nestedArrays(int levels) {
  std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  for (int i = 0; i < levels; ++i) text += "<array>";
  for (int i = 0; i < levels; ++i) text += "</array>";
  return text + "</plist>";
}

// A save file that cannot be used as a whole falls back to the copy written beside it by the
// last good save; the damaged file is kept aside.
TEST_F(SaveFileTest, AnUnusableFileLoadsTheBackupCopy) {
  const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  const struct {
    const char* name;
    std::string contents;  // "" with `folder` or `missing`
    bool folder = false, missing = false;
  } cases[] = {
      {"empty file", ""},
      {"torn in the middle", head + "<dict><key>_money</key><str"},
      {"not a property list", "\x01\x02garbage"},
      {"root is not a dictionary", head + "<array/></plist>"},
      {"arrays nested 5,000 deep", nestedArrays(5000)},
      {"arrays nested 30,000 deep", nestedArrays(30000)},
      {"an empty dictionary", head + "<dict/></plist>"},
      {"only foreign keys", head + "<dict><key>money</key><integer>5</integer></dict></plist>"},
      {"money with trailing junk", head + "<dict><key>_money</key><string>86&lt;8</string></dict></plist>"},
      {"money too large", head + "<dict><key>_money</key><string>18446744073709551616</string></dict></plist>"},
      {"tap level 99, the only game key", head + "<dict><key>money</key><string>5</string><key>_tapLv</key>"
                                                  "<integer>99</integer></dict></plist>"},
      {"every game key out of range", head + "<dict><key>_money</key><string>x</string><key>_tapLv</key>"
                                              "<integer>99</integer></dict></plist>"},
      {"an office level of 1e300", head + "<dict><key>_areaLv0</key><real>1e300</real></dict></plist>"},
      {"a folder where the file should be", "", true},
      {"no file at all", "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    removeKeptAside();
    DataManager before;
    before.addCurrentMoney(1000);
    before.save();
    before.addCurrentMoney(234);  // the backup follows every save, not just the first
    before.setAreaUnlock(2);
    before.save();
    fs::remove(DataManager::getSavePath());
    if (c.folder) {
      fs::create_directory(DataManager::getSavePath());
    } else if (!c.missing) {
      writeText(DataManager::getSavePath(), c.contents);
    }

    LogCapture log;
    DataManager dm;
    dm.load();

    EXPECT_EQ(dm.getCurrentMoney(), 1234u);
    EXPECT_EQ(dm.getAreaUnlock(2), 1);
    EXPECT_EQ(dm.getTapLv(), 1);
    EXPECT_TRUE(log.hasContaining(c.missing ? "is missing; loading the backup copy" : "is damaged"))
        << (log.lines().size() > 1 ? log.lines()[1] : "");
    // What could not be read is moved out of the way of the next save, never deleted.
    EXPECT_EQ(fs::exists(DataManager::getSavePath()), false);
    EXPECT_EQ(filesStartingWith("data.plist.damaged-").size(), c.missing ? 0u : 1u);
  }
  removeKeptAside();
}

// When neither file can be used the state stays as it is (a new game at launch), both files are
// kept aside, and the next save and load work again.
TEST_F(SaveFileTest, WhenBothFilesAreUnusableTheGameGoesOnAndKeepsThemAside) {
  const struct {
    const char* name;
    const char* backup;  // nullptr: no backup copy
  } cases[] = {{"no backup copy", nullptr}, {"a damaged backup copy", "<plist><dict><key>_tapLv</key><integer>0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    removeKeptAside();
    writeText(DataManager::getSavePath(), "<plist><dict><key>_money</key>");
    if (c.backup) writeText(DataManager::getBackupPath(), c.backup);
    LogCapture log;
    DataManager dm;
    dm.addCurrentMoney(77);

    dm.load();

    EXPECT_EQ(dm.getCurrentMoney(), 77u);
    EXPECT_TRUE(log.hasContaining("is damaged"));
    EXPECT_TRUE(log.hasContaining("cannot be used either"));
    const auto kept = filesStartingWith("data.plist.");
    EXPECT_EQ(kept.size(), c.backup ? 2u : 1u);
    for (const std::string& name : kept) EXPECT_NE(name.find(".damaged-"), std::string::npos) << name;
    // The damaged text itself is what was kept.
    EXPECT_EQ(engine::FileUtils::getInstance().getContents(
                  (fs::path(DataManager::getSavePath()).parent_path() / filesStartingWith("data.plist.damaged-")[0]).string()),
              std::optional<std::string>("<plist><dict><key>_money</key>"));

    dm.save();
    DataManager again;
    again.load();
    EXPECT_EQ(again.getCurrentMoney(), 77u);
  }
  removeKeptAside();
}

// Every saved key accepts exactly the values the game can hold in it; a file whose only key holds
// a value outside has nothing usable, so the backup copy is loaded instead.
TEST_F(SaveFileTest, EachKeyHoldsOnlyWhatTheGameCanHold) {
  const struct {
    const char* key;
    Value entry;
    bool usable;
    Value loaded = Value();  // the field as saved again, when it differs from the entry
  } cases[] = {
      {"_tapLv", Value(1), true},  {"_tapLv", Value(5), true},   {"_tapLv", Value(0), false},
      {"_tapLv", Value(6), false}, {"_tapLv", Value("4"), true, Value(4)},
      {"_tapLv", Value(" 4 "), true, Value(4)},
      {"_tapLv", Value("4abc"), false},
      {"_tapLv", Value(3.7), true, Value(3)},
      {"_tapLv", Value(std::nan("")), false},
      {"_tapLv", Value(Value::Array{}), false},
      {"_tapLv", Value(true), true, Value(1)},
      {"_areaUnlockFlg3", Value(1), true}, {"_areaUnlockFlg3", Value(2), false}, {"_areaUnlockFlg3", Value(-1), false},
      {"_areaNum9", Value(1000), true},    {"_areaNum9", Value(1001), false},    {"_areaNum9", Value(-1), false},
      {"_areaLv0", Value(1101), true},     {"_areaLv0", Value(1111), true},      {"_areaLv0", Value(0), true},
      {"_areaLv0", Value(2), false},       {"_areaLv0", Value(1112), false},     {"_areaLv0", Value(1e300), false},
      {"_feverNum", Value(9), true},       {"_miniDefenceNum", Value(10), false},
      {"_feverTime", Value(60), true},     {"_miniFeverTime", Value(61), false},
      {"_tutorialState", Value(15), true}, {"_tutorialState", Value(16), false},
      {"_title", Value(6), true},          {"_title", Value(7), false},
      {"_impedimentState", Value(1), true}, {"_shieldState", Value(2), false},
      {"_achivment24", Value(1), true},    {"_achivment0", Value(3), false},
      {"_openDate23", Value(20150101), true}, {"_openDate0", Value(-20150101), false},
      {"_endTime", Value(-5), true},       {"_endTime", Value(2147483648LL), true},
      {"_snsItemTime", Value(2147483647), true}, {"_lastImpedimentTime", Value(-2147483649LL), true},
      {"_endTime", Value(1LL << 62), true}, {"_snsItemTime", Value((1LL << 62) + 1), false},
      {"_lastImpedimentTime", Value(-(1LL << 62) - 1), false},
      {"_adVisible", Value(-3), true},     {"_reviewVersion", Value(-1), false},
      {"_shutterSuccessNum", Value(-1), false},
      {"_money", Value("-1"), true},       {"_money", Value(" 12"), true, Value("12")},
      {"_money", Value(77), true, Value("77")},
      {"_money", Value("86<8"), false},    {"_money", Value("  12abc"), false},
      {"_money", Value("abc"), false},     {"_money", Value(""), false},
      {"_money", Value(1e30), false},      {"_money", Value("-18446744073709551616"), false},
      {"_maxMoney", Value("99999999999999999999"), false},
  };
  DataManager copy;
  copy.addCurrentMoney(4242);
  copy.setAreaUnlock(7);
  copy.save();
  const Value::Dictionary copyState = [] {
    DataManager d;
    d.load();
    return d.getSaveDictionary();
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.entry.asString());
    writeSave({{c.key, c.entry}});
    LogCapture log;
    DataManager dm;
    dm.load();

    Value::Dictionary state = dm.getSaveDictionary();
    if (c.usable) {
      // The keys the file lacks come from the backup copy.
      Value::Dictionary expected = copyState;
      expected[c.key] = c.loaded.isNull() ? c.entry : c.loaded;
      if (std::string(c.key) == "_areaUnlockFlg3") expected["_areaNum3"] = Value(1);  // its first loan
      EXPECT_EQ(state, expected);
      EXPECT_FALSE(log.hasContaining("is damaged"));
    } else {
      EXPECT_EQ(state, copyState);
      EXPECT_TRUE(log.hasContaining(std::string("is damaged (") + c.key + ": ")) << log.lines().back();
    }
    removeKeptAside();
  }
}

// One key the save file lacks or cannot hold costs nothing the backup copy still has: every other
// key of the file is loaded, that one takes the copy's value (logged), and a file with a key out of
// range is kept aside. Without a usable copy, a count above its ceiling reads as the ceiling and
// anything else takes its new-game value (a lacking key: the value it had). An unlocked debtor
// always has its first loan.
TEST_F(SaveFileTest, AKeyTheSaveFileCannotHoldTakesTheBackupCopysValue) {
  DataManager before;
  before.addCurrentMoney(987654);
  for (int i = 0; i < 2; ++i) before.addTapLv();
  state_test::lend(before, 0, 37);
  state_test::lend(before, 3, 40);
  before.setMiniFeverTime(30);
  before.setAchivement(7);
  const struct {
    const char* name;
    std::vector<std::pair<const char*, Value>> bad;  // put into the save file (a null value: removed)
    std::vector<std::pair<const char*, Value>> alone;  // what those keys come out as without a copy
    bool keptAside;                                     // the save file is moved aside
  } cases[] = {
      {"money over 64 bits", {{"_money", Value("98765400000000000000")}}, {{"_money", Value("0")}}, true},
      {"money that is not a number", {{"_money", Value("lots")}}, {{"_money", Value("0")}}, true},
      {"money with a digit lost to a flipped byte", {{"_money", Value("98s654")}}, {{"_money", Value("0")}}, true},
      {"loans over the cap", {{"_areaNum0", Value(9120)}}, {{"_areaNum0", Value(1000)}}, true},
      {"a tap level past the last", {{"_tapLv", Value(12)}}, {{"_tapLv", Value(5)}}, true},
      {"a missing key", {{"_money", Value()}}, {{"_money", Value("0")}}, false},
      {"two bad keys", {{"_maxMoney", Value("x")}, {"_miniFeverTime", Value(87)}},
       {{"_maxMoney", Value("0")}, {"_miniFeverTime", Value(0)}}, true},
  };
  for (const bool withCopy : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (withCopy ? ", a good backup copy" : ", no backup copy"));
      state_test::removeSaveFiles();
      removeKeptAside();
      before.save();
      const Value::Dictionary good = readDict(DataManager::getSavePath());
      Value::Dictionary damaged = good;
      for (const auto& [key, value] : c.bad) {
        if (value.isNull()) damaged.erase(key);
        else damaged[key] = value;
      }
      writeSave(damaged);
      if (!withCopy) fs::remove(DataManager::getBackupPath());

      LogCapture log;
      DataManager dm;
      dm.load();

      Value::Dictionary expected = good;
      if (!withCopy)
        for (const auto& [key, value] : c.alone) expected[key] = value;
      EXPECT_EQ(dm.getSaveDictionary(), expected);
      for (const auto& [key, value] : c.bad) {
        if (withCopy) {
          EXPECT_TRUE(log.hasContaining(std::string(key)) && log.hasContaining("it takes the backup copy's value"))
              << key;
        } else if (!value.isNull()) {
          EXPECT_TRUE(log.hasContaining(std::string(key) + ": ")) << key;
        }
      }
      EXPECT_EQ(filesStartingWith("data.plist.damaged-").size(), c.keptAside ? 1u : 0u);
      EXPECT_FALSE(log.hasContaining("loading the backup copy"));
    }
  }

  // A file with no usable key at all loads the copy; a key the copy cannot hold takes its
  // new-game value, and the copy is kept aside too.
  state_test::removeSaveFiles();
  removeKeptAside();
  before.save();
  Value::Dictionary copy = readDict(DataManager::getBackupPath());
  copy["_feverTime"] = Value(500);
  ASSERT_TRUE(engine::Plist::writeFile(DataManager::getBackupPath(), Value(copy)));
  writeText(DataManager::getSavePath(), "<plist><dict><key>_money</key>");
  LogCapture log;
  DataManager dm;
  dm.load();
  copy["_feverTime"] = Value(0);
  EXPECT_EQ(dm.getSaveDictionary(), copy);
  EXPECT_TRUE(log.hasContaining("_feverTime: 500 is outside 0 to 60; it takes its new-game value"));
  EXPECT_EQ(filesStartingWith("data.plist.damaged-").size() + filesStartingWith("data.plist.bak.damaged-").size(), 2u);

  // Whatever a file says, an unlocked debtor has its first loan.
  state_test::removeSaveFiles();
  removeKeptAside();
  writeSave({{"_areaUnlockFlg4", Value(1)}, {"_areaNum4", Value(0)}, {"_areaLv4", Value(1)}});
  DataManager lent;
  lent.load();
  EXPECT_EQ(lent.getAreaNum(4), 1);
  removeKeptAside();
}

// Moments are 64-bit seconds in memory and in the file: an absence after 2038 is credited, a
// clock a hundred years ahead saves its own date, and the next launch at that date credits
// nothing more.
TEST_F(SaveFileTest, TimesPast2038AreSavedAndCreditedIn64Bits) {
  const struct {
    const char* name;
    std::int64_t leave;
    std::int64_t away;
  } cases[] = {
      {"a day in 2040", 2208988800LL, 600},
      {"a clock a hundred years ahead", 1767603600LL + 3155760000LL, 0},
      {"the last second a 32-bit time held", 2147483647LL, 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state_test::removeSaveFiles();
    clock.set(c.leave);
    DataManager dm;
    state_test::lend(dm, 1, 2);  // one yen a second
    dm.setSnsItemTime();
    dm.save();
    const Value::Dictionary saved = readDict(DataManager::getSavePath());
    EXPECT_EQ(saved.at("_endTime"), Value(static_cast<long long>(c.leave)));
    EXPECT_EQ(saved.at("_snsItemTime"), Value(static_cast<long long>(c.leave)));

    clock.set(c.leave + c.away);
    DataManager back;
    back.load();
    back.addSleepMoney();
    EXPECT_EQ(back.getEndTime(), c.leave);
    EXPECT_EQ(back.getSnsItemTime(), c.leave);
    EXPECT_EQ(back.getCurrentMoney(), static_cast<Money>(c.away));
  }
}

// Saves interrupted by a crash or a kill leave their temporary files; the next load removes
// those of the save file and its copy, and nothing else.
TEST_F(SaveFileTest, LoadRemovesTheTemporaryFilesOfInterruptedSaves) {
  DataManager before;
  before.addCurrentMoney(5);
  before.save();
  const fs::path folder = fs::path(DataManager::getSavePath()).parent_path();
  for (const char* name : {"data.plist.tmpAb12Cd", "data.plist.bak.tmpXY9876", "data.plist.tmpnotes.txt",
                           "other.plist.tmp123456"})
    writeText((folder / name).string(), "<plist><dict><key>_mon");

  LogCapture log;
  DataManager dm;
  dm.load();

  EXPECT_EQ(dm.getCurrentMoney(), 5u);
  EXPECT_FALSE(fs::exists(folder / "data.plist.tmpAb12Cd"));
  EXPECT_FALSE(fs::exists(folder / "data.plist.bak.tmpXY9876"));
  EXPECT_TRUE(fs::exists(folder / "data.plist.tmpnotes.txt"));
  EXPECT_TRUE(fs::exists(folder / "other.plist.tmp123456"));
  EXPECT_TRUE(log.has("load: removed 2 temporary files of interrupted saves"));
  fs::remove(folder / "data.plist.tmpnotes.txt");
  fs::remove(folder / "other.plist.tmp123456");
}

TEST_F(SaveFileTest, AFailedSaveIsLoggedAndLeavesTheBackupAlone) {
  DataManager dm;
  dm.addCurrentMoney(10);
  dm.save();
  dm.addCurrentMoney(5);
  LogCapture log;

  {
    test_support::FailingWrites full;
    dm.save();
  }

  EXPECT_TRUE(log.has("save failed..."));
  EXPECT_FALSE(log.hasContaining("data file path"));
  EXPECT_EQ(readDict(DataManager::getBackupPath())["_money"], Value("10"));
  EXPECT_EQ(dm.getCurrentMoney(), 15u);
}

// The game's saves are written beside the frames, in the order they were made: a later save is
// never overwritten by an earlier one, whatever the writer had in hand, a load after
// waitForSaves reads the newest, and what a save came to is recorded when it is told (a later
// step, or waitForSaves). Another state object writes in place.
TEST_F(SaveFileTest, TheGameSavesInOrderBesideTheFrames) {
  DataManager::resetForTests();
  DataManager& dm = *DataManager::getInstance();
  for (int round = 0; round < 20; ++round) {
    for (int k = 0; k <= round % 3; ++k) {
      dm.addCurrentMoney(1);
      dm.save();
    }
    if (round % 2) engine::MainThread::drain();  // told on a step, or below
    DataManager::waitForSaves();
    DataManager back;
    back.load();
    EXPECT_EQ(back.getCurrentMoney(), dm.getCurrentMoney()) << round;
  }
  EXPECT_FALSE(dm.isLastSaveFailed());

  LogCapture log;
  {
    test_support::FailingWrites full;  // the file cannot be written
    dm.save();
    EXPECT_FALSE(log.has("save failed..."));  // the frame goes on before the disk has answered
    DataManager::waitForSaves();
  }
  EXPECT_TRUE(dm.isLastSaveFailed());
  EXPECT_TRUE(log.has("save failed..."));

  // A state object of its own is saved at once, on the calling thread.
  DataManager other;
  other.addCurrentMoney(3);
  other.save();
  EXPECT_EQ(readDict(DataManager::getSavePath())["_money"], Value("3"));
  DataManager::resetForTests();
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
    EXPECT_EQ(SaveFormat::stoull(c.text, &index, c.base), c.value) << c.text;
    EXPECT_EQ(index, c.consumed) << c.text;
  }
  EXPECT_EQ(SaveFormat::stoull("99"), 99u);
}

TEST(StoullTest, ThrowsWithTheNameOfTheConversion) {
  for (const char* text : {"", "abc", "-", "  "}) {
    try {
      SaveFormat::stoull(text, nullptr, 10);
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "stoull");
    }
  }
  for (const char* text : {"18446744073709551616", "-18446744073709551616", "99999999999999999999999"}) {
    try {
      SaveFormat::stoull(text, nullptr, 10);
      ADD_FAILURE() << "no error for \"" << text << "\"";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), "stoull");
    }
  }
}

}  // namespace

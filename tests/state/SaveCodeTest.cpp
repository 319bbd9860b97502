// Save codes: a code carries every saved key from one state to another; a changed, foreign, cut
// or empty code, one made to inflate past its bound and one whose save the game cannot hold are
// refused; a save brought in this way keeps the state before beside it and is loaded as at a
// launch, the time since it was made credited.
#include "state/SaveCode.h"
#include "tests/state/StateTestSupport.h"
#include "support/Deflate.h"

#include "engine/base/Deflate.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Plist.h"
#include "state/SaveFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using state_test::ClockScope;
namespace fs = std::filesystem;

constexpr std::int64_t kExported = 1767603600;  // 2026-01-05 09:00:00 UTC

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string fixture(const std::string& name) { return std::string(LOAN_OFFICE_FIXTURES) + "/" + name; }

// A state loaded from a fixture save as a launch loads it.
DataManager loaded(const std::string& path) {
  state_test::removeSaveFiles();
  fs::copy_file(path, DataManager::getSavePath());
  DataManager dm;
  dm.load();
  state_test::removeSaveFiles();
  return dm;
}

// Keys whose values differ between two states, "_endTime" left out.
std::vector<std::string> differences(const DataManager& a, const DataManager& b) {
  const auto da = a.getSaveDictionary();
  const auto db = b.getSaveDictionary();
  std::vector<std::string> out;
  for (const SaveFormat::Key& key : SaveFormat::keys())
    if (key.name != "_endTime" && da.at(key.name) != db.at(key.name)) out.push_back(key.name);
  return out;
}

// A code around any bytes, with a right size and checksum.
std::string framed(std::uint32_t size, const std::string& stream) {
  std::string body;
  for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>((size >> shift) & 0xFF));
  body += stream;
  const std::uint32_t crc = engine::Deflate::crc32(body);
  for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>((crc >> shift) & 0xFF));
  // The codec's own alphabet, spelt out here so that the test does not lean on it.
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text;
  std::uint32_t bits = 0;
  int held = 0;
  for (unsigned char b : body) {
    bits = (bits << 8) | b;
    held += 8;
    for (; held >= 6; held -= 6) text.push_back(a[(bits >> (held - 6)) & 63]);
  }
  if (held > 0) text.push_back(a[(bits << (6 - held)) & 63]);
  return "LO1-" + text;
}

class SaveCodeTest : public ::testing::Test {
 protected:
  void SetUp() override { state_test::removeSaveFiles(); }
  void TearDown() override {
    state_test::removeSaveFiles();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec))
      if (entry.path().filename().string().rfind("data-", 0) == 0) fs::remove(entry.path(), ec);
  }
  static std::string folder() { return fs::path(DataManager::getSavePath()).parent_path().string(); }
  ClockScope clock{kExported};
};

TEST_F(SaveCodeTest, ACodeCarriesEverySavedKey) {
  for (const char* name : {"data.plist", "saves/office-busy.plist", "saves/office-quiet.plist", "saves/record-visit.plist",
                           "saves/shop-funds.plist", "saves/tutorial-done.plist"}) {
    const DataManager source = loaded(fixture(name));
    const std::string code = SaveCode::make(source);
    EXPECT_EQ(code.rfind("LO1-", 0), 0u) << name;
    const SaveCode::Reading r = SaveCode::read(code);
    ASSERT_EQ(r.problem, SaveCode::Problem::None) << name << ": " << r.reason;
    ASSERT_TRUE(r.state);
    EXPECT_EQ(differences(source, *r.state), std::vector<std::string>{}) << name;
    // The code holds the save a save now would write: its end time is the moment of the code.
    EXPECT_EQ(r.state->getEndTime(), kExported) << name;
    EXPECT_EQ(r.text, source.getSaveText(kExported)) << name;
  }
}

TEST_F(SaveCodeTest, DamagedForeignAndEmptyCodesAreRefused) {
  const DataManager source = loaded(fixture("saves/record-visit.plist"));
  const std::string code = SaveCode::make(source);
  const std::size_t body = 4;  // after "LO1-"
  auto changed = [](std::string c, std::size_t at) {
    c[at] = c[at] == 'A' ? 'B' : 'A';
    return c;
  };
  engine::Value::Dictionary badLevel = source.getSaveDictionary();
  badLevel["_tapLv"] = engine::Value(9);
  const std::string aMegabyteOfSpaces = test_support::deflateRepeated(std::string(1024, ' '), 2048);

  const struct {
    const char* what;
    std::string code;
    SaveCode::Problem problem;
  } cases[] = {
      {"one character changed at the start", changed(code, body), SaveCode::Problem::Damaged},
      {"one character changed in the middle", changed(code, body + (code.size() - body) / 2), SaveCode::Problem::Damaged},
      {"one character changed at the end", changed(code, code.size() - 1), SaveCode::Problem::Damaged},
      {"a character outside the alphabet", code.substr(0, code.size() / 2) + "+" + code.substr(code.size() / 2 + 1),
       SaveCode::Problem::Damaged},
      {"cut by one character", code.substr(0, code.size() - 1), SaveCode::Problem::Damaged},
      {"cut by half", code.substr(0, code.size() / 2), SaveCode::Problem::Damaged},
      {"only the mark", "LO1-", SaveCode::Problem::Damaged},
      {"another version", "LO2-" + code.substr(body), SaveCode::Problem::OtherVersion},
      {"a later version", "LO12-" + code.substr(body), SaveCode::Problem::OtherVersion},
      {"no mark", code.substr(body), SaveCode::Problem::NotACode},
      {"plain words", "明天也要来收钱哦！", SaveCode::Problem::NotACode},
      {"empty", "", SaveCode::Problem::Empty},
      {"blanks", " \n\t ", SaveCode::Problem::Empty},
      {"a size past the bound", framed(SaveCode::MAX_TEXT + 1, aMegabyteOfSpaces), SaveCode::Problem::Damaged},
      {"a stream longer than its size", framed(1000, aMegabyteOfSpaces), SaveCode::Problem::Damaged},
      {"a stream shorter than its size", framed(SaveCode::MAX_TEXT, *engine::Deflate::compress("short")),
       SaveCode::Problem::Damaged},
      {"not a stream", framed(5, "hello"), SaveCode::Problem::Damaged},
      {"a key out of range", SaveCode::fromText(engine::Plist::serialize(engine::Value(badLevel))), SaveCode::Problem::Unusable},
      {"none of the game's keys", SaveCode::fromText(engine::Plist::serialize(engine::Value(engine::Value::Dictionary{
                                                         {"money", engine::Value(5)}}))),
       SaveCode::Problem::Unusable},
      {"not a property list", SaveCode::fromText("<plist><dict>"), SaveCode::Problem::Unusable},
  };
  for (const auto& c : cases) {
    const SaveCode::Reading r = SaveCode::read(c.code);
    EXPECT_EQ(r.problem, c.problem) << c.what << ": " << r.reason;
    EXPECT_FALSE(r.state) << c.what;
    EXPECT_TRUE(r.text.empty()) << c.what;
    EXPECT_FALSE(r.reason.empty()) << c.what;
    EXPECT_STRNE(SaveCode::message(c.problem), "") << c.what;
  }
}

// The table of damaged codes the browser test reads too: both builds give each the same verdict.
// A stream is taken whole, its zlib checksum checked and nothing after it.
TEST_F(SaveCodeTest, TheTableOfDamagedCodesGetsItsVerdicts) {
  std::ifstream table(std::string(LOAN_OFFICE_FIXTURES) + "/save-codes/damaged-codes.tsv");
  ASSERT_TRUE(table);
  int cases = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string name = line.substr(0, tab), verdict = line.substr(tab + 1, tab2 - tab - 1);
    EXPECT_EQ(SaveCode::name(SaveCode::read(line.substr(tab2 + 1)).problem), verdict) << name;
    ++cases;
  }
  EXPECT_GT(cases, 0);
}

TEST_F(SaveCodeTest, BlanksAndLineBreaksInAPastedCodeAreIgnored) {
  const DataManager source = loaded(fixture("saves/office-busy.plist"));
  const std::string code = SaveCode::make(source);
  std::string wrapped = "  ";
  for (std::size_t i = 0; i < code.size(); i += 40) wrapped += code.substr(i, 40) + "\r\n";
  const SaveCode::Reading r = SaveCode::read(wrapped);
  ASSERT_EQ(r.problem, SaveCode::Problem::None) << r.reason;
  EXPECT_EQ(differences(source, *r.state), std::vector<std::string>{});
}

TEST_F(SaveCodeTest, ABroughtSaveKeepsTheStateBeforeAndIsLoadedAsAtALaunch) {
  // The code, made on one device at kExported...
  const std::string code = SaveCode::make(loaded(fixture("saves/office-busy.plist")));
  const SaveCode::Reading r = SaveCode::read(code);
  ASSERT_EQ(r.problem, SaveCode::Problem::None);
  // ...brought ten minutes later to a device where another game was played and saved.
  DataManager& dm = *DataManager::getInstance();
  DataManager::resetForTests();
  fs::copy_file(fixture("saves/shop-funds.plist"), DataManager::getSavePath());
  dm.load();
  dm.addCurrentMoney(777);
  dm.setFeverTimeFlg(true);
  const DataManager before = dm;
  clock.set(kExported + 600);

  std::string kept, problem;
  ASSERT_TRUE(dm.replaceSave(r.text, &kept, &problem)) << problem;

  // The state before, as a save now would have written it, beside the save under the local time.
  EXPECT_EQ(kept, folder() + "/data-20260105-091000.plist");
  EXPECT_EQ(readText(kept), before.getSaveText(kExported + 600));
  // The save is the code's text as it was made, in the file and its copy.
  EXPECT_EQ(readText(DataManager::getSavePath()), r.text);
  EXPECT_EQ(readText(DataManager::getBackupPath()), r.text);
  // The state is what a launch on that file finds: a new game's state with the file loaded
  // over it, and the ten minutes since the code was made credited.
  DataManager launch;
  launch.load();
  launch.addSleepMoney();
  EXPECT_EQ(differences(dm, launch), std::vector<std::string>{});
  EXPECT_GT(dm.getCurrentMoney(), r.state->getCurrentMoney());
  EXPECT_FALSE(dm.getFeverTimeFlg());
  EXPECT_EQ(dm.getEndTime(), kExported);

  // A second one in the same second keeps its copy under a name of its own.
  ASSERT_TRUE(dm.replaceSave(r.text, &kept, &problem));
  EXPECT_EQ(kept, folder() + "/data-20260105-091000-2.plist");
  DataManager::resetForTests();
}

TEST_F(SaveCodeTest, ARefusedSaveChangesNothing) {
  DataManager& dm = *DataManager::getInstance();
  DataManager::resetForTests();
  fs::copy_file(fixture("saves/shop-funds.plist"), DataManager::getSavePath());
  dm.load();
  dm.save();
  const std::string saved = readText(DataManager::getSavePath());
  const DataManager before = dm;
  clock.advance(60);
  std::string kept = "untouched", problem;
  EXPECT_FALSE(dm.replaceSave("<plist><dict><key>_tapLv</key><integer>0</integer></dict></plist>", &kept, &problem));
  EXPECT_NE(problem, "");
  EXPECT_EQ(kept, "untouched");
  EXPECT_EQ(readText(DataManager::getSavePath()), saved);
  EXPECT_EQ(differences(dm, before), std::vector<std::string>{});
  EXPECT_EQ(dm.getEndTime(), before.getEndTime());
  for (const auto& entry : fs::directory_iterator(folder()))
    EXPECT_NE(entry.path().filename().string().rfind("data-", 0), 0u) << entry.path();
  DataManager::resetForTests();
}

}  // namespace

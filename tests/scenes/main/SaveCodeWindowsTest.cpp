// The save code through the real settings window, on a clipboard in memory: the export puts the
// office's save on the clipboard and says so; an import shows what the code holds, and on yes
// keeps the state before as a dated copy and opens the office of the code's save, the time since
// it was made credited; a code that cannot be taken, an empty clipboard or one that refuses is a
// window that says why and changes nothing; each window takes the settings window's place.
#include "engine/base/FileUtils.h"
#include "engine/platform/Clipboard.h"
#include "scenes/common/HeaderLayer.h"
#include "state/SaveCode.h"
#include "state/SaveFormat.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using office_test::OfficeTest;
namespace fs = std::filesystem;

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The dated copies kept in the writable folder.
std::vector<std::string> keptCopies() {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(engine::FileUtils::getInstance().getWritablePath())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("data-", 0) == 0) out.push_back(name);
  }
  return out;
}

// The code of a fixture save, made at `time`.
std::string codeOf(const std::string& fixture, std::int64_t time) {
  std::ifstream in(std::string(LOAN_OFFICE_FIXTURES) + "/saves/" + fixture, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  auto state = DataManager::readSaveText(text.str(), nullptr);
  return state ? SaveCode::fromText(state->getSaveText(time)) : std::string();
}

class SaveCodeWindowsTest : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    engine::Clipboard::setCurrent(clipboard);
  }
  void TearDown() override {
    engine::Clipboard::setCurrent(nullptr);
    OfficeTest::TearDown();
  }
  // The settings window of the office, then one of its save buttons.
  void press(const char* button) {
    tap("GameScene/96/SettingBtn");
    ASSERT_NE(findNamed(window(), "BgmSwitch"), nullptr);
    tapNamed(window(), button);
  }
  std::string message() const {
    auto* label = dynamic_cast<engine::Label*>(findNamed(window(), "SaveMessage"));
    return label ? label->getString() : "";
  }
  std::string row(const char* name) const {
    auto* label = dynamic_cast<engine::Label*>(findNamed(window(), name));
    return label ? label->getString() : "";
  }

  std::shared_ptr<engine::MemoryClipboard> clipboard = std::make_shared<engine::MemoryClipboard>();
};

TEST_F(SaveCodeWindowsTest, TheExportPutsTheSaveOnTheClipboardAndSaysSo) {
  enterOffice([](DataManager& dm) {
    dm.addCurrentMoney(1234567);
    dm.addTotalTaped();
  });
  press("SaveExportBtn");
  EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1) << "the message takes the settings window's place";
  EXPECT_EQ(findNamed(window(), "BgmSwitch"), nullptr);
  EXPECT_NE(message().find("存档代码已复制到剪贴板。"), std::string::npos) << message();
  const SaveCode::Reading r = SaveCode::read(clipboard->text());
  ASSERT_EQ(r.problem, SaveCode::Problem::None) << r.reason;
  EXPECT_EQ(r.state->getSaveDictionary(), [&] {
    auto d = dm().getSaveDictionary();
    d["_endTime"] = engine::Value(static_cast<long long>(clock().now()));
    return d;
  }());
  tapNamed(window(), "OkBtn");
  EXPECT_EQ(window(), nullptr);
}

TEST_F(SaveCodeWindowsTest, AnImportShowsTheCodesSaveAndOnYesOpensItsOffice) {
  const std::int64_t made = clock().now();
  clipboard->setText(codeOf("office-busy.plist", made));
  enterOffice([](DataManager& dm) { dm.addCurrentMoney(777); });
  dm().save();
  const std::string before = dm().getSaveText(clock().now() + 600);
  clock().advance(600);

  press("SaveImportBtn");
  EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1);
  EXPECT_EQ(row("SaveMoney"), "987,654,321円");
  EXPECT_EQ(row("SaveTaps"), "2,500回");
  EXPECT_EQ(row("SaveDebtors"), "10人");
  EXPECT_EQ(row("SaveMedals"), "7/25");
  EXPECT_EQ(row("SaveTime"), "2026-01-05 09:00");
  GameScene* old = office();

  tapNamed(window(), "YesBtn");
  step(0.1);
  ASSERT_NE(office(), nullptr);
  EXPECT_NE(office(), old) << "the office is built again";
  // As at a launch, the ten minutes since the code was made are credited, and told of.
  ASSERT_NE(window(), nullptr);
  EXPECT_NE(findText(window(), "你不在的时候"), nullptr);
  // The state before kept, dated; the code's save loaded with its ten minutes credited.
  EXPECT_EQ(keptCopies(), std::vector<std::string>{"data-20260105-091000.plist"});
  EXPECT_EQ(readText(engine::FileUtils::getInstance().getWritablePath() + "data-20260105-091000.plist"), before);
  EXPECT_EQ(dm().getTotalTaped(), 2500u);
  EXPECT_GT(dm().getCurrentMoney(), 987654321u + 600u * 17000000u);
}

TEST_F(SaveCodeWindowsTest, NoClosesTheConfirmationAndChangesNothing) {
  clipboard->setText(codeOf("office-busy.plist", clock().now()));
  enterOffice();
  dm().save();
  DataManager::waitForSaves();  // the saves made so far are on the disk
  const std::string saved = readText(DataManager::getSavePath());
  press("SaveImportBtn");
  tapNamed(window(), "NoBtn");
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(readText(DataManager::getSavePath()), saved);
  EXPECT_EQ(dm().getTotalTaped(), 0u);
  EXPECT_TRUE(keptCopies().empty());
}

TEST_F(SaveCodeWindowsTest, ACodeThatCannotBeTakenIsAWindowThatSaysWhyAndChangesNothing) {
  const std::string code = codeOf("office-busy.plist", screen_test::kStart);
  std::string tampered = code;
  tampered[code.size() / 2] = tampered[code.size() / 2] == 'A' ? 'B' : 'A';
  const struct {
    const char* what;
    std::string clipboard;
    const char* refusal;
    std::string message;
  } cases[] = {
      {"one character changed", tampered, "", SaveCode::message(SaveCode::Problem::Damaged)},
      {"cut short", code.substr(0, code.size() - 3), "", SaveCode::message(SaveCode::Problem::Damaged)},
      {"another version", "LO2-" + code.substr(4), "", SaveCode::message(SaveCode::Problem::OtherVersion)},
      {"not a code", "明天也要来收钱哦！", "", SaveCode::message(SaveCode::Problem::NotACode)},
      {"an empty clipboard", "", "", SaveCode::message(SaveCode::Problem::Empty)},
      {"a clipboard that refuses", code, "NotAllowedError", "无法使用剪贴板。\n请允许游戏使用剪贴板后再试。"},
  };
  for (const auto& c : cases) {
    clipboard->setText(c.clipboard);
    clipboard->refuse(c.refusal);
    enterOffice();
    dm().save();
    DataManager::waitForSaves();  // the saves made so far are on the disk
    const std::string saved = readText(DataManager::getSavePath());
    const auto state = dm().getSaveDictionary();
    audio().clear();

    press("SaveImportBtn");
    EXPECT_EQ(message(), c.message) << c.what;
    EXPECT_EQ(childrenWithTag(GameScene::WINDOW_TAG), 1) << c.what;
    EXPECT_EQ(effectCount("se/error.wav"), 1) << c.what;
    tapNamed(window(), "OkBtn");
    EXPECT_EQ(window(), nullptr) << c.what;
    EXPECT_EQ(readText(DataManager::getSavePath()), saved) << c.what;
    EXPECT_EQ(dm().getSaveDictionary(), state) << c.what;
    EXPECT_TRUE(keptCopies().empty()) << c.what;
  }
}

TEST_F(SaveCodeWindowsTest, AnAnswerThatComesAfterItsWindowClosedOpensNothing) {
  clipboard->setText(codeOf("office-busy.plist", clock().now()));
  for (const char* button : {"SaveExportBtn", "SaveImportBtn"}) {
    enterOffice();
    tap("GameScene/96/SettingBtn");
    auto* item = dynamic_cast<engine::MenuItem*>(findNamed(window(), button));
    ASSERT_NE(item, nullptr) << button;
    item->activate();  // the clipboard answers in the next step, after the window is closed
    office()->removeChildByTag(GameScene::WINDOW_TAG);
    frames(2);
    EXPECT_EQ(window(), nullptr) << button;
  }
}

TEST_F(SaveCodeWindowsTest, AClipboardThatRefusesTheExportIsSaid) {
  clipboard->refuse("NotAllowedError");
  enterOffice();
  press("SaveExportBtn");
  EXPECT_EQ(message(), "无法使用剪贴板。\n请允许游戏使用剪贴板后再试。");
  EXPECT_EQ(clipboard->text(), "");
}

}  // namespace

// A launch over a save file and a backup copy that both cannot be read: the loading screen says
// so in a window naming the damaged files kept in the data folder, nothing is saved meanwhile,
// and the new game's opening starts only on the player's OK. What a damaged file still holds as
// a dictionary can be taken out as a save code first, and where the platform hands files over
// (the browser) the kept files can be downloaded as they are.
#include "engine/base/FileUtils.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileHandoff.h"
#include "engine/scene/Label.h"
#include "scenes/start/LoadingScene.h"
#include "scenes/start/UnreadableSaveWindow.h"
#include "state/SaveCode.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A platform that hands files over, as the browser does: it keeps the paths it was given.
class RecordingHandoff : public engine::FileHandoff {
 public:
  bool hand(const std::string& path) override {
    handed.push_back(path);
    return answer;
  }
  std::vector<std::string> handed;
  bool answer = true;
};

class UnreadableSaveTest : public office_test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    engine::Clipboard::setCurrent(clipboard);
  }
  void TearDown() override {
    engine::Clipboard::setCurrent(nullptr);
    engine::FileHandoff::setCurrent(nullptr);
    for (const auto& entry : fs::directory_iterator(fs::path(DataManager::getSavePath()).parent_path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
    OfficeTest::TearDown();
  }
  static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Two unreadable copies, the backup a dictionary of another program, loaded at a launch; the
  // loading screen is then run up to the window. The files kept aside.
  std::vector<std::string> launchOverUnreadableCopies() {
    write(DataManager::getSavePath(), kTorn);
    write(DataManager::getBackupPath(), kForeign);
    DataManager::resetForTests();
    dm().load();
    dm().holdSavesForNewGame();
    return dm().getUnreadableSaveFiles();
  }
  std::string screenName() const { return screenLayer() ? screenLayer()->getName() : ""; }
  engine::Node* window() const { return screen<LoadingScene>() ? screen<LoadingScene>()->getChildByTag(UnreadableSaveWindow::TAG) : nullptr; }

  static constexpr const char* kTorn = "<plist><dict><key>_money</key>";
  static constexpr const char* kForeign = "<plist version=\"1.0\"><dict><key>score</key><integer>7</integer></dict></plist>";
  std::shared_ptr<engine::MemoryClipboard> clipboard = std::make_shared<engine::MemoryClipboard>();
};

TEST_F(UnreadableSaveTest, TheNewGameStartsOnlyAfterThePlayerIsToldAndSaysOK) {
  const std::string torn = kTorn, foreign = kForeign;
  const std::vector<std::string> kept = launchOverUnreadableCopies();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(engine::FileUtils::getInstance().getContents(kept[0]), std::optional<std::string>(torn));
  EXPECT_EQ(engine::FileUtils::getInstance().getContents(kept[1]), std::optional<std::string>(foreign));

  run(LoadingScene::createScene());
  step(6.2);
  ASSERT_NE(window(), nullptr);
  auto* files = dynamic_cast<engine::Label*>(findNamed(window(), "KeptFiles"));
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->getString(), fs::path(kept[0]).filename().string() + "\n" + fs::path(kept[1]).filename().string());
  EXPECT_NE(findText(window(), "存档无法读取"), nullptr);
  // The names stay inside the frame.
  const engine::Rect frame = window()->getChildren().front()->getBoundingBox();
  EXPECT_GE(files->getBoundingBox().getMinX(), frame.getMinX());
  EXPECT_LE(files->getBoundingBox().getMaxX(), frame.getMaxX());

  // Waiting, or a save asked for meanwhile (the background), starts nothing and writes nothing.
  step(10);
  dm().save();
  EXPECT_EQ(screenName(), "LoadingScene");
  EXPECT_FALSE(fs::exists(DataManager::getSavePath()));

  // The desktop and headless runs hand no files over: the data folder is the player's own.
  EXPECT_EQ(findNamed(window(), "DownloadDamagedBtn"), nullptr);

  // The readable dictionary of the copy goes to the clipboard as a code of that very text.
  tapNamed(window(), "ExportDamagedBtn");
  ASSERT_EQ(clipboard->text().rfind(SaveCode::PREFIX, 0), 0u);
  EXPECT_EQ(SaveCode::read(clipboard->text()).problem, SaveCode::Problem::Unusable);
  EXPECT_EQ(SaveCode::fromText(foreign), clipboard->text());

  tapNamed(window(), "NewGameBtn");
  step(0.2);
  EXPECT_EQ(screenName(), "OpeningScene");
  DataManager::waitForSaves();  // the save is written on its own thread
  EXPECT_TRUE(fs::exists(DataManager::getSavePath()));  // the opening saves the new game
  EXPECT_TRUE(fs::exists(kept[0]));
  EXPECT_TRUE(fs::exists(kept[1]));
}

// Where the platform hands files over, every kept file is downloaded, one a tap in the order the
// window names them and then from the first again; the note says which, and a file the platform
// could not hand over is said so. The row of buttons and the note stay inside the frame, clear of
// each other and of the text above.
TEST_F(UnreadableSaveTest, WhereThePlatformHandsFilesOverEveryKeptFileIsDownloadedOneATap) {
  auto handoff = std::make_shared<RecordingHandoff>();
  engine::FileHandoff::setCurrent(handoff);
  const std::vector<std::string> kept = launchOverUnreadableCopies();
  ASSERT_EQ(kept.size(), 2u);
  run(LoadingScene::createScene());
  step(6.2);
  ASSERT_NE(window(), nullptr);
  engine::Node* down = findNamed(window(), "DownloadDamagedBtn");
  engine::Node* out = findNamed(window(), "ExportDamagedBtn");
  ASSERT_NE(down, nullptr);
  ASSERT_NE(out, nullptr);
  auto* note = dynamic_cast<engine::Label*>(findNamed(window(), "TakeOutNote"));
  ASSERT_NE(note, nullptr);

  const auto name = [&](std::size_t i) { return fs::path(kept[i]).filename().string(); };
  const std::vector<std::pair<std::size_t, std::string>> taps = {
      {0, "已下载：" + name(0) + "\n再点一次，下载下一个文件。"},
      {1, "已下载：" + name(1) + "\n2 个文件都已下载。"},
  };
  for (std::size_t k = 0; k < taps.size(); ++k) {
    tapNamed(window(), "DownloadDamagedBtn");
    ASSERT_EQ(handoff->handed.size(), k + 1);
    EXPECT_EQ(handoff->handed[k], kept[taps[k].first]) << "tap " << k;
    EXPECT_EQ(note->getString(), taps[k].second) << "tap " << k;
  }
  handoff->answer = false;
  tapNamed(window(), "DownloadDamagedBtn");
  EXPECT_EQ(handoff->handed.back(), kept[0]);
  EXPECT_EQ(note->getString(), "无法下载这个文件。");

  // Side by side inside the frame, the note (the longer name) above them and below the text.
  handoff->answer = true;
  tapNamed(window(), "DownloadDamagedBtn");
  EXPECT_EQ(handoff->handed.back(), kept[1]);
  ASSERT_EQ(note->getString(), "已下载：" + name(1) + "\n2 个文件都已下载。");
  const engine::Rect frame = window()->getChildren().front()->getBoundingBox();
  const engine::Rect a = out->getBoundingBox(), b = down->getBoundingBox();
  EXPECT_LT(a.getMaxX(), b.getMinX());
  EXPECT_GE(a.getMinX(), frame.getMinX());
  EXPECT_LE(b.getMaxX(), frame.getMaxX());
  const engine::Rect said = note->getBoundingBox();
  EXPECT_GE(said.getMinY(), std::max(a.getMaxY(), b.getMaxY()));
  EXPECT_LE(said.getMaxY(), findNamed(window(), "NewGameText")->getBoundingBox().getMinY());
  EXPECT_GE(said.getMinX(), frame.getMinX());
  EXPECT_LE(said.getMaxX(), frame.getMaxX());

  // Nothing of it starts the new game or writes over the kept files.
  EXPECT_EQ(screenName(), "LoadingScene");
  EXPECT_FALSE(fs::exists(DataManager::getSavePath()));
  EXPECT_EQ(engine::FileUtils::getInstance().getContents(kept[0]), std::optional<std::string>(kTorn));
}

}  // namespace

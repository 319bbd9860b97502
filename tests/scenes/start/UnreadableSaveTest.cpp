// A launch over a save file and a backup copy that both cannot be read: the loading screen says
// so in a window naming the damaged files kept in the data folder, nothing is saved meanwhile,
// and the new game's opening starts only on the player's OK. What a damaged file still holds as
// a dictionary can be taken out as a save code first.
#include "engine/base/FileUtils.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Label.h"
#include "scenes/start/LoadingScene.h"
#include "scenes/start/UnreadableSaveWindow.h"
#include "state/SaveCode.h"
#include "tests/scenes/main/OfficeTestSupport.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

class UnreadableSaveTest : public office_test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    engine::Clipboard::setCurrent(clipboard);
  }
  void TearDown() override {
    engine::Clipboard::setCurrent(nullptr);
    for (const auto& entry : fs::directory_iterator(fs::path(DataManager::getSavePath()).parent_path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) fs::remove(entry.path());
    OfficeTest::TearDown();
  }
  static void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string screenName() const { return screenLayer() ? screenLayer()->getName() : ""; }
  engine::Node* window() const { return screen<LoadingScene>() ? screen<LoadingScene>()->getChildByTag(UnreadableSaveWindow::TAG) : nullptr; }

  std::shared_ptr<engine::MemoryClipboard> clipboard = std::make_shared<engine::MemoryClipboard>();
};

TEST_F(UnreadableSaveTest, TheNewGameStartsOnlyAfterThePlayerIsToldAndSaysOK) {
  const std::string torn = "<plist><dict><key>_money</key>";
  const std::string foreign = "<plist version=\"1.0\"><dict><key>score</key><integer>7</integer></dict></plist>";
  write(DataManager::getSavePath(), torn);
  write(DataManager::getBackupPath(), foreign);
  DataManager::resetForTests();
  dm().load();
  dm().holdSavesForNewGame();
  const std::vector<std::string> kept = dm().getUnreadableSaveFiles();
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

  // The readable dictionary of the copy goes to the clipboard as a code of that very text.
  tapNamed(window(), "ExportDamagedBtn");
  ASSERT_EQ(clipboard->text().rfind(SaveCode::PREFIX, 0), 0u);
  EXPECT_EQ(SaveCode::read(clipboard->text()).problem, SaveCode::Problem::Unusable);
  EXPECT_EQ(SaveCode::fromText(foreign), clipboard->text());

  tapNamed(window(), "NewGameBtn");
  step(0.2);
  EXPECT_EQ(screenName(), "OpeningScene");
  EXPECT_TRUE(fs::exists(DataManager::getSavePath()));  // the opening saves the new game
  EXPECT_TRUE(fs::exists(kept[0]));
  EXPECT_TRUE(fs::exists(kept[1]));
}

}  // namespace

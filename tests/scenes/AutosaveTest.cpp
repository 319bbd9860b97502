// The office, the shop and the record screen save the game every 30 seconds of play, the same
// save as every other, so a crash loses half a minute at most.
#include "engine/base/Plist.h"
#include "scenes/main/GameScene.h"
#include "scenes/record/RecordScene.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/ScreenTest.h"

#include <algorithm>

namespace {

class AutosaveTest : public screen_test::ScreenTest {
 protected:
  long saves() const { return std::count(logLines().begin(), logLines().end(), "save"); }
  std::int64_t savedEndTime() const {
    const auto file = engine::Plist::readFile(DataManager::getSavePath());
    const engine::Value* end = file ? file->find("_endTime") : nullptr;
    return end ? end->asInt64() : 0;
  }
};

TEST_F(AutosaveTest, EveryThirtySecondsOfPlayOnTheScreensWithTheHeader) {
  const struct {
    const char* name;
    engine::Scene* (*create)();
  } screens[] = {{"office", &GameScene::createScene}, {"shop", &ShopScene::createScene},
                 {"records", &RecordScene::createScene}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    DataManager::resetForTests();
    loadSave("office-quiet.plist");
    run(s.create());
    const long entered = saves();
    step(29.8);
    EXPECT_EQ(saves(), entered);
    dm().addCurrentMoney(77);
    step(0.3);
    EXPECT_EQ(saves(), entered + 1);
    DataManager::waitForSaves();
    frames(1);  // the save tells how it went
    EXPECT_TRUE(logged("data file path: " + DataManager::getSavePath()));
    EXPECT_GE(savedEndTime(), clock().now() - 1);  // the save of this half minute
    DataManager reloaded;
    reloaded.load();
    EXPECT_EQ(reloaded.getCurrentMoney(), dm().getCurrentMoney());
    step(30.0);
    EXPECT_EQ(saves(), entered + 2);
  }
}

}  // namespace

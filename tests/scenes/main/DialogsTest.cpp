// The login bonus window, the settings window with its two switches, and the catalogue's entries
// on the office: the icon above the settings button and the two ads of the settings window.
#include "audio/AudioManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/render/Image.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "promo/KestoAdManager.h"
#include "tests/scenes/main/OfficeTestSupport.h"

namespace {

using office_test::OfficeTest;

// Finds the widgets by name or by the picture they show. The lookups give null or an empty text on
// a miss, so a check made through them fails instead of passing on the wrong node.
class DialogsTest : public OfficeTest {
 protected:
  // Null when the node found is not a toggle. The tests use the result unchecked, so the settings
  // window must be open before this is called.
  engine::MenuItemToggle* toggle(const std::string& name) const {
    return dynamic_cast<engine::MenuItemToggle*>(findNamed(window(), name));
  }
  // The frame a toggle's current state shows.
  static std::string toggleFrame(engine::MenuItemToggle* t) {
    // A toggle holds one item per state and only the selected one is on show, so its normal image
    // tells which state the player sees.
    auto* item = dynamic_cast<engine::MenuItemSprite*>(t->getSelectedItem());
    return item ? frameOf(item->getNormalImage()) : "";
  }
  // Depth first: a child is compared before its own descendants, and the first match wins. The
  // root's own frame is not compared, and a null root gives null.
  static engine::Node* withFrame(engine::Node* root, const std::string& frame) {
    if (!root) return nullptr;
    for (auto* c : root->getChildren()) {
      if (frameOf(c) == frame) return c;
      if (auto* found = withFrame(c, frame)) return found;
    }
    return nullptr;
  }
};

// The window is opened directly by its kind rather than through a day's login, so each of the four
// kinds can be checked in turn.
TEST_F(DialogsTest, TheLoginBonusWindowShowsTheItemOfItsKind) {
  const struct {
    int kind;
    const char* frame;
    const char* name;
  } cases[] = {{0, "w_sii_shield50.png", "警备奴隶"},
               {1, "w_sii_shield100.png", "警备员"},
               {2, "w_fever_3.png", "★3狂热"},
               {3, "w_fever_5.png", "★5狂热"}};
  for (const auto& c : cases) {
    enterOffice();
    office()->showLoginBonusWindow(c.kind);
    frames(1);
    ASSERT_NE(window(), nullptr);
    EXPECT_NE(withFrame(window(), c.frame), nullptr) << c.kind;
    EXPECT_NE(findText(window(), c.name), nullptr) << c.kind;
    EXPECT_NE(findText(window(), "每天登录可以获得奖励。\n明天再确认。\n\n※道具最大所持为9个。"), nullptr);
    dm().setTutorialFlg(true);
    // With any earlier save file gone, the one found at the end must have been written after this
    // point, by the tap on OK.
    engine::FileUtils::getInstance().removeFile(DataManager::getSavePath());
    tapNamed(window(), "OkBtn");
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(dm().isTutorialMethod());
    // The file is looked for only after this wait, as a save may still be under way when the tap
    // returns.
    DataManager::waitForSaves();
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(DataManager::getSavePath()));
  }
}

TEST_F(DialogsTest, TheMusicSwitchStopsAndRestartsTheMusicOfTheMoment) {
  AudioManager* music = AudioManager::getInstance();
  // Music has to be playing before the switch is tried: the second tap must bring back this same
  // track with no further playBgm from the test.
  music->setBgm(1);
  music->playBgm("bgm/main.mp3");
  enterOffice();
  tap("GameScene/96/SettingBtn");
  ASSERT_NE(window(), nullptr);
  // Without the catalogue's ads, their place tells that a switch needs no saving.
  engine::Node* hint = findNamed(window(), "SettingHint");
  ASSERT_NE(hint, nullptr);
  // The window is centred at y = 568 and 530 high, so its lower edge is at 568 - 265 = 303. The
  // hint must lie above that and end more than 50 below the sound switch.
  EXPECT_GT(hint->getBoundingBox().getMinY(), 568 - 530 / 2);
  EXPECT_LT(hint->getBoundingBox().getMaxY(), toggle("SeSwitch")->getBoundingBox().getMinY() - 50);
  EXPECT_EQ(toggleFrame(toggle("BgmSwitch")), "on.png");
  tapNamed(window(), "BgmSwitch");
  EXPECT_EQ(music->getBgm(), 0);
  // The default given here is 1, so a 0 can only come from a stored value; a key never written
  // would fail the check.
  EXPECT_EQ(engine::KeyValueStore::getInstance().getIntegerForKey("bgmKey", 1), 0);
  EXPECT_EQ(audio().currentMusic(), "");
  EXPECT_EQ(toggleFrame(toggle("BgmSwitch")), "off.png");
  tapNamed(window(), "BgmSwitch");
  EXPECT_EQ(music->getBgm(), 1);
  EXPECT_EQ(audio().currentMusic(), "bgm/main.mp3");
}

TEST_F(DialogsTest, TheSoundSwitchClicksOnlyWhenItTurnsSoundOn) {
  AudioManager::getInstance()->setSe(0);
  enterOffice();
  tap("GameScene/96/SettingBtn");
  EXPECT_EQ(toggleFrame(toggle("SeSwitch")), "off.png");
  // Cleared before each tap on the switch, so that each count covers that tap alone.
  audio().clear();
  tapNamed(window(), "SeSwitch");
  EXPECT_EQ(effectCount("se/click.mp3"), 1);
  audio().clear();
  tapNamed(window(), "SeSwitch");
  EXPECT_EQ(effectCount("se/click.mp3"), 0);
  EXPECT_EQ(AudioManager::getInstance()->getSe(), 0);
  AudioManager::getInstance()->setSe(1);
  tapNamed(window(), "CloseBtn");
  EXPECT_EQ(window(), nullptr);
}

TEST_F(DialogsTest, TheCataloguesIconAndAdsAreShownAndOpenTheirStorePages) {
  // A catalogue whose pictures are already cached: two full-size ads and one icon.
  auto& files = engine::FileUtils::getInstance();
  files.createDirectories(KestoAdManager::getCacheDirectory());
  engine::Image picture(120, 80);
  for (const char* name : {"ad1.png", "ad2.png", "icon1.png"})
    ASSERT_TRUE(files.writeFileAtomic(KestoAdManager::getCacheDirectory() + name, *picture.encodePng()));
  // The file names ending the picture URLs match those just written to the cache, so the files
  // must be there before the catalogue is read. The office is entered after both, as its icon
  // comes from the catalogue.
  KestoAdManager::getInstance()->parseInfo(
      R"({"kestoad": [{"imageurl1": "http://127.0.0.1:9/ad1.png", "iosurlschemes": "com.example.one"},)"
      R"( {"imageurl1": "http://127.0.0.1:9/ad2.png", "iosurlschemes": "com.example.two"}],)"
      R"( "kestoadicon": [{"imageurl": "http://127.0.0.1:9/icon1.png", "iosurlschemes": "com.example.icon"}]})");
  enterOffice();
  engine::Node* icon = node("GameScene/97/AdIcon");
  ASSERT_NE(icon, nullptr);
  engine::Node* setting = node("GameScene/96/SettingBtn");
  EXPECT_FLOAT_EQ(icon->getBoundingBox().getMinY(), setting->getBoundingBox().getMaxY() + 30);
  // Forgets the calls made while entering the office, so the single sendView counted below belongs
  // to the tap. Its argument joins the scene's name and the entry's scheme with an underscore.
  host().calls.clear();
  tap(icon);
  ASSERT_EQ(host().callsOf("sendView").size(), 1u);
  EXPECT_EQ(host().callsOf("sendView")[0].args[0], NativeArg(std::string("GameScene_com.example.icon")));
  EXPECT_TRUE(loggedContaining("market://details?id=com.example.icon"));

  tap("GameScene/96/SettingBtn");
  // The ads share one name and sit two levels down, inside a child of the window, so they are
  // gathered by hand. They keep the order of the children: items[0] is the left one.
  std::vector<engine::Node*> items;
  for (auto* c : window()->getChildren())
    for (auto* item : c->getChildren())
      if (item->getName() == "AdItem") items.push_back(item);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(findNamed(window(), "SettingHint"), nullptr);
  // The left ad ends at the window's centre, x = 320, and the right one starts 15 further on, at
  // 335. The left one's bottom is 30 above the window's lower edge: 303 + 30 = 333.
  EXPECT_FLOAT_EQ(items[0]->getBoundingBox().getMaxX(), 320);
  EXPECT_FLOAT_EQ(items[1]->getBoundingBox().getMinX(), 320 + 15);
  EXPECT_FLOAT_EQ(items[0]->getBoundingBox().getMinY(), 568 - 530 / 2 + 30);
  // The save-code buttons stand beside the switches, clear of the ads and inside the window.
  for (const char* name : {"SaveExportBtn", "SaveImportBtn"}) {
    engine::Node* button = findNamed(window(), name);
    ASSERT_NE(button, nullptr) << name;
    const engine::Rect box = button->getBoundingBox();
    for (auto* item : items) EXPECT_FALSE(box.intersectsRect(item->getBoundingBox())) << name;
    EXPECT_FALSE(box.intersectsRect(toggle("SeSwitch")->getBoundingBox())) << name;
    // The window is 570 wide around x = 320, from 35 to 605; with a margin of 20 a button must
    // stay between 55 and 585.
    EXPECT_GE(box.getMinX(), 320 - 570 / 2 + 20) << name;
    EXPECT_LE(box.getMaxX(), 320 + 570 / 2 - 20) << name;
  }
}

}  // namespace

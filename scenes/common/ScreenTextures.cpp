/*
 * Lists the textures that screens draw from their first frame and has the sprite frame cache load
 * a list before a switch. prepare adjusts the list to the shape of the screen, adding or leaving
 * out margin pictures. It runs before a screen is entered and giveBackWhenUp afterwards, so
 * textures that both screens use stay loaded across the change.
 */
#include "scenes/common/ScreenTextures.h"

#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "scenes/common/ScreenFrame.h"
#include "state/DataManager.h"

std::vector<std::string> ScreenTextures::loading() { return {"main_bg/l_bg.jpg", "parts1.plist"}; }

std::vector<std::string> ScreenTextures::office() {
  // office00 to office02 are in area0, office03 and office04 in area1.
  const char* office = DataManager::getInstance()->getTapLv() <= 3 ? "area0.plist" : "area1.plist";
  return {"main_bg/top_bg.png", "area8.plist", office,         "parts0.plist", "parts1.plist", "parts4.plist",
          "area2.plist",        "area3.plist", "area4.plist",  "area5.plist",  "area6.plist",  "area7.plist",
          "chara5.plist",       "bleed/area_bg_floor.png",     "bleed/menu_bg_base.png"};
}

std::vector<std::string> ScreenTextures::shop() {
  return {"main_bg/shop_bg.jpg", "button.png", "parts1.plist", "parts3.plist", "parts4.plist", "chara2.plist", "chara3.plist",
          "bleed/menu_bg_base.png"};
}

std::vector<std::string> ScreenTextures::records() {
  return {"main_bg/shop_bg.jpg", "medal_button.png", "parts0.plist", "parts1.plist", "parts3.plist", "bleed/menu_bg_base.png"};
}

std::vector<std::string> ScreenTextures::opening() { return {"main_bg/op_bg.jpg", "op_txt.png"}; }

std::vector<std::string> ScreenTextures::story() { return {"main_bg/talk_f_bg.png", "talk0.plist", "talk1.plist"}; }

void ScreenTextures::prepare(const std::vector<std::string>& names, std::function<void()> then) {
  // A screen's picture comes with the margins around it (ScreenFrame::addBleed), where it has any
  // and the shape shows them; those named among `names` too.
  const bool shown = ScreenFrame::showsMargins();
  // With margins shown, "main_bg/shop_bg.jpg" also brings "bleed/main_bg/shop_bg.jpg" if that file
  // exists. With none shown, "bleed/menu_bg_base.png" is dropped and nothing is added.
  std::vector<std::string> all;
  for (const auto& name : names)
    if (shown || !name.starts_with("bleed/")) all.push_back(name);
  auto& files = engine::FileUtils::getInstance();
  for (const auto& name : names) {
    // A frame list gives no margin name of its own, so margins of pictures inside an atlas must be
    // named in the lists above, as office() does. Skipping the "bleed/" names avoids looking for
    // "bleed/bleed/...".
    if (!shown || name.ends_with(".plist") || name.starts_with("bleed/")) continue;
    const std::string margins = files.fullPathForFilename("bleed/" + name);
    // Margins are optional: a picture without them is still loaded, just alone.
    if (!margins.empty() && files.isFileExist(margins)) all.push_back("bleed/" + name);
  }
  engine::SpriteFrameCache::getInstance().prepare(all, std::move(then));
}

void ScreenTextures::giveBackWhenUp(engine::Node* screen) {
  screen->scheduleOnce([](float) { engine::SpriteFrameCache::getInstance().removeUnusedTextures(); }, 0, "giveBackTextures");
}

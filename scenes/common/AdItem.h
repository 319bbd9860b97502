// A cross-promotion entry as a button: the entry's cached picture (as both the normal and the
// pressed look) that, when tapped, reports the screen name followed by the advertised app's id
// and opens that app's store page. Used by the loading scene's banner, the office's icon and the
// settings window's ads.
//
//   auto* item = AdItem::create(icon.imagePath, icon.urlScheme, "GameScene_");
//   if (item) menu->addChild(item);
#pragma once

#include <string>

namespace engine {
class MenuItemSprite;
}

class AdItem {
 public:
  // Null when the picture is not on this device.
  static engine::MenuItemSprite* create(const std::string& imagePath, const std::string& urlScheme,
                                        const std::string& screenPrefix);
  // "market://details?id=" followed by the app's id.
  static std::string storeAddress(const std::string& urlScheme);
};

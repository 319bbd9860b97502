/*
 * Turns a cached cross-promotion picture into a menu button whose tap reports the screen first and
 * then opens the store address, with both strings prepared when the button is made.
 */
#include "scenes/common/AdItem.h"

#include "bridge/NativeLauncher.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

std::string AdItem::storeAddress(const std::string& urlScheme) { return "market://details?id=" + urlScheme; }

engine::MenuItemSprite* AdItem::create(const std::string& imagePath, const std::string& urlScheme,
                                       const std::string& screenPrefix) {
  // An entry whose picture is not on this device is left out.
  if (imagePath.empty() || !engine::FileUtils::getInstance().isFileExist(imagePath)) return nullptr;
  auto* picture = engine::Sprite::create(imagePath);
  const std::string screen = screenPrefix + urlScheme;
  const std::string url = storeAddress(urlScheme);
  // The strings are captured by copy because the tap comes long after create's arguments are gone.
  auto* item = engine::MenuItemSprite::create(picture, picture, [screen, url](engine::Ref*) {
    NativeLauncher::sendScreen(screen);
    engine::log("%s", url.c_str());
    NativeLauncher::openAdUrl(url);
  });
  item->setName("AdItem");
  return item;
}

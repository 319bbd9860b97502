#include "scenes/common/ScreenFrame.h"

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/HeaderLayer.h"
#include "state/DataManager.h"

engine::Scene* ScreenFrame::wrap(engine::Node* layer, const std::string& name) {
  auto* scene = engine::Scene::create();
  scene->addChild(layer, 0, name);
  return scene;
}

engine::Sprite* ScreenFrame::addTopPicture(engine::Node* screen, const std::string& file, int tag) {
  auto* picture = engine::Sprite::create(file);
  auto* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size size = director->getVisibleSize();
  picture->setAnchorPoint(engine::Vec2(0.5f, 1));
  picture->setPosition(origin.x + size.width / 2, origin.y + size.height);
  picture->followScreen(engine::Vec2(0.5f, 1));
  screen->addChild(picture, tag, tag);
  return picture;
}

HeaderLayer* ScreenFrame::addHeader(engine::Node* screen) {
  auto* header = HeaderLayer::create();
  screen->addChild(header, HeaderLayer::TAG, HeaderLayer::TAG);
  // The screens that carry the header are where the game is played; a crash or a power cut
  // there loses at most the last half minute. The schedule runs on the frames, so it stands
  // still while the game is in the background (which saves by itself). The files are written
  // beside the frames, which do not wait for the disk.
  header->schedule([](float) { DataManager::getInstance()->saveInBackground(); }, AUTOSAVE_SECONDS, "autosave");
  return header;
}

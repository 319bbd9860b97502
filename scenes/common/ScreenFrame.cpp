#include "scenes/common/ScreenFrame.h"

#include "engine/platform/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/HeaderLayer.h"
#include "state/DataManager.h"

#include <vector>

engine::Scene* ScreenFrame::wrap(engine::Node* layer, const std::string& name) {
  auto* scene = engine::Scene::create();
  scene->addChild(layer, 0, name);
  return scene;
}

engine::Sprite* ScreenFrame::addTopPicture(engine::Node* screen, const std::string& file, int tag, bool bleedBelow) {
  auto* picture = engine::Sprite::create(file);
  auto* director = engine::Director::getInstance();
  const engine::Vec2 origin = director->getVisibleOrigin();
  const engine::Size size = director->getVisibleSize();
  picture->setAnchorPoint(engine::Vec2(0.5f, 1));
  picture->setPosition(origin.x + size.width / 2, origin.y + size.height);
  picture->followScreen(engine::Vec2(0.5f, 1));
  addBleed(picture, file, true, bleedBelow);
  screen->addChild(picture, tag, tag);
  return picture;
}

void ScreenFrame::addBleed(engine::Node* picture, const std::string& name, bool above, bool below) {
  // The margin picture is five copies across and three down; the middle one is the picture's.
  constexpr int kColumns = 5, kRows = 3;
  const std::string file = "bleed/" + name;
  const engine::Size margin = engine::Sprite::create(file)->getContentSize();
  const engine::Size size = picture->getContentSize();
  if (!(margin.width > 0) || !(size.width > 0) || !(size.height > 0)) return;
  const float tileW = margin.width / kColumns, tileH = margin.height / kRows;
  // Each strip: columns and rows of the margin picture (rows counted from the top), and where its
  // bottom-left corner lies in the picture's own points.
  struct Strip {
    int column, row, columns, rows;
    float x, y;
  };
  // The sides reach as far up and down as the strips above and below.
  const int firstRow = above ? 0 : 1, rows = (below ? 3 : 2) - firstRow;
  const float sideY = below ? -size.height : 0;
  std::vector<Strip> strips = {{0, firstRow, 2, rows, -2 * size.width, sideY}, {3, firstRow, 2, rows, size.width, sideY}};
  if (above) strips.push_back({2, 0, 1, 1, 0, size.height});
  if (below) strips.push_back({2, 2, 1, 1, 0, -size.height});
  for (const Strip& s : strips) {
    auto* strip = engine::Sprite::create(
        file, engine::Rect(tileW * static_cast<float>(s.column), tileH * static_cast<float>(s.row),
                           tileW * static_cast<float>(s.columns), tileH * static_cast<float>(s.rows)));
    strip->setName("Bleed");
    strip->setAnchorPoint(engine::Vec2(0, 0));
    strip->setScale(size.width / tileW, size.height / tileH);
    strip->setPosition(s.x, s.y);
    picture->addChild(strip, -1);
  }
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

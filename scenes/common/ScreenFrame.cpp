#include "scenes/common/ScreenFrame.h"

#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "scenes/common/HeaderLayer.h"
#include "scenes/common/ScreenTextures.h"
#include "state/DataManager.h"

#include <vector>

namespace {

// How far margins reach beyond a picture: two design widths a side cover a screen about three
// times as wide as tall (mirrored copies: two of the picture's own widths); a design height above
// or below covers any notch or home bar.
constexpr float kMarginWidths = 2;
constexpr float kMarginHeights = 1;

// A strip of margin, drawn in its picture's own points: where it meets the picture, its edge is
// the same number as the picture's edge put through the same transform, so both land on the same
// pixel boundary at any scale and fractional position, however the renderer rounds. Neither
// leaves a row or column of pixels bare, and neither draws over the other, which a translucent
// picture (a shade, a veil, a bar's soft edge) would show as a darker line on the seam. What it
// shows meets the picture's edge exactly, so a strip that only touches the edge of what can show
// (on the design's own shape, every strip beside the design) shows nothing and is passed over,
// where the renderer's culling, which keeps boxes a little beyond the edge for rounding, would
// draw it.
class MarginStrip : public engine::Sprite {
 public:
  // A strip made by `initialise` (a file's, a texture's or a frame's picture); a placeholder when
  // that fails.
  template <class Init>
  static MarginStrip* make(Init initialise) {
    auto* strip = engine::makeRef<MarginStrip>();
    if (!initialise(strip)) strip->initAsPlaceholder("");
    return strip;
  }
  // Behind `picture` over `area` (the picture's points), its texture drawn over `drawn` (the
  // whole area unless the picture is trimmed). Its own position and scale put its box there too,
  // for touches, the node tree and culling.
  void place(engine::Node* picture, const engine::Rect& area, const engine::Rect& drawn) {
    shown_ = area;
    drawn_ = drawn;
    const engine::Size s = getContentSize();
    if (s.width > 0 && s.height > 0) setScale(area.size.width / s.width, area.size.height / s.height);
    setName("Bleed");
    setAnchorPoint(engine::Vec2(0, 0));
    setPosition(area.origin);
    picture->addChild(this, -1);
  }
  void place(engine::Node* picture, const engine::Rect& area) { place(picture, area, area); }
  // A strip of the margin picture `file` (five copies across and three down of its picture) over
  // `area`: `cells` counts copies, across from the left and down from the top. Its texture is
  // taken only on a shape that shows margins (ScreenFrame::showsMargins), or once it is about to
  // be drawn, and let go of when the screen turns to a shape that shows none.
  static MarginStrip* ofMargin(engine::Node* picture, const std::string& file, const engine::Rect& cells,
                               const engine::Rect& area) {
    auto* strip = make([&](engine::Sprite* m) { return m->initAsPlaceholder(file, area.size); });
    strip->file_ = file;
    strip->cells_ = cells;
    strip->place(picture, area);
    if (ScreenFrame::showsMargins()) strip->takeTexture();
    return strip;
  }
  void onScreenChanged() override {
    if (file_.empty()) return;
    if (ScreenFrame::showsMargins()) {
      takeTexture();
    } else {
      giveBackTexture();
    }
  }
  void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform) override {
    if (!isVisible()) return;
    engine::Rect showing;
    if (renderer.cullRect(showing)) {
      constexpr float e = 0.01f;
      const engine::Rect box = parentTransform.apply(shown_);  // the picture's transform
      if (box.getMaxX() <= showing.getMinX() + e || box.getMinX() >= showing.getMaxX() - e ||
          box.getMaxY() <= showing.getMinY() + e || box.getMinY() >= showing.getMaxY() - e) {
        renderer.countCulledNode();
        return;
      }
    }
    // A margin shown on a shape that was not expected to show it (a picture moved beyond the
    // design) is decoded now rather than missing.
    if (!file_.empty() && !getTexture()) takeTexture();
    if (!file_.empty() && !getTexture()) return;
    drawInBox(renderer, parentTransform, drawn_);
  }

 private:
  void takeTexture() {
    if (getTexture() || unreadable_) return;
    engine::TexturePtr texture = engine::TextureCache::getInstance().addImage(file_);
    if (!texture) {
      unreadable_ = true;  // the cache has logged it
      return;
    }
    const float tileW = static_cast<float>(texture->pixelWidth()) / ScreenFrame::kMarginColumns;
    const float tileH = static_cast<float>(texture->pixelHeight()) / ScreenFrame::kMarginRows;
    setTexture(texture);
    pictureName_ = file_;  // named after its picture, shown or not (scripts find it by that)
    setTextureRect(engine::Rect(tileW * cells_.origin.x, tileH * cells_.origin.y, tileW * cells_.size.width,
                                tileH * cells_.size.height));
    const engine::Size s = getContentSize();
    if (s.width > 0 && s.height > 0) setScale(shown_.size.width / s.width, shown_.size.height / s.height);
  }
  // Lets go of the texture; the texture cache gives it back with the next screen's unused ones.
  void giveBackTexture() {
    setTexture(nullptr);
    pictureName_ = file_;
  }

  engine::Rect shown_;  // in the picture's points
  engine::Rect drawn_;  // where the texture goes, in the picture's points
  std::string file_;    // the margin picture of a strip of addBleed's, taken when shown
  engine::Rect cells_;  // the copies of the margin picture it shows
  bool unreadable_ = false;
};

}  // namespace

engine::Scene* ScreenFrame::wrap(engine::Node* layer, const std::string& name) {
  auto* scene = engine::Scene::create();
  scene->addChild(layer, 0, name);
  ScreenTextures::giveBackWhenUp(scene);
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

bool ScreenFrame::showsMargins() {
  auto* director = engine::Director::getInstance();
  const engine::Rect canvas = director->getCanvasRect();
  const engine::Size design = director->getDesignResolutionSize();
  constexpr float e = 0.01f;
  return canvas.getMinX() < -e || canvas.getMinY() < -e || canvas.getMaxX() > design.width + e ||
         canvas.getMaxY() > design.height + e;
}

void ScreenFrame::addBleed(engine::Node* picture, const std::string& name, bool above, bool below) {
  // The margin picture's middle copy is the picture's.
  const std::string file = "bleed/" + name;
  auto& files = engine::FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(file);
  const engine::Size size = picture->getContentSize();
  const bool exists = engine::TextureCache::getInstance().get(path) || (!path.empty() && files.isFileExist(path));
  if (!exists || !(size.width > 0) || !(size.height > 0)) return;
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
    MarginStrip::ofMargin(picture, file,
                          engine::Rect(static_cast<float>(s.column), static_cast<float>(s.row), static_cast<float>(s.columns),
                                       static_cast<float>(s.rows)),
                          engine::Rect(s.x, s.y, size.width * static_cast<float>(s.columns), size.height * static_cast<float>(s.rows)));
  }
}

void ScreenFrame::addMirroredSides(engine::Sprite* picture) {
  const engine::Size size = picture->getContentSize();
  if (!(size.width > 0) || !(size.height > 0) || !picture->getTexture()) return;
  // Where the texture is drawn in the picture (a trimmed frame's kept part; mirrored in a flipped
  // copy).
  const engine::Rect at = picture->pictureRect();
  const int copies = static_cast<int>(kMarginWidths);
  for (int k = 1; k <= copies; ++k) {
    for (const float side : {-1.0f, 1.0f}) {
      const engine::SpriteFramePtr& frame = picture->getSpriteFrame();
      auto* copy = MarginStrip::make([&](engine::Sprite* m) {
        return frame ? m->initWithSpriteFrame(frame) : m->initWithTexture(picture->getTexture(), picture->getTextureRect());
      });
      const bool flipped = k % 2 == 1;
      copy->setFlippedX(flipped);
      const float x = side < 0 ? -size.width * static_cast<float>(k) : size.width * static_cast<float>(k);
      const float drawnX = x + (flipped ? size.width - at.getMaxX() : at.getMinX());
      copy->place(picture, engine::Rect(x, 0, size.width, size.height),
                  engine::Rect(drawnX, at.getMinY(), at.size.width, at.size.height));
    }
  }
}

void ScreenFrame::addPlainEdges(engine::Sprite* picture, bool above, bool below) {
  const engine::Rect r = picture->getTextureRect();
  // Where the texture is drawn in the picture (a frame trimmed of transparent rows is smaller).
  const engine::Rect at = picture->pictureRect();
  if (!picture->getTexture() || r.size.width < 4 || r.size.height < 4 || !(at.size.width > 0)) return;
  const engine::Size design = engine::Director::getInstance()->getDesignResolutionSize();
  const float wide = design.width * kMarginWidths, tall = design.height * kMarginHeights;
  // One texel just inside each edge (texture rows count from the top), drawn as large as the
  // margin: the columns, the rows, and the corners between them.
  struct Piece {
    float texX, texY, texW, texH;  // in the texture
    float x, y, w, h;              // in the picture's points, bottom-left corner and size
  };
  const float left = r.getMinX() + 1, right = r.getMaxX() - 2, top = r.getMinY() + 1, bottom = r.getMaxY() - 2;
  const float x0 = at.getMinX(), x1 = at.getMaxX(), y0 = at.getMinY(), y1 = at.getMaxY();
  std::vector<Piece> pieces = {{left, r.getMinY(), 1, r.size.height, x0 - wide, y0, wide, at.size.height},
                               {right, r.getMinY(), 1, r.size.height, x1, y0, wide, at.size.height}};
  if (above) {
    pieces.push_back({r.getMinX(), top, r.size.width, 1, x0, y1, at.size.width, tall});
    pieces.push_back({left, top, 1, 1, x0 - wide, y1, wide, tall});
    pieces.push_back({right, top, 1, 1, x1, y1, wide, tall});
  }
  if (below) {
    pieces.push_back({r.getMinX(), bottom, r.size.width, 1, x0, y0 - tall, at.size.width, tall});
    pieces.push_back({left, bottom, 1, 1, x0 - wide, y0 - tall, wide, tall});
    pieces.push_back({right, bottom, 1, 1, x1, y0 - tall, wide, tall});
  }
  for (const Piece& p : pieces) {
    MarginStrip::make(
        [&](engine::Sprite* m) { return m->initWithTexture(picture->getTexture(), engine::Rect(p.texX, p.texY, p.texW, p.texH)); })
        ->place(picture, engine::Rect(p.x, p.y, p.w, p.h));
  }
}

HeaderLayer* ScreenFrame::addHeader(engine::Node* screen) {
  auto* header = HeaderLayer::create();
  screen->addChild(header, HeaderLayer::TAG, HeaderLayer::TAG);
  // The screens that carry the header are where the game is played; a crash or a power cut
  // there loses at most the last half minute. The schedule runs on the frames, so it stands
  // still while the game is in the background (which saves by itself). The files are written
  // beside the frames, which do not wait for the disk.
  header->schedule([](float) { DataManager::getInstance()->save(); }, AUTOSAVE_SECONDS, "autosave");
  return header;
}

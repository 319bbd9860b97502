// Labels made of glyph pictures cut from a character-map image.
#include "engine/scene/CharMapLabel.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace engine {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                   int itemHeight, int startCharMap) {
  auto* label = new CharMapLabel();
  if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
    label->release();
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool CharMapLabel::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                  int itemHeight, int startCharMap) {
  // Checked before anything else because both sizes are divisors below. This is the one failure
  // that makes create return null; a missing image does not.
  if (itemWidth <= 0 || itemHeight <= 0) {
    log("engine: character map %s needs a positive glyph size", charMapFile.c_str());
    return false;
  }
  anchor_ = Vec2(0.5f, 0.5f);
  itemWidth_ = itemWidth;
  itemHeight_ = itemHeight;
  startChar_ = startCharMap;
  texture_ = TextureCache::getInstance().addImage(charMapFile);
  if (texture_) {
    // Integer division ignores a partial glyph at the edge: an image 205 pixels wide with 20-pixel
    // glyphs has 10 columns.
    columns_ = texture_->pixelWidth() / itemWidth;
    rows_ = texture_->pixelHeight() / itemHeight;
  } else {
    log("engine: character map %s is missing; the label stays blank", charMapFile.c_str());
  }
  text_ = text;
  // Called directly instead of through setString, which returns early on equal text and would
  // leave a label created with an empty string without its height.
  relayout();
  return true;
}

void CharMapLabel::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  relayout();
}

bool CharMapLabel::glyphRect(char c, Rect& out) const {
  // The cast keeps bytes above 127 positive where char is signed. With a map starting at '0' (48),
  // '7' (55) has index 7; in 5 columns of 20 x 30 glyphs that is column 2, row 1, so the rectangle
  // starts at (40, 30).
  const int index = static_cast<unsigned char>(c) - startChar_;
  // columns_ stays 0 without an image, and this test also guards the modulo and division below.
  if (index < 0 || columns_ <= 0 || index >= columns_ * rows_) return false;
  out = Rect(static_cast<float>((index % columns_) * itemWidth_), static_cast<float>((index / columns_) * itemHeight_),
             static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
  return true;
}

void CharMapLabel::relayout() {
  // One cell per byte of text_, so a UTF-8 character of three bytes takes three cells. This has to
  // stay above the texture check, or a label without its image would lose its size.
  setContentSize(Size(static_cast<float>(text_.size() * static_cast<std::size_t>(itemWidth_)),
                      static_cast<float>(itemHeight_)));
  vertices_.clear();
  indices_.clear();
  if (!texture_) return;
  const float tw = static_cast<float>(texture_->pixelWidth()), th = static_cast<float>(texture_->pixelHeight());
  const float w = static_cast<float>(itemWidth_), h = static_cast<float>(itemHeight_);
  for (std::size_t i = 0; i < text_.size(); ++i) {
    Rect r;
    // A skipped character still advances i, which places the next glyph, but adds no vertices.
    // That is why base comes from the vertex count and not from i.
    if (!glyphRect(text_[i], r)) continue;
    const float x = static_cast<float>(i) * w;
    const int base = static_cast<int>(vertices_.size());
    const float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw, v0 = r.getMinY() / th, v1 = r.getMaxY() / th;
    // Node y grows upward while image rows count down from the top, so the two bottom corners take
    // v1 and the top ones v0.
    vertices_.push_back(Vertex{{x, 0}, {}, {u0, v1}});
    vertices_.push_back(Vertex{{x + w, 0}, {}, {u1, v1}});
    vertices_.push_back(Vertex{{x, h}, {}, {u0, v0}});
    vertices_.push_back(Vertex{{x + w, h}, {}, {u1, v0}});
    for (int k : {0, 1, 2, 2, 1, 3}) indices_.push_back(base + k);
  }
}

void CharMapLabel::draw(Renderer& renderer, const AffineTransform& transform) {
  const std::uint8_t alpha = getDisplayedOpacity();
  if (vertices_.empty() || alpha == 0) return;
  const Color4B color(getDisplayedColor(), alpha);
  drawn_.resize(vertices_.size());  // grows only when the text does
  // The cached vertices carry neither colour nor transform; both are applied here, so a fade or a
  // move needs no relayout.
  for (std::size_t i = 0; i < vertices_.size(); ++i)
    drawn_[i] = Vertex{transform.apply(vertices_[i].position), color, vertices_[i].texCoord};
  renderer.drawTriangles(texture_.get(), drawn_.data(), static_cast<int>(drawn_.size()), indices_.data(),
                         static_cast<int>(indices_.size()));
}

}  // namespace engine

// Text labels: lazy rasterisation through the text rasteriser, cached as a texture.
#include "engine/scene/Label.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/FitToBox.h"

#include <algorithm>

namespace engine {

namespace {
// Holds the one rasterise function shared by all labels; when it is empty, the built-in rasteriser
// is used. Setters only record a change and mark the label dirty. refresh then makes the picture
// and the content size when either is needed, and draw turns the picture into a texture. Several
// changes in a row can therefore cost a single rasterisation, unless a fit width is set, which
// needs the new size at once.
Label::RasterizeFunction& rasterizeFunction() {
  static Label::RasterizeFunction function;
  return function;
}
}  // namespace

// Affects only pictures made afterwards; a label that isn't dirty keeps the one it has.
void Label::setRasterizeFunction(RasterizeFunction function) { rasterizeFunction() = std::move(function); }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextAlign hAlign, VerticalAlign vAlign) {
  auto* label = new Label();
  if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
    label->release();
    return nullptr;
  }
  label->autorelease();
  return label;
}

Label* Label::create(const std::string& text, float fontSize) {
  return createWithTTF(text, TextStyle().fontFile, fontSize);
}

bool Label::init() {
  anchor_ = Vec2(0.5f, 0.5f);
  return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextAlign hAlign, VerticalAlign vAlign) {
  if (!init()) return false;
  text_ = text;
  style_.fontFile = fontFile;
  style_.fontSize = fontSize;
  style_.align = hAlign;
  vAlign_ = vAlign;
  dimensions_ = dimensions;
  // A width of 0 or less is passed on as a wrap width of 0, and the content then takes the width
  // of the picture.
  style_.wrapWidth = dimensions.width > 0 ? dimensions.width : 0;
  markDirty();
  return true;
}

void Label::setString(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  markDirty();
  if (fitWidth_ > 0) applyFit();
}

void Label::setFitWidth(float width) {
  fitWidth_ = width;
  // Remembers the scale to return to when a shorter text fits again.
  fullScale_ = getScaleX();
  if (fitWidth_ > 0) applyFit();
}

void Label::setScale(float scaleX, float scaleY) {
  // Recorded before fitting, because applyFit uses it as the upper limit.
  fullScale_ = scaleX;
  Node::setScale(scaleX, scaleY);
  if (fitWidth_ > 0) applyFit();
}

void Label::applyFit() {
  const Size& content = getContentSize();
  // Zero heights leave only the width to decide. With a full scale of 0.8 and a fit width of 100,
  // a text 200 wide gets 0.5, and one 100 wide keeps 0.8.
  const float s = fitScale(Size(content.width, 0), Size(fitWidth_, 0), fullScale_);
  // Calls the base version so that the shrunk scale doesn't overwrite fullScale_ and fitting
  // doesn't call itself. Both axes get the same scale.
  if (getScaleX() != s || getScaleY() != s) Node::setScale(s, s);
}

void Label::setTextColor(const Color4B& color) {
  if (color == style_.color) return;
  style_.color = color;
  letterColor_ = Color3B{color.r, color.g, color.b};
  markDirty();
}

// Colours the text itself and keeps its present alpha.
void Label::setColor(const Color3B& color) { setTextColor(Color4B(color, style_.color.a)); }

void Label::enableOutline(const Color4B& color, int width) {
  if (style_.outlineColor == color && style_.outlineWidth == width) return;
  style_.outlineColor = color;
  style_.outlineWidth = width < 0 ? 0 : width;
  markDirty();
}

void Label::disableOutline() {
  if (style_.outlineWidth == 0) return;
  style_.outlineWidth = 0;
  markDirty();
}

void Label::setFontFile(const std::string& fontFile) {
  if (fontFile == style_.fontFile) return;
  style_.fontFile = fontFile;
  markDirty();
}

void Label::setFontSize(float size) {
  if (size == style_.fontSize) return;
  style_.fontSize = size;
  markDirty();
}

void Label::setAlignment(TextAlign hAlign, VerticalAlign vAlign) {
  setHorizontalAlignment(hAlign);
  setVerticalAlignment(vAlign);
}

void Label::setHorizontalAlignment(TextAlign hAlign) {
  if (hAlign == style_.align) return;
  style_.align = hAlign;
  markDirty();
}

// Needs no new picture, since textRect reads the alignment each time it places the text.
void Label::setVerticalAlignment(VerticalAlign vAlign) { vAlign_ = vAlign; }

void Label::setDimensions(float width, float height) {
  const Size d(width > 0 ? width : 0, height > 0 ? height : 0);
  if (d == dimensions_) return;
  dimensions_ = d;
  style_.wrapWidth = d.width;
  markDirty();
}

void Label::refresh() const {
  if (!dirty_) return;
  dirty_ = false;
  // The texture is left for draw to make, so measuring a label needs no renderer.
  textureStale_ = true;
  ++rasterCount_;
  const auto& custom = rasterizeFunction();
  // An empty text skips the rasteriser and has an empty picture, but fixed dimensions still give
  // it a size.
  image_ = text_.empty() ? Image() : (custom ? custom(text_, style_) : TextRasterizer::render(text_, style_));
  textSize_ = Size(static_cast<float>(image_.width), static_cast<float>(image_.height));
  Size size = textSize_;
  if (dimensions_.width > 0) size.width = dimensions_.width;
  if (dimensions_.height > 0) size.height = dimensions_.height;
  const_cast<Label*>(this)->contentSize_ = size;
}

const Size& Label::getContentSize() const {
  refresh();
  return contentSize_;
}

Rect Label::textRect() const {
  // The picture placed in the box by the alignments.
  const Size& box = contentSize_;
  float x = 0, y = 0;
  // In a box 200 wide, a picture 120 wide starts at 40 when centred and at 80 when right-aligned;
  // one 240 wide, right-aligned, starts at -40.
  if (style_.align == TextAlign::Center) x = (box.width - textSize_.width) / 2;
  if (style_.align == TextAlign::Right) x = box.width - textSize_.width;
  if (vAlign_ == VerticalAlign::Top) y = box.height - textSize_.height;
  if (vAlign_ == VerticalAlign::Center) y = (box.height - textSize_.height) / 2;
  return Rect(x, y, textSize_.width, textSize_.height);
}

bool Label::getDrawBounds(Rect& bounds) const {
  refresh();
  const Rect text = textRect();
  // Covers both the box and the picture, since a text larger than its box sticks out and would
  // otherwise be culled too early.
  const float x0 = std::min(0.f, text.getMinX()), y0 = std::min(0.f, text.getMinY());
  const float x1 = std::max(contentSize_.width, text.getMaxX()), y1 = std::max(contentSize_.height, text.getMaxY());
  bounds = Rect(x0, y0, x1 - x0, y1 - y0);
  return true;
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
  refresh();
  if (image_.empty()) return;
  if (textureStale_) {
    textureStale_ = false;
    Renderer* maker = TextureCache::getInstance().renderer();
    // Prefers the texture cache's renderer and falls back on the one drawing when the cache has
    // none.
    texture_ = maker ? maker->createTexture(image_) : renderer.createTexture(image_);
  }
  const std::uint8_t alpha = getDisplayedOpacity();
  if (!texture_ || alpha == 0) return;
  const Rect text = textRect();
  const Color4B color(getDisplayedColor(), alpha);
  const float x = text.getMinX(), y = text.getMinY(), w = text.size.width, h = text.size.height;
  // The picture's first row is its top, so the bottom corners take v = 1 and the top ones v = 0.
  quad_[0] = Vertex{transform.apply({x, y}), color, {0, 1}};
  quad_[1] = Vertex{transform.apply({x + w, y}), color, {1, 1}};
  quad_[2] = Vertex{transform.apply({x, y + h}), color, {0, 0}};
  quad_[3] = Vertex{transform.apply({x + w, y + h}), color, {1, 0}};
  static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
  renderer.drawTriangles(texture_.get(), quad_.data(), 4, kIndices, 6);
}

}  // namespace engine

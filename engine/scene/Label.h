// A text label drawn with a font file: size, fill colour, optional outline, left/centre/right
// alignment, explicit "\n" line breaks and wrapping at a width.
//
// The text is turned into a picture by engine::TextRasterizer only when the text or the style
// changed, and only when it is needed (drawing, or asking the content size), so changing many
// labels every frame costs one rasterisation per label per drawn frame at most.
//
// Colours: the letters have one colour, set by setTextColor (with its alpha) or by setColor and
// the TintTo action (red, green and blue only; the alpha stays). Both change the same colour, so
// black text turned red with setColor is red, and turned black again is black; getColor and
// getTextColor read it back. The outline keeps its own colour (enableOutline). A tint coming
// from a parent that cascades its colour (a menu) still multiplies the whole picture. Other nodes
// (sprites, digit labels) multiply their pictures by setColor as usual. A new letter colour is a
// new picture: a gradual TintTo rasterises the label once a frame while it runs.
//
//   Label* price = Label::createWithTTF("5,000円", "fonts/ui.ttf", 28);
//   price->setTextColor(Color4B(0, 0, 0, 255));   // black letters
//   price->enableOutline(Color4B(255, 255, 255, 255), 2);
//   price->setAnchorPoint(Vec2(1, 0));
//   price->setPosition(470, 300);
//   window->addChild(price);
//   price->setColor(Color3B::RED);                // red letters, white outline
//   price->runAction(Sequence::create(JumpBy::create(0.5f, Vec2(), 10, 2),
//                                     TintTo::create(0, 0, 0, 0), nullptr));  // black again
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/scene/Node.h"

#include <array>
#include <functional>
#include <string>

namespace engine {

enum class VerticalAlign { Top, Center, Bottom };

class Label : public Node {
 public:
  // `dimensions`: width 0 means no wrapping; height 0 means as tall as the text. A label with a
  // non-zero box is exactly the size of its box, the text placed in it by the alignments.
  static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                              const Size& dimensions = Size(), TextAlign hAlign = TextAlign::Left,
                              VerticalAlign vAlign = VerticalAlign::Top);
  // The application's default font (TextStyle::defaultFontFile).
  static Label* create(const std::string& text = "", float fontSize = 24);

  bool init() override;
  bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                   TextAlign hAlign, VerticalAlign vAlign);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return style_.color; }
  // The letters' colour (red, green, blue); the alpha of the text colour is kept.
  void setColor(const Color3B& color) override;
  const Color3B& getColor() const override { return letterColor_; }
  void enableOutline(const Color4B& color, int width);
  void disableOutline();
  void setFontFile(const std::string& fontFile);
  void setFontSize(float size);
  float getFontSize() const { return style_.fontSize; }
  void setAlignment(TextAlign hAlign) { setHorizontalAlignment(hAlign); }
  void setAlignment(TextAlign hAlign, VerticalAlign vAlign);
  void setHorizontalAlignment(TextAlign hAlign);
  TextAlign getHorizontalAlignment() const { return style_.align; }
  void setVerticalAlignment(VerticalAlign vAlign);
  VerticalAlign getVerticalAlignment() const { return vAlign_; }
  void setDimensions(float width, float height);
  Size getDimensions() const { return dimensions_; }
  // Wrapping width without a fixed box height.
  void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }
  float getMaxLineWidth() const { return dimensions_.width; }
  const TextStyle& getTextStyle() const { return style_; }
  // The widest the label may be drawn, in its parent's units: a text wider than that at the
  // label's scale is drawn smaller, uniformly about its anchor point, at once and at every later
  // change of the text, and at its own scale again once it fits. 0 (the default): no limit. An
  // amount beside its caption keeps clear of it this way, whatever its number of digits.
  void setFitWidth(float width);
  float getFitWidth() const { return fitWidth_; }
  // The scale the label has when its text fits (setScale sets it).
  float getFullScale() const { return fullScale_; }
  using Node::setScale;
  void setScale(float scaleX, float scaleY) override;

  const Size& getContentSize() const override;
  void draw(Renderer& renderer, const AffineTransform& transform) override;
  // The box, and the text where it runs beyond it.
  bool getDrawBounds(Rect& bounds) const override;

  // How many times this label's text was rasterised.
  int rasterCount() const { return rasterCount_; }
  // Replaces the rasteriser (tests); an empty function restores TextRasterizer::render.
  using RasterizeFunction = std::function<Image(const std::string&, const TextStyle&)>;
  static void setRasterizeFunction(RasterizeFunction function);

 private:
  void markDirty() { dirty_ = true; }
  // The scale that keeps the text within the fit width.
  void applyFit();
  void refresh() const;
  // Where the text picture sits in the box, by the alignments.
  Rect textRect() const;

  std::string text_;
  TextStyle style_;
  Color3B letterColor_ = Color3B::WHITE;  // style_.color without its alpha
  VerticalAlign vAlign_ = VerticalAlign::Top;
  Size dimensions_;
  float fitWidth_ = 0;
  float fullScale_ = 1;

  mutable bool dirty_ = true;
  mutable bool textureStale_ = true;
  mutable Image image_;
  mutable TexturePtr texture_;
  mutable Size textSize_;
  mutable int rasterCount_ = 0;
  std::array<Vertex, 4> quad_{};
};

}  // namespace engine

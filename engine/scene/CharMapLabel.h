// A label made of fixed-size glyph pictures cut from one image (digit fonts for counters).
// The glyph of character c is number (c - first character), counted left to right along the
// image's rows of glyphs. The content size is (number of characters x glyph width, glyph height);
// characters outside the map leave a blank cell. A missing image leaves the label blank (with a
// log line) but keeps its size, so layouts that depend on it stay right.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class CharMapLabel : public Node {
 public:
  static CharMapLabel* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
  bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startCharMap);

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }

  // Where the glyph of `c` lies in the image, in pixels (origin top-left); false when the
  // character has no glyph.
  bool glyphRect(char c, Rect& out) const;
  const TexturePtr& getTexture() const { return texture_; }

  void draw(Renderer& renderer, const AffineTransform& transform) override;

 private:
  void relayout();

  std::string text_;
  TexturePtr texture_;
  int itemWidth_ = 0, itemHeight_ = 0;
  int startChar_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<Vertex> vertices_;  // local positions; transformed into drawn_ when drawing
  std::vector<Vertex> drawn_;
  std::vector<int> indices_;
};

}  // namespace engine

// Cairo and pango drawing for the baker.
#include "tools/bake/Canvas.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bake {

namespace {
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

// Builds the layout for both measuring and drawing, so the two agree on font and wrapping. The
// caller owns the result and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, double sizePx, bool bold, Align align, double boxWidth) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, kFontFamily);
  pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // Pango sizes are in units of 1/PANGO_SCALE, and the absolute form takes device units instead of
  // points.
  pango_font_description_set_absolute_size(desc, sizePx * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  // The layout keeps its own copy of the description, so this one can be freed.
  pango_font_description_free(desc);
  pango_layout_set_text(layout, utf8.c_str(), -1);
  // Without a box no width is set, so lines break only where the text itself does, and alignment
  // only arranges them relative to each other.
  if (boxWidth > 0) {
    pango_layout_set_width(layout, static_cast<int>(boxWidth * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  pango_layout_set_alignment(layout, align == Align::Center  ? PANGO_ALIGN_CENTER
                                     : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                             : PANGO_ALIGN_LEFT);
  return layout;
}

// Moves to where the layout's top-left must be for the requested alignment.
void placeLayout(cairo_t* cr, PangoLayout* layout, double x, double y, Align align, double boxWidth) {
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  double left = x;
  // Inside a box Pango has already aligned the lines, so x is the box's left edge. Without one, x
  // is the anchor: a text 100 wide at x = 200 starts at 150 when centred and at 100 when
  // right-aligned.
  if (boxWidth <= 0) {
    if (align == Align::Center) left = x - w / 2.0;
    if (align == Align::Right) left = x - w;
  }
  cairo_move_to(cr, left, y);
}
}  // namespace

// The context is created from surface_, so the class must declare surface_ before cr_: members are
// initialised in declaration order.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::setColor(Rgb c, double alpha) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha); }

void Canvas::fill(Rgb c, double alpha) {
  cairo_save(cr_);
  setColor(c, alpha);
  // SOURCE replaces the pixels, alpha included, instead of blending, so an alpha of 0 clears the
  // canvas. The save and restore keep the operator from affecting later drawing.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::roundedRect(double x, double y, double w, double h, double radius) {
  // The radius is limited to half the shorter side: a 100 by 20 box with radius 30 gets 10, which
  // makes its ends half circles.
  const double r = std::min(radius, std::min(w, h) / 2);
  cairo_new_sub_path(cr_);
  // Cairo joins each arc to the end of the previous one with a straight line, so the four corners
  // also produce the sides.
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Canvas::panel(double x, double y, double w, double h, double radius, Rgb fillColor, double outline) {
  cairo_save(cr_);
  // soft shadow: a few widening translucent layers offset downwards
  for (int i = 3; i >= 1; --i) {
    // The layers are offset by (1.5, 4.5), (1, 3) and (0.5, 1.5). Where all three overlap, the ink
    // builds up to about 22% (1 - 0.92³).
    roundedRect(x + i * 0.5, y + i * 1.5, w, h, radius);
    setColor(palette::INK, 0.08);
    cairo_fill(cr_);
  }
  roundedRect(x, y, w, h, radius);
  setColor(fillColor);
  // Keeps the path for the outline, which is centred on the edge: a width of 4 reaches 2 outside
  // the panel.
  cairo_fill_preserve(cr_);
  if (outline > 0) {
    cairo_set_line_width(cr_, outline);
    setColor(palette::INK);
    cairo_stroke(cr_);
  } else {
    // The path is not part of what cairo_restore resets, so it is dropped here or it would join
    // the next shape.
    cairo_new_path(cr_);
  }
  cairo_restore(cr_);
}

// Only adds the circle to the path; the caller fills or strokes it.
void Canvas::circle(double cx, double cy, double r) {
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, r, 0, 2 * M_PI);
  cairo_close_path(cr_);
}

void Canvas::text(const std::string& utf8, double x, double y, double sizePx, Rgb color, Align align,
                  double boxWidth, bool bold) {
  cairo_save(cr_);
  PangoLayout* layout = makeLayout(cr_, utf8, sizePx, bold, align, boxWidth);
  placeLayout(cr_, layout, x, y, align, boxWidth);
  setColor(color);
  pango_cairo_show_layout(cr_, layout);
  g_object_unref(layout);
  cairo_restore(cr_);
}

void Canvas::outlinedText(const std::string& utf8, double x, double y, double sizePx, Rgb color, Rgb outlineColor,
                          double outline, Align align, double boxWidth) {
  cairo_save(cr_);
  PangoLayout* layout = makeLayout(cr_, utf8, sizePx, true, align, boxWidth);
  placeLayout(cr_, layout, x, y, align, boxWidth);
  pango_cairo_layout_path(cr_, layout);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  // Half of the stroke falls inside the glyphs and is covered by the fill below, so the width is
  // doubled: an outline of 3 strokes 6 and shows 3.
  cairo_set_line_width(cr_, outline * 2);
  setColor(outlineColor);
  cairo_stroke_preserve(cr_);
  setColor(color);
  cairo_fill(cr_);
  g_object_unref(layout);
  cairo_restore(cr_);
}

// Measures unwrapped text in whole pixels. An outline is not included, and outlinedText() draws in
// bold, so its callers need bold set here.
void Canvas::measureText(const std::string& utf8, double sizePx, double& w, double& h, bool bold) const {
  PangoLayout* layout = makeLayout(cr_, utf8, sizePx, bold, Align::Left, 0);
  int iw = 0, ih = 0;
  pango_layout_get_pixel_size(layout, &iw, &ih);
  g_object_unref(layout);
  w = iw;
  h = ih;
}

void Canvas::drawImage(const engine::Image& image, double x, double y, double scale) {
  if (image.empty()) return;
  cairo_surface_t* src = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  cairo_surface_flush(src);
  unsigned char* data = cairo_image_surface_get_data(src);
  const int stride = cairo_image_surface_get_stride(src);
  for (int py = 0; py < image.height; ++py) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
    for (int px = 0; px < image.width; ++px) {
      const std::uint8_t* p = image.pixel(px, py);
      const unsigned a = p[3];
      // Cairo's ARGB32 holds premultiplied colour, so each channel is scaled by alpha with
      // rounding: 200 at alpha 128 becomes 100.
      const unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
      row[px] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo must be told that the pixels were written directly.
  cairo_surface_mark_dirty(src);
  cairo_save(cr_);
  // Translating before scaling keeps x and y in canvas units: x = 10 at scale 2 stays at 10.
  cairo_translate(cr_, x, y);
  cairo_scale(cr_, scale, scale);
  cairo_set_source_surface(cr_, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  cairo_paint(cr_);
  cairo_restore(cr_);
  cairo_surface_destroy(src);
}

engine::Image Canvas::toImage() const {
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(surface_);
  engine::Image img(width_, height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t p = row[x];  // premultiplied ARGB in native order
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Alpha 0 is skipped to avoid dividing by zero, and at 255 the values are already plain.
      if (a != 0 && a != 255) {
        // Undoes the premultiplication with rounding. Low precision can cost a step: 200 at alpha
        // 128 is stored as 100 and comes back as 199.
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      std::uint8_t* out = img.pixel(x, y);
      out[0] = static_cast<std::uint8_t>(r);
      out[1] = static_cast<std::uint8_t>(g);
      out[2] = static_cast<std::uint8_t>(b);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return img;
}

}  // namespace bake

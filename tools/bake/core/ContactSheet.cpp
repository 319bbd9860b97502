// Contact sheet: atlases in loading order, frames in cells on a checkerboard, names underneath.
#include "tools/bake/core/ContactSheet.h"

#include "tools/bake/Canvas.h"
#include "tools/bake/core/Baker.h"

#include <algorithm>
#include <cstdio>

namespace bake {

namespace {
// Draws the sheet in two passes over the same frame list: the first adds up the height each chosen
// atlas needs, because the canvas size is fixed when it is created, and the second draws titles
// and cells while moving y down. Both passes must count rows alike, or cells would run off the
// canvas or leave a gap.
constexpr int kColumns = 10;
constexpr int kCell = 200;         // picture box
constexpr int kLabel = 36;         // caption under the box
constexpr int kHeading = 56;       // atlas title row
constexpr int kMargin = 16;

// The clip cuts off squares that reach past the box, and the restore removes it again so later
// drawing is not confined.
void checker(Canvas& c, double x, double y, double w, double h) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  for (int yy = 0; yy * 16 < h; ++yy)
    for (int xx = 0; xx * 16 < w; ++xx) {
      c.setColor((xx + yy) % 2 ? Rgb{0.80, 0.80, 0.82} : Rgb{0.92, 0.92, 0.94});
      cairo_rectangle(cr, x + xx * 16, y + yy * 16, 16, 16);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}
}  // namespace

engine::Image contactSheet(const Registry& registry, const std::vector<engine::Image>& images,
                           const std::vector<std::string>& only) {
  const auto& frames = registry.frames();
  std::vector<std::string> atlases;
  // Walking kAtlasNames keeps loading order whatever the order of `only`; a name in `only` that is
  // no atlas is ignored.
  for (const std::string& a : kAtlasNames)
    if (only.empty() || std::find(only.begin(), only.end(), a) != only.end()) atlases.push_back(a);
  // rows needed per atlas
  int height = kMargin;
  for (const std::string& atlas : atlases) {
    const auto n = std::count_if(frames.begin(), frames.end(), [&](const FrameRecipe& f) { return f.atlas == atlas; });
    // Rounds up to whole rows: 23 frames take (23 + 9) / 10 = 3 rows, so 56 + 3 * 236 = 764
    // pixels.
    height += kHeading + static_cast<int>((n + kColumns - 1) / kColumns) * (kCell + kLabel);
  }
  const int width = kMargin * 2 + kColumns * kCell;
  Canvas c(width, height + kMargin);
  c.fill(palette::WHITE);
  int y = kMargin;
  for (const std::string& atlas : atlases) {
    int count = 0;
    for (const FrameRecipe& f : frames) count += f.atlas == atlas;
    char title[96];
    std::snprintf(title, sizeof title, "%s  (%d frames)", atlas.c_str(), count);
    c.text(title, kMargin, y + 10, 30, palette::INK);
    y += kHeading;
    int col = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].atlas != atlas) continue;
      const double x = kMargin + col * kCell;
      checker(c, x + 4, y + 4, kCell - 8, kCell - 8);
      // Indexed by recipe, so `images` must be as long as the registry's frame list.
      const engine::Image& img = images[i];
      if (!img.empty()) {
        // Shrinks to fit 188 pixels but never enlarges: a 376 x 100 frame gets 188 / 376 = 0.5.
        const double scale = std::min(1.0, std::min((kCell - 12.0) / img.width, (kCell - 12.0) / img.height));
        c.drawImage(img, x + (kCell - img.width * scale) / 2, y + (kCell - img.height * scale) / 2, scale);
      }
      char caption[160];
      std::snprintf(caption, sizeof caption, "%s %dx%d", frames[i].name.c_str(), img.width, img.height);
      c.text(caption, x + kCell / 2.0, y + kCell + 2, 13, img.empty() ? palette::RED : palette::INK, Align::Center,
             0, false);
      if (++col == kColumns) {
        col = 0;
        y += kCell + kLabel;
      }
    }
    // A full last row has already moved y in the loop; only a part-filled one still has to.
    if (col != 0) y += kCell + kLabel;
  }
  return c.toImage();
}

}  // namespace bake

// The mock main screen, the two window sizes that show a portrait, and the plain pictures, for
// review.
#include "tools/bake/core/ScreenSheet.h"

#include "tools/bake/Canvas.h"
#include "tools/bake/core/Parallel.h"

#include <map>
#include <string>

namespace bake {

namespace {

class Pieces {
 public:
  Pieces(const Registry& r, const std::vector<engine::Image>& frames, const std::vector<engine::Image>& files) {
    for (std::size_t i = 0; i < r.frames().size(); ++i) byName_[r.frames()[i].name] = &frames[i];
    for (std::size_t i = 0; i < r.files().size(); ++i) byName_[r.files()[i].path] = &files[i];
  }
  const engine::Image* get(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() || it->second->empty() ? nullptr : it->second;
  }

 private:
  std::map<std::string, const engine::Image*> byName_;
};

// Places a piece on the mock screen by an anchor given in design points (origin bottom-left,
// y up), the way the screens position their nodes.
void place(Canvas& c, const Pieces& p, const std::string& name, double ox, double oy, double x, double y, double ax,
           double ay, double scale = 1.0) {
  const engine::Image* img = p.get(name);
  if (!img) return;
  const double left = x - ax * img->width * scale;
  const double top = 1136 - (y + (1 - ay) * img->height * scale);
  c.drawImage(*img, ox + left, oy + top, scale);
}

// Draws a nine-slice picture stretched to w x h at (x, y) (canvas pixels, y down): corners as
// they are, edges stretched along their length, the centre both ways.
void nineSlice(Canvas& c, const engine::Image& img, double x, double y, double w, double h, double inset) {
  const double sx[4] = {0, inset, img.width - inset, static_cast<double>(img.width)};
  const double sy[4] = {0, inset, img.height - inset, static_cast<double>(img.height)};
  const double dx[4] = {x, x + inset, x + w - inset, x + w};
  const double dy[4] = {y, y + inset, y + h - inset, y + h};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      cairo_save(c.cr());
      cairo_rectangle(c.cr(), dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
      cairo_clip(c.cr());
      cairo_translate(c.cr(), dx[col], dy[row]);
      cairo_scale(c.cr(), (dx[col + 1] - dx[col]) / (sx[col + 1] - sx[col]),
                  (dy[row + 1] - dy[row]) / (sy[row + 1] - sy[row]));
      c.drawImage(img, -sx[col], -sy[row]);
      cairo_restore(c.cr());
    }
}

// A window on the dimmed screen: its frame centred at (cx, cy) (canvas pixels), the portrait's
// bottom centre 10 points left of and 150 points above the frame's centre, the close button 20
// points inside the top-right corner.
void mockWindow(Canvas& c, const Pieces& p, double cx, double cy, double w, double h, const std::string& portrait,
                const std::string& caption) {
  const engine::Image* frame = p.get("window_waku.png");
  if (frame) nineSlice(c, *frame, cx - w / 2, cy - h / 2, w, h, 60);
  if (const engine::Image* pic = p.get(portrait)) c.drawImage(*pic, cx - 10 - pic->width / 2.0, cy - 150 - pic->height);
  if (const engine::Image* close = p.get("batsu.png"))
    c.drawImage(*close, cx + w / 2 - 20 - close->width / 2.0, cy - h / 2 + 20 - close->height / 2.0);
  c.text(caption, cx, cy - 130, 22, palette::INK, Align::Center, 0, false);
}

}  // namespace

std::vector<engine::Image> drawFiles(const Registry& registry, unsigned threads, std::vector<std::string>& errors) {
  std::vector<engine::Image> images(registry.files().size());
  std::mutex mutex;
  parallelFor(images.size(), threads, [&](std::size_t i) {
    try {
      images[i] = registry.files()[i].draw();
    } catch (const std::exception& e) {
      std::lock_guard<std::mutex> lock(mutex);
      errors.push_back(registry.files()[i].path + ": " + e.what());
    }
  });
  return images;
}

engine::Image screenSheet(const Registry& registry, const std::vector<engine::Image>& frames,
                          const std::vector<engine::Image>& files) {
  const Pieces p(registry, frames, files);
  const int files_ = static_cast<int>(files.size());
  const int cols = 4, cellW = 340, cellH = 600;
  const int rows = (files_ + cols - 1) / cols;
  Canvas c(660 + cols * cellW + 20, std::max(20 + 1156 + 1620 + 20, 20 + rows * cellH));
  c.fill(palette::WHITE);
  const double ox = 10, oy = 20;
  cairo_rectangle(c.cr(), ox, oy, 640, 1136);
  c.setColor(palette::INK);
  cairo_fill(c.cr());

  // the main screen, bottom to top in drawing order
  place(c, p, "main_bg/top_bg.png", ox, oy, 320, 1136, 0.5, 1);
  place(c, p, "office02.png", ox, oy, 320, 1036, 0.5, 0.5);
  for (int n = 1; n <= 2; ++n) {
    place(c, p, "main_s_chara0" + std::to_string(n - 1) + "_00.png", ox, oy, 200 + n * 160, 800, 0.5, 0.5);
  }
  place(c, p, "top_bg_kage01.png", ox, oy, 320, 536, 0.5, 1);
  // the debtor list shows through its scroll view, between the office and the footer
  cairo_save(c.cr());
  cairo_rectangle(c.cr(), ox, oy + 1136 - 536, 640, 536 - 233);
  cairo_clip(c.cr());
  for (int n = 1; n <= 3; ++n) {
    char buf[64];
    const double top = 536 - (n - 1) * 213.0;
    std::snprintf(buf, sizeof buf, "area_bg%02d.png", n);
    place(c, p, buf, ox, oy, 320, top, 0.5, 1);
    if (n < 3) {
      std::snprintf(buf, sizeof buf, "area_m_%02d_%02d.png", n, n);
      place(c, p, buf, ox, oy, 0, top, 0, 1);
      std::snprintf(buf, sizeof buf, "area_s_chara%02d_00.png", n);
      place(c, p, buf, ox, oy, 420, top - 10, 0.5, 1);
    } else {
      std::snprintf(buf, sizeof buf, "area_m_%02d_secret.png", n);
      place(c, p, buf, ox, oy, 0, top, 0, 1);
    }
    place(c, p, "area_bg_kage.png", ox, oy, 320, top, 0.5, 1);
    if (n == 3) place(c, p, "area_bg_secret.png", ox, oy, 320, top, 0.5, 1);
    place(c, p, "plus.png", ox, oy, 640 - 45 - 10, top - 106.5, 0.5, 0.5);
  }
  cairo_restore(c.cr());
  place(c, p, "top_bg_kage.png", ox, oy, 320, 586, 0.5, 1);
  place(c, p, "top_config_btn.png", ox, oy, 610, 606, 1, 0);
  place(c, p, "collect_btn.png", ox, oy, 320, 428, 0.5, 0.5);
  place(c, p, "top_f_header.png", ox, oy, 320, 1136, 0.5, 1);
  place(c, p, "top_right.png", ox, oy, 640, 986, 1, 0.5);
  place(c, p, "menu_bg.png", ox, oy, 320, 100, 0.5, 0);
  for (int i = 0; i < 3; ++i) place(c, p, "menu" + std::to_string(i) + "_b.png", ox, oy, 10 + i * 210, 115, 0, 0);
  place(c, p, "top_left_02.png", ox, oy, 0, 568 + 225, 0, 0.5);
  place(c, p, "top_f_footer.png", ox, oy, 320, 768, 0.5, 1);

  // the loan window and the shop's office-level window, the two that show a portrait
  cairo_rectangle(c.cr(), ox, oy + 1156, 640, 1620);
  c.setColor(palette::INK, 0.75);
  cairo_fill(c.cr());
  mockWindow(c, p, ox + 320, oy + 1156 + 40 + 340, 530, 680, "m_03_4.png", "530 x 680");
  mockWindow(c, p, ox + 320, oy + 1156 + 40 + 680 + 60 + 300, 530, 600, "m_05_1_secret.png", "530 x 600");

  // every plain picture at half size
  for (int i = 0; i < files_; ++i) {
    const double x = 660 + (i % cols) * cellW, y = 20 + (i / cols) * cellH;
    const engine::Image& img = files[i];
    if (img.empty()) continue;
    const double s = std::min(1.0, std::min((cellW - 20.0) / img.width, (cellH - 50.0) / img.height));
    for (int k = 0; k * 20 < img.height * s; ++k)
      for (int j = 0; j * 20 < img.width * s; ++j) {
        cairo_rectangle(c.cr(), x + j * 20, y + k * 20, std::min(20.0, img.width * s - j * 20),
                        std::min(20.0, img.height * s - k * 20));
        c.setColor((j + k) % 2 ? palette::GRAY : Rgb{0.85, 0.85, 0.87});
        cairo_fill(c.cr());
      }
    c.drawImage(img, x, y, s);
    c.text(registry.files()[i].path, x, y + img.height * s + 4, 16, palette::INK, Align::Left, 0, false);
  }
  return c.toImage();
}

}  // namespace bake

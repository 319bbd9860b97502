// Full-screen backgrounds, the splash, the opening text, the share picture and the invisible
// hit areas of the list and medal buttons.
#include "tools/bake/ui/Buildings.h"
#include "tools/bake/ui/Draw.h"
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"

#include <cmath>
#include <string>
#include <vector>

namespace bake::ui {

namespace {

using namespace palette;

void verticalGradient(Canvas& c, Rgb top, Rgb bottom) {
  cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
  gradientFill(c, 0, top, c.height(), bottom);
  cairo_new_path(c.cr());
}

// A scatter of coins at fixed pseudo-random places, so every bake is the same.
void coinShower(Canvas& c, int count, double minR, double maxR, double top, double bottom) {
  for (int i = 0; i < count; ++i) {
    const double fx = std::fmod(i * 0.618034 + 0.13, 1.0), fy = std::fmod(i * 0.414214 + 0.29, 1.0);
    const double r = minR + (maxR - minR) * std::fmod(i * 0.7548, 1.0);
    coin(c, 20 + fx * (c.width() - 40), top + fy * (bottom - top), r);
  }
}

void title(Canvas& c, double cy, double size) {
  double tw = 0, th = 0;
  c.measureText("钱庄风云", size, tw, th);
  c.outlinedText("钱庄风云", c.width() / 2.0, cy - th / 2, size, RED, INK, size * 0.12, Align::Center);
  c.outlinedText("LOAN OFFICE", c.width() / 2.0, cy + th / 2 - 4, size * 0.32, GOLD, INK, 3, Align::Center);
}

// The loading screen's dusk and falling coins; its background has the title on them.
void loadingScene(Canvas& c) {
  verticalGradient(c, NIGHT, {0.40, 0.28, 0.45});
  coinShower(c, 26, 10, 26, 40, 1100);
}

void loadingBackground(Canvas& c) {
  loadingScene(c);
  c.roundedRect(60, 220, 520, 250, 40);
  fillInk(c, PAPER, 6);
  title(c, 330, 104);
}

void splashPaper(Canvas& c) { verticalGradient(c, PAPER, CREAM); }

void splash(Canvas& c) {
  cairo_t* cr = c.cr();
  splashPaper(c);
  // a red seal with the studio's mark
  c.circle(320, 470, 120);
  fillInk(c, RED, 6);
  c.circle(320, 470, 100);
  c.setColor(PAPER);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  double tw = 0, th = 0;
  c.measureText("钱", 120, tw, th);
  c.text("钱", 320, 470 - th / 2, 120, PAPER, Align::Center);
  c.outlinedText("钱庄工作室", 320, 620, 48, INK, PAPER, 2, Align::Center);
  c.text("LOAN OFFICE STUDIO", 320, 690, 26, GRAY_DARK, Align::Center);
}

// The opening: the office at night, dim so the story text reads well over it.
void openingBackground(Canvas& c) {
  cairo_t* cr = c.cr();
  verticalGradient(c, {0.10, 0.10, 0.20}, {0.22, 0.18, 0.26});
  // a window with the moon
  c.roundedRect(120, 120, 400, 300, 10);
  fillInk(c, {0.16, 0.20, 0.38}, 8);
  c.circle(420, 200, 46);
  c.setColor({1.0, 0.95, 0.75});
  cairo_fill(cr);
  cairo_move_to(cr, 320, 120);
  cairo_line_to(cr, 320, 420);
  cairo_move_to(cr, 120, 270);
  cairo_line_to(cr, 520, 270);
  strokeInk(c, 8);
  // a desk with the telephone under a lamp
  cairo_move_to(cr, 180, 760);
  cairo_line_to(cr, 460, 760);
  cairo_line_to(cr, 560, 1136);
  cairo_line_to(cr, 80, 1136);
  cairo_close_path(cr);
  c.setColor(GOLD, 0.12);
  cairo_fill(cr);
  c.roundedRect(100, 860, 440, 60, 8);
  fillInk(c, darken(WOOD, 0.35), 5);
  c.roundedRect(130, 920, 30, 216, 4);
  fillInk(c, darken(WOOD, 0.5), 4);
  c.roundedRect(480, 920, 30, 216, 4);
  fillInk(c, darken(WOOD, 0.5), 4);
  coinShower(c, 6, 8, 14, 820, 850);
}

// The debtor's door, filling the screen; the event's panels lie over its middle. The notice
// taped on it is left off the doors that go on beside it.
void doorBackground(Canvas& c, bool notice) {
  cairo_t* cr = c.cr();
  verticalGradient(c, {0.80, 0.76, 0.68}, {0.62, 0.58, 0.52});
  for (double y = 40; y < 1136; y += 80) {  // concrete wall panels
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 640, y);
  }
  c.setColor(INK, 0.08);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  c.roundedRect(80, 70, 480, 1000, 16);
  fillInk(c, darken(WOOD, 0.1), 10);
  for (int row = 0; row < 3; ++row) {
    c.roundedRect(130, 120 + row * 310, 380, 260, 12);
    gradientFill(c, 120 + row * 310, lighten(WOOD, 0.12), 380 + row * 310, darken(WOOD, 0.2));
    strokeInk(c, 5);
  }
  // name plate, knob and a notice taped on
  c.roundedRect(250, 90, 140, 26, 4);
  fillInk(c, PAPER, 3);
  c.circle(500, 640, 22);
  fillInk(c, GOLD, 5);
  if (notice) {
    cairo_save(cr);
    cairo_translate(cr, 180, 980);
    cairo_rotate(cr, -0.12);
    c.roundedRect(0, 0, 170, 80, 4);
    fillInk(c, WHITE, 3);
    c.text("还钱!!", 85, 14, 40, RED, Align::Center);
    cairo_restore(cr);
  }
  // floor
  cairo_rectangle(cr, 0, 1070, 640, 66);
  fillInk(c, GRAY_DARK, 4);
}

void shopBackground(Canvas& c) {
  cairo_t* cr = c.cr();
  verticalGradient(c, {0.99, 0.94, 0.84}, {0.96, 0.86, 0.72});
  for (double x = -1136; x < 640; x += 64) {  // diagonal wallpaper stripes
    cairo_move_to(cr, x, 1136);
    cairo_line_to(cr, x + 1136, 0);
    cairo_line_to(cr, x + 1136 + 28, 0);
    cairo_line_to(cr, x + 28, 1136);
    cairo_close_path(cr);
  }
  c.setColor(GOLD, 0.10);
  cairo_fill(cr);
  for (int i = 0; i < 40; ++i) {
    const double x = 32 + (i % 5) * 128 + ((i / 5) % 2) * 64, y = 60 + (i / 5) * 140;
    c.circle(x, y, 10);
    c.setColor(GOLD_DARK, 0.15);
    cairo_fill(cr);
  }
}

// The story veil: translucent dark over the screen, with a floor where the speakers stand.
void talkBackground(Canvas& c) {
  cairo_t* cr = c.cr();
  c.fill(INK, 0.62);
  cairo_rectangle(cr, 0, 820, 640, 316);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 820, 0, 1136);
  cairo_pattern_add_color_stop_rgba(g, 0, WOOD.r, WOOD.g, WOOD.b, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.25, WOOD.r, WOOD.g, WOOD.b, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, WOOD.r * 0.6, WOOD.g * 0.6, WOOD.b * 0.6, 0.95);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (double y = 900; y < 1136; y += 40) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 640, y);
  }
  c.setColor(INK, 0.25);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// The opening story, white on transparent; it scrolls up over the night office.
void openingText(Canvas& c) {
  static const std::vector<std::string> lines = {
      "欢迎来到「钱庄风云」。", "", "这是一家开在街角的", "小小金融店。", "", "利息高得吓人，", "老板更是凶得吓人。", "",
      "而你，", "是今天刚来上班的新人。", "", "把钱借给走投无路的债务者，", "打电话，催还款，",
      "必要的时候连门都要撬开。", "", "总有一天，", "这家小店会变成", "市中心的黑金帝国……", "", "好了，新人。",
      "电话响了。", "快去收钱！"};
  double y = 160;
  for (const std::string& line : lines) {
    if (line.empty()) {
      y += 36;
      continue;
    }
    c.outlinedText(line, c.width() / 2.0, y, 36, WHITE, INK, 4, Align::Center);
    y += 62;
  }
}

void sharePicture(Canvas& c) {
  verticalGradient(c, GOLD, GOLD_DARK);
  coinShower(c, 14, 12, 30, 10, 320);
  c.roundedRect(40, 60, 560, 200, 30);
  fillInk(c, PAPER, 6);
  title(c, 140, 92);
  c.outlinedText("即日融资！绝对OK！", 320, 272, 30, WHITE, INK, 3.5, Align::Center);
}

}  // namespace

void registerScreens(Registry& r) {
  r.file("main_bg/l_bg.jpg", sized(640, 1136, loadingBackground));
  addMargin(r, "main_bg/l_bg.jpg", sized(640, 1136, loadingScene));
  r.file("main_bg/op_bg.jpg", sized(640, 1136, openingBackground));
  addMargin(r, "main_bg/op_bg.jpg", sized(640, 1136, openingBackground));
  r.file("main_bg/door.jpg", sized(640, 1136, [](Canvas& c) { doorBackground(c, true); }));
  addMargin(r, "main_bg/door.jpg", sized(640, 1136, [](Canvas& c) { doorBackground(c, false); }));
  r.file("main_bg/shop_bg.jpg", sized(640, 1136, shopBackground));
  addMargin(r, "main_bg/shop_bg.jpg", sized(640, 1136, shopBackground));
  r.file("main_bg/talk_f_bg.png", sized(640, 1136, talkBackground));
  addMargin(r, "main_bg/talk_f_bg.png", sized(640, 1136, talkBackground));
  r.file("splash.png", sized(640, 1136, splash));
  addMargin(r, "splash.png", sized(640, 1136, splashPaper));
  r.file("op_txt.png", sized(600, 1700, openingText));
  r.file("sns.jpg", sized(640, 336, sharePicture));
  // invisible hit areas: the list buttons of the shop and the medal buttons of the records
  r.file("button.png", sized(150, 150, [](Canvas&) {}));
  r.file("medal_button.png", sized(108, 108, [](Canvas&) {}));
}

}  // namespace bake::ui

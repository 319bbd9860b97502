// The player offices, the debtor strips and their places, the shop office pictures, the office
// background and its shadows.
#include "tools/bake/ui/Buildings.h"
#include "tools/bake/ui/Draw.h"
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace bake::ui {

namespace {

using namespace palette;

std::string num(const char* format, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, a, b);
  return buf;
}

// A picture drawn for a 600 x 520 box, fitted into a smaller box with a margin.
void fitted(Canvas& c, double margin, const std::function<void(Canvas&)>& paint) {
  cairo_t* cr = c.cr();
  const double s = std::min((c.width() - 2 * margin) / 600.0, (c.height() - 2 * margin) / 520.0);
  cairo_save(cr);
  cairo_translate(cr, (c.width() - 600 * s) / 2, c.height() - margin - 520 * s);
  cairo_scale(cr, s, s);
  paint(c);
  cairo_restore(cr);
}

// Shop list tile: a paper card with the office standing in it.
void officeTile(Canvas& c, int level, bool locked) {
  cairo_t* cr = c.cr();
  c.panel(6, 6, c.width() - 12, c.height() - 14, 18, locked ? GRAY : CREAM, 4);
  c.roundedRect(12, 12, c.width() - 24, c.height() - 26, 13);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  gradientFill(c, 12, locked ? GRAY_DARK : Rgb{0.62, 0.82, 0.95}, c.height() - 14, locked ? GRAY : PAPER);
  cairo_new_path(cr);
  fitted(c, 14, [&](Canvas& cc) { locked ? playerOfficeLocked(cc) : playerOffice(cc, level); });
  cairo_restore(cr);
  if (!locked) {
    char lv[16];
    std::snprintf(lv, sizeof lv, "Lv%d", level + 1);
    c.outlinedText(lv, 18, 14, 26, GOLD, INK, 3);
  }
}

// The debtor strip: a wall above, pavement below. Two styles alternate down the list.
void strip(Canvas& c, int style) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height(), kerb = 138;
  const Rgb wall = style == 0 ? Rgb{0.96, 0.86, 0.70} : Rgb{0.78, 0.88, 0.84};
  cairo_rectangle(cr, 0, 0, W, kerb);
  gradientFill(c, 0, lighten(wall, 0.2), kerb, wall);
  cairo_new_path(cr);
  // wall pattern: bricks for the warm style, tall panels for the cool one
  if (style == 0) {
    for (int row = 0; row * 22 < kerb - 20; ++row) {
      const double y = 10 + row * 22;
      cairo_move_to(cr, 0, y);
      cairo_line_to(cr, W, y);
      for (double x = (row % 2) * 30; x < W; x += 60) {
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 22);
      }
    }
  } else {
    for (double x = 0; x < W; x += 48) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x, kerb);
    }
  }
  c.setColor(darken(wall, 0.25), 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // a rail along the wall
  cairo_rectangle(cr, 0, kerb - 18, W, 8);
  c.setColor(darken(wall, 0.3));
  cairo_fill(cr);
  // pavement
  cairo_rectangle(cr, 0, kerb, W, H - kerb);
  gradientFill(c, kerb, {0.80, 0.78, 0.74}, H, {0.66, 0.64, 0.62});
  cairo_new_path(cr);
  for (double x = -40; x < W + 40; x += 64) {
    cairo_move_to(cr, x + 20, kerb);
    cairo_line_to(cr, x, H);
  }
  cairo_move_to(cr, 0, kerb + 30);
  cairo_line_to(cr, W, kerb + 30);
  c.setColor(INK, 0.18);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, kerb);
  cairo_line_to(cr, W, kerb);
  strokeInk(c, 3);
  cairo_rectangle(cr, 0, H - 4, W, 4);
  c.setColor(INK);
  cairo_fill(cr);
}

// Depth shading laid over every strip: darker at its top and bottom edges.
void stripShade(Canvas& c) {
  const double H = c.height();
  inkShade(c, 0, 0.40, 26, 0.0);
  inkShade(c, H - 30, 0.0, H, 0.28);
}

// The veil of a locked strip: dark, with a padlock and a hint toward the plus button.
void stripVeil(Canvas& c) {
  cairo_t* cr = c.cr();
  c.fill(NIGHT, 0.72);
  const double cx = 330, cy = 96;
  cairo_arc(cr, cx, cy - 16, 22, M_PI, 2 * M_PI);
  cairo_set_line_width(cr, 12);
  c.setColor(INK);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 6);
  c.setColor(GRAY);
  cairo_stroke(cr);
  c.roundedRect(cx - 32, cy - 18, 64, 50, 8);
  fillInk(c, GOLD, 4);
  c.circle(cx, cy + 2, 6);
  c.setColor(INK);
  cairo_fill(cr);
  c.outlinedText("未融资", cx, 150, 28, WHITE, INK, 3, Align::Center);
}

// The pavement behind the debtor list, seen in the 20 rows between the list and the footer bar
// (its bottom rows) and where the list bounces past its ends. As tall as the list and its gap
// can be: 1136 less the office background and the footer bar, plus the 20 rows the list overlaps
// the background by.
void listFloor(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  c.fill({0.60, 0.58, 0.56});
  for (double x = 24; x < W; x += 64) {
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, H);
  }
  c.setColor(INK, 0.16);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  inkShade(c, H - 20, 0.30, H - 8, 0.0);  // under the list's lower edge
}

// Shadows under the office background, over the top of the debtor list.
void shadowBand(Canvas& c, bool darkAtTop) { inkShade(c, 0, darkAtTop ? 0.45 : 0.0, c.height(), darkAtTop ? 0.0 : 0.40); }

// The street in front of the player's office: dusk sky and skyline behind the office (rows
// 0-360), the plaza where the debtors walk to the counter below.
void officeStreet(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height(), ground = 360;
  cairo_rectangle(cr, 0, 0, W, ground);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, ground);
  cairo_pattern_add_color_stop_rgb(sky, 0, NIGHT.r, NIGHT.g, NIGHT.b);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.55, 0.42, 0.62);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.98, 0.70, 0.45);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
  // two rows of skyline, the far one paler
  for (int layer = 0; layer < 2; ++layer) {
    const Rgb tone = layer == 0 ? Rgb{0.45, 0.38, 0.55} : Rgb{0.28, 0.24, 0.38};
    double x = layer * -30;
    int i = 0;
    while (x < W) {
      const double w = 50 + std::fmod(i * 37.0 + layer * 11, 60.0);
      const double h = (layer == 0 ? 120 : 70) + std::fmod(i * 53.0 + layer * 29, layer == 0 ? 140.0 : 100.0);
      cairo_rectangle(cr, x, ground - h, w, h);
      c.setColor(tone);
      cairo_fill(cr);
      for (double wy = ground - h + 10; wy < ground - 14; wy += 18)
        for (double wx = x + 8; wx < x + w - 10; wx += 16)
          if (std::fmod(wx * 3.1 + wy * 1.7, 5.0) < 2.2) {
            cairo_rectangle(cr, wx, wy, 6, 8);
            c.setColor({1.0, 0.85, 0.45}, layer == 0 ? 0.45 : 0.8);
            cairo_fill(cr);
          }
      x += w + 6;
      ++i;
    }
  }
  // plaza
  cairo_rectangle(cr, 0, ground, W, H - ground);
  gradientFill(c, ground, {0.76, 0.70, 0.62}, H, {0.88, 0.82, 0.72});
  cairo_new_path(cr);
  for (double k = -8; k <= 8; ++k) {  // paving lines toward a vanishing point above the office
    cairo_move_to(cr, W / 2 + k * 30, ground);
    cairo_line_to(cr, W / 2 + k * 150, H);
  }
  for (double y = ground + 20, step = 22; y < H; step *= 1.18, y += step) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, W, y);
  }
  c.setColor(INK, 0.14);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, ground - 6, W, 10);
  fillInk(c, GRAY, 3);
  // lamp posts at both sides
  for (double x : {34.0, W - 34}) {
    cairo_move_to(cr, x, ground + 120);
    cairo_line_to(cr, x, ground - 110);
    strokeInk(c, 9);
    cairo_move_to(cr, x, ground + 120);
    cairo_line_to(cr, x, ground - 110);
    c.setColor(GRAY_DARK);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    c.circle(x, ground - 118, 14);
    fillInk(c, {1.0, 0.90, 0.55}, 3.5);
  }
}

}  // namespace

void registerPlaces(Registry& r) {
  for (int level = 0; level < 5; ++level) {
    r.frame(level < 3 ? "area0" : "area1", num("office%02d.png", level),
            sized(600, 520, [level](Canvas& c) { playerOffice(c, level); }));
    r.frame("parts4", num("sic%02d.png", level + 1), sized(180, 180, [level](Canvas& c) { officeTile(c, level, false); }));
    r.frame("parts4", num("sic%02d_secret.png", level + 1),
            sized(180, 180, [](Canvas& c) { officeTile(c, 0, true); }));
    r.frame("parts4", num("shop_office%02d.png", level),
            sized(300, 260, [level](Canvas& c) { fitted(c, 2, [level](Canvas& cc) { playerOffice(cc, level); }); }));
  }
  static const char* const kPlaceAtlas[] = {"area2", "area2", "area3", "area3", "area4",
                                            "area4", "area5", "area5", "area6", "area6"};
  for (int d = 0; d < 10; ++d) {
    r.frame("area8", num("area_bg%02d.png", d + 1), sized(640, 213, [d](Canvas& c) { strip(c, d % 2); }));
    for (int level = 0; level < 4; ++level)
      r.frame(kPlaceAtlas[d], num("area_m_%02d_%02d.png", d + 1, level),
              sized(250, 213, [d, level](Canvas& c) { debtorPlace(c, d, level); }));
    r.frame("area7", num("area_m_%02d_secret.png", d + 1), sized(250, 213, debtorPlaceLocked));
  }
  r.frame("area8", "area_bg_secret.png", sized(640, 213, stripVeil));
  r.frame("area8", "area_bg_kage.png", sized(640, 213, stripShade));
  r.frame("area8", "area_bg_floor.png", sized(640, 343, listFloor));
  addMargin(r, "area_bg_floor.png", sized(640, 343, listFloor));
  r.frame("area8", "top_bg_kage01.png", sized(640, 40, [](Canvas& c) { shadowBand(c, true); }));
  r.frame("area8", "top_bg_kage.png", sized(640, 80, [](Canvas& c) { shadowBand(c, false); }));
  r.file("main_bg/top_bg.png", sized(640, 620, officeStreet));
  addMargin(r, "main_bg/top_bg.png", sized(640, 620, officeStreet));
}

}  // namespace bake::ui

// Cut-in banners, medals, item icons, stamps, marks, the door event pieces and the telephone.
#include "tools/bake/ui/Draw.h"
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"

#include <cmath>
#include <string>

namespace bake::ui {

namespace {

using namespace palette;

// The pictures a banner can carry. The two doors share one case in picto(), which draws the same
// frame for both and then adds either the broken leaf or the knob and sweat drops.
enum class Picto { DoorOpen, DoorShut, Coins, Stolen, Medal };

// Offsets are fixed pixels around (cx, cy) and do not follow the canvas size, so a banner of
// another size would still get a picture of this size. Later shapes cover earlier ones, which
// makes the drawing order part of the design.
void picto(Canvas& c, Picto p, double cx, double cy) {
  cairo_t* cr = c.cr();
  switch (p) {
    case Picto::DoorOpen:
    case Picto::DoorShut: {
      c.roundedRect(cx - 38, cy - 56, 76, 112, 5);
      fillInk(c, WOOD, 4);
      if (p == Picto::DoorOpen) {  // kicked in, hanging crooked
        cairo_save(cr);
        // The origin moves to the leaf's upper left corner first, so the rotation of 0.35 rad,
        // about 20 degrees, swings the leaf around that corner. The restore puts the burst back
        // into unrotated coordinates.
        cairo_translate(cr, cx - 34, cy - 52);
        cairo_rotate(cr, 0.35);
        c.roundedRect(0, 0, 60, 104, 4);
        fillInk(c, lighten(WOOD, 0.25), 4);
        cairo_restore(cr);
        burstPath(c, cx + 30, cy - 40, 26, 12, 8, 0.2);
        fillInk(c, GOLD, 3);
      } else {
        c.circle(cx + 22, cy, 5);
        fillInk(c, GOLD, 2);
        for (int i = 0; i < 3; ++i) {  // sweat drops
          cairo_move_to(cr, cx + 46 + i * 8, cy - 50 + i * 14);
          // The curve starts and ends at the same point with its control points 10 pixels lower,
          // which gives a pointed top and a round belly. Each further drop sits 8 pixels to the
          // right and 14 down.
          cairo_curve_to(cr, cx + 52 + i * 8, cy - 40 + i * 14, cx + 40 + i * 8, cy - 40 + i * 14,
                         cx + 46 + i * 8, cy - 50 + i * 14);
          fillInk(c, {0.6, 0.8, 1.0}, 2);
        }
      }
      break;
    }
    case Picto::Coins:
      for (int i = 0; i < 4; ++i) {
        // Built from the bottom up: the coins are 16 high but only 14 apart, so each one overlaps
        // the coin below by 2 pixels and the pile shows no gaps.
        c.roundedRect(cx - 34, cy + 30 - i * 14, 68, 16, 8);
        fillInk(c, GOLD, 3);
      }
      coin(c, cx + 26, cy - 30, 22);
      break;
    case Picto::Stolen: {  // a bill flying away on little wings
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_rotate(cr, -0.25);
      c.roundedRect(-42, -24, 84, 48, 4);
      fillInk(c, {0.70, 0.88, 0.66}, 3.5);
      c.circle(0, 0, 13);
      fillInk(c, GREEN, 2.5);
      // The step of 2 visits -1 and 1, and multiplying the x values by it mirrors one wing into
      // the other. Both stand on the bill's top edge at y = -24.
      for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 30, -24);
        cairo_curve_to(cr, side * 50, -60, side * 80, -50, side * 70, -24);
        cairo_close_path(cr);
        fillInk(c, WHITE, 3);
      }
      cairo_restore(cr);
      break;
    }
    case Picto::Medal:
      cairo_move_to(cr, cx - 22, cy - 60);
      cairo_line_to(cr, cx - 4, cy - 10);
      cairo_line_to(cr, cx + 4, cy - 10);
      cairo_line_to(cr, cx + 22, cy - 60);
      cairo_close_path(cr);
      fillInk(c, RED, 3);
      // Drawn after the ribbon to hide its end: the disc's top is at cy - 20, while the ribbon
      // reaches down to cy - 10.
      c.circle(cx, cy + 14, 34);
      fillInk(c, GOLD, 4);
      starPath(c, cx, cy + 14, 20, 9);
      fillInk(c, lighten(GOLD, 0.5), 2.5);
      break;
  }
}

// A cut-in banner: a slanted ribbon with a jagged burst behind the picture, the headline, and a
// dark band at the bottom for the caption the game writes over it.
void banner(Canvas& c, Rgb face, const std::string& headline, Picto p) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  cairo_move_to(cr, 30, 20);
  cairo_line_to(cr, W - 6, 8);
  cairo_line_to(cr, W - 30, H - 12);
  cairo_line_to(cr, 6, H - 4);
  cairo_close_path(cr);
  // Filling consumes cairo's current path, so the ribbon outline is copied once and appended again
  // for the shadow, the face and the final outline. The copy belongs to this function and is
  // destroyed after its last use.
  cairo_path_t* shape = cairo_copy_path(cr);
  // Three faint copies, shifted down by 6, 4 and 2 pixels, add up to a soft shadow. Where all
  // three overlap, the darkness is 1 - 0.9^3, about 27 %. The translation works because the copied
  // path is read in the coordinates current at the append.
  for (int i = 3; i >= 1; --i) {
    cairo_save(cr);
    cairo_translate(cr, i * 0.5, i * 2.0);
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    c.setColor(INK, 0.10);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  gradientFill(c, 0, lighten(face, 0.25), H, darken(face, 0.15));
  // The clip keeps the speed lines and the caption band inside the slanted ribbon. It is lifted by
  // the restore before the outline is stroked; otherwise the outer half of that stroke would be
  // cut away.
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // speed lines and the caption band
  for (int i = 0; i < 9; ++i) {
    // Each line leans 40 pixels to the left on its way down, and neighbours are 52 apart. The nine
    // lines are collected in one path and stroked together, so they share one colour and width.
    cairo_move_to(cr, 140 + i * 52, 0);
    cairo_line_to(cr, 100 + i * 52, H);
  }
  c.setColor(WHITE, 0.12);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, H - 54, W, 54);
  c.setColor(INK, 0.55);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  strokeInk(c, 5);
  cairo_path_destroy(shape);
  burstPath(c, 92, H / 2 - 18, 78, 52, 14, 0.12);
  fillInk(c, lighten(face, 0.55), 3.5);
  picto(c, p, 92, H / 2 - 18);
  double size = 64, tw = 0, th = 0;
  c.measureText(headline, size, tw, th);
  // A headline too wide for the room beside the picture is shrunk in proportion. On a 560 pixel
  // banner the limit is 350, so a text 420 wide at size 64 drops to about 53. It is measured again
  // because the position below needs the final width and height.
  if (tw > W - 210) {
    size *= (W - 210) / tw;
    c.measureText(headline, size, tw, th);
  }
  // Centres the headline between x = 180, clear of the picture, and 20 pixels from the right edge.
  // Vertically it uses the area above the 54 pixel caption band, nudged down by 6.
  c.outlinedText(headline, 180 + (W - 200 - tw) / 2, (H - 54 - th) / 2 + 6, size, WHITE, INK, 6);
}

// Medal rims: gold, silver, bronze, and the unknown medal.
void medal(Canvas& c, int kind) {
  cairo_t* cr = c.cr();
  const double s = c.width(), cx = s / 2, cy = s / 2, r = s / 2 - 6;
  const Rgb metals[] = {GOLD, {0.80, 0.82, 0.86}, {0.80, 0.52, 0.30}, GRAY};
  // The kind is used as an index without a check, so it must be 0 to 3. The order has to match the
  // rim names in registerBanners(), where 3 is the secret medal.
  const Rgb metal = metals[kind];
  c.circle(cx + 1, cy + 3, r);
  c.setColor(INK, 0.25);
  cairo_fill(cr);
  // scalloped rim
  cairo_new_sub_path(cr);
  // 48 points, 7.5 degrees apart, alternate between the full radius and 93 % of it, which makes 24
  // teeth. The new sub-path leaves no current point, so the first line_to starts the outline
  // instead of joining it to something earlier.
  for (int i = 0; i < 48; ++i) {
    const double a = i * M_PI / 24;
    const double rr = r * (i % 2 ? 0.93 : 1.0);
    cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
  fillInk(c, darken(metal, 0.18), 3.5);
  c.circle(cx, cy, r * 0.78);
  gradientFill(c, cy - r, lighten(metal, 0.45), cy + r, metal);
  strokeInk(c, 3);
  // The unknown medal gets a question mark in place of the star and the shine, on the same rim and
  // disc.
  if (kind == 3) {
    double tw = 0, th = 0;
    c.measureText("?", r * 1.1, tw, th);
    c.outlinedText("?", cx, cy - th / 2, r * 1.1, WHITE, INK, 4, Align::Center);
    return;
  }
  starPath(c, cx, cy, r * 0.55, r * 0.24);
  fillInk(c, lighten(metal, 0.6), 3);
  // shine
  cairo_arc(cr, cx, cy, r * 0.66, M_PI * 1.1, M_PI * 1.45);
  c.setColor(WHITE, 0.8);
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
}

enum class Item { Fever5, Fever3, Shield100, Shield50 };

// Item icons on a rounded tile; the list version keeps its lower band free for the name label.
void itemIcon(Canvas& c, Item item, bool window) {
  cairo_t* cr = c.cr();
  const double s = c.width();
  const bool fever = item == Item::Fever5 || item == Item::Fever3;
  const Rgb face = fever ? (item == Item::Fever5 ? RED : Rgb{0.95, 0.55, 0.20}) : (item == Item::Shield100 ? BLUE : GREEN);
  c.panel(5, 5, s - 10, s - 12, s * 0.2, lighten(face, 0.55), 4);
  // The drawing below is laid out for a 160 pixel tile around the origin, and k fits it to the
  // real one: 1 for the window version, 0.875 for the 140 pixel list version. Positions inside the
  // save and restore pair are in these units, not pixels.
  const double cx = s / 2, cy = window ? s * 0.47 : s * 0.40, k = s / 160.0;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  if (fever) {  // a flame with stars
    cairo_move_to(cr, 0, -52);
    cairo_curve_to(cr, 30, -20, 46, 8, 34, 30);
    cairo_curve_to(cr, 24, 48, -24, 48, -34, 30);
    cairo_curve_to(cr, -46, 8, -20, -10, 0, -52);
    cairo_close_path(cr);
    fillInk(c, face, 4);
    cairo_move_to(cr, 0, -14);
    cairo_curve_to(cr, 16, 4, 22, 18, 14, 30);
    cairo_curve_to(cr, 6, 40, -6, 40, -14, 30);
    cairo_curve_to(cr, -22, 18, -12, 4, 0, -14);
    cairo_close_path(cr);
    fillInk(c, GOLD, 3);
    const int stars = item == Item::Fever5 ? 5 : 3;
    for (int i = 0; i < stars; ++i) {
      // Spreads the stars over an arch from 1.15 to 1.85 pi, above the flame: three stars stand at
      // 1.15, 1.5 and 1.85 pi. The division needs at least two stars.
      const double a = M_PI * (1.15 + 0.7 * i / (stars - 1));
      starPath(c, 58 * std::cos(a), 10 + 58 * std::sin(a), 11, 5);
      fillInk(c, GOLD, 2.5);
    }
    c.outlinedText(item == Item::Fever5 ? "×5" : "×3", 28, 10, 34, WHITE, INK, 4);
  } else {  // a guard's shield badge, whole or cut in half
    cairo_move_to(cr, 0, -50);
    cairo_line_to(cr, 42, -36);
    cairo_curve_to(cr, 42, 10, 24, 38, 0, 52);
    cairo_curve_to(cr, -24, 38, -42, 10, -42, -36);
    cairo_close_path(cr);
    fillInk(c, face, 4);
    if (item == Item::Shield50) {
      cairo_move_to(cr, 0, -50);
      cairo_curve_to(cr, -24, 38, -42, 10, -42, -36);
      cairo_close_path(cr);
      cairo_move_to(cr, 0, -50);
      cairo_line_to(cr, -42, -36);
      cairo_curve_to(cr, -42, 10, -24, 38, 0, 52);
      cairo_close_path(cr);
      c.setColor(WHITE, 0.45);
      cairo_fill(cr);
      cairo_move_to(cr, 0, -50);
      cairo_line_to(cr, 0, 52);
      strokeInk(c, 3);
    }
    // Comes after the half shield's extra drawing, so the star lies whole on top of the dividing
    // line.
    starPath(c, 0, -2, 20, 9);
    fillInk(c, GOLD, 3);
    const char* pct = item == Item::Shield100 ? "100%" : "50%";
    double tw = 0, th = 0;
    c.measureText(pct, 26, tw, th);
    c.outlinedText(pct, 0, 28, 26, WHITE, INK, 3.5, Align::Center);
  }
  cairo_restore(cr);
}

// The "完成" seal (bought, built, held): a red double ring, slightly rough, stamped at an angle.
void stamp(Canvas& c) {
  cairo_t* cr = c.cr();
  const double s = c.width(), cx = s / 2, cy = s / 2;
  // The rotation covers the rings and the text. It is undone before the speckles, which is why
  // those add cx and cy again.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.2);
  const Rgb ink{0.85, 0.12, 0.12};
  c.circle(0, 0, s * 0.45);
  c.setColor(ink, 0.92);
  cairo_set_line_width(cr, s * 0.05);
  cairo_stroke(cr);
  c.circle(0, 0, s * 0.38);
  cairo_set_line_width(cr, s * 0.018);
  cairo_stroke(cr);
  double tw = 0, th = 0;
  c.measureText("完成", s * 0.3, tw, th);
  c.text("完成", 0, -th / 2, s * 0.3, ink, Align::Center);
  cairo_restore(cr);
  // worn speckles where the seal did not take the ink
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  for (int i = 0; i < 160; ++i) {
    // Steps of about 2.4 rad, the golden angle, scatter the speckles without visible rows, and the
    // square root spreads them evenly over the area instead of crowding the centre. No random
    // generator is involved, so the seal comes out the same in each bake.
    const double a = i * 2.399, rr = s * 0.47 * std::sqrt(std::fmod(i * 0.618, 1.0));
    c.circle(cx + rr * std::cos(a), cy + rr * std::sin(a), 1.2 + std::fmod(i * 0.37, 2.2));
    c.setColor(INK, 0.55);
    cairo_fill(cr);
  }
  // The operator stays set on the context, so without this line further drawing on the canvas
  // would erase instead of paint.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void padlock(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width();
  // The shackle is two sub-paths: the upper half circle running into the right leg, then the left
  // leg on its own. The legs end at y = 50, behind the body that starts at 44 and is drawn later.
  cairo_arc(cr, w / 2, 38, 22, M_PI, 2 * M_PI);
  cairo_line_to(cr, w / 2 + 22, 50);
  cairo_move_to(cr, w / 2 - 22, 50);
  cairo_line_to(cr, w / 2 - 22, 38);
  cairo_set_line_width(cr, 14);
  c.setColor(INK);
  // Stroking the same path twice makes the outline: 14 wide in ink, then 7 wide in grey, which
  // leaves 3.5 pixels of ink on either side. The preserving stroke keeps the path for the second
  // pass.
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 7);
  c.setColor(GRAY);
  cairo_stroke(cr);
  c.roundedRect(6, 44, w - 12, 46, 9);
  fillInk(c, GOLD, kInk);
  c.circle(w / 2, 62, 7);
  c.setColor(INK);
  cairo_fill(cr);
  cairo_rectangle(cr, w / 2 - 3, 62, 6, 16);
  cairo_fill(cr);
}

void exclamation(Canvas& c) {
  const double s = c.width();
  // The radius stops 4 pixels short of the edge to leave room for the outline.
  c.circle(s / 2, s / 2, s / 2 - 4);
  fillInk(c, RED, 3.5);
  double tw = 0, th = 0;
  c.measureText("!", s * 0.7, tw, th);
  c.outlinedText("!", s / 2, s / 2 - th / 2, s * 0.7, WHITE, INK, 3, Align::Center);
}

// The pointing arrow: points down, its tip at the bottom centre.
void arrow(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  // Runs around the arrow from the tip. On the 80 by 100 canvas the head is 72 wide with its
  // shoulders at y = 48, and the shaft is 32 wide. The 4 pixel inset keeps the outline on the
  // canvas.
  cairo_move_to(cr, w / 2, h - 4);
  cairo_line_to(cr, 4, h * 0.48);
  cairo_line_to(cr, w * 0.30, h * 0.48);
  cairo_line_to(cr, w * 0.30, 4);
  cairo_line_to(cr, w * 0.70, 4);
  cairo_line_to(cr, w * 0.70, h * 0.48);
  cairo_line_to(cr, w - 4, h * 0.48);
  cairo_close_path(cr);
  gradientFill(c, 0, lighten(RED, 0.3), h, RED);
  strokeInk(c, kInk);
}

// The door event's title. The debtor's speech bubble covers the bottom 44 rows of the picture,
// so the board and both its lines stay above them.
void doorHeader(Canvas& c) {
  const double W = c.width();
  // The canvas is 140 high, so the rows above the bubble end at 96, and the board spans 4 to 94.
  // Its height is fixed: a lower canvas would not pull it up.
  c.panel(6, 4, W - 12, 90, 24, RED, 5);
  c.outlinedText("撬开门！", W / 2, 6, 50, GOLD, INK, 5, Align::Center);
  c.outlinedText("30秒内连打30回！", W / 2, 62, 22, WHITE, INK, 3, Align::Center);
}

void doorPanel(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  c.panel(6, 6, W - 12, H - 14, 30, NIGHT, 5);
  c.roundedRect(18, 18, W - 36, H - 38, 20);
  c.setColor(GOLD, 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // A faint rule at half height splits the panel into an upper and a lower field.
  cairo_move_to(cr, 40, H / 2);
  cairo_line_to(cr, W - 40, H / 2);
  c.setColor(WHITE, 0.25);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void hitMark(Canvas& c, const std::string& word, Rgb face, double rotation) {
  cairo_t* cr = c.cr();
  const double s = c.width();
  cairo_save(cr);
  // Moving the origin to the centre before rotating makes the burst and the word tilt together
  // around the middle of the canvas.
  cairo_translate(cr, s / 2, s / 2);
  cairo_rotate(cr, rotation);
  burstPath(c, 0, 0, s * 0.47, s * 0.30, 11, 0.15);
  fillInk(c, face, 4);
  double tw = 0, th = 0;
  c.measureText(word, s * 0.36, tw, th);
  c.outlinedText(word, 0, -th / 2, s * 0.36, WHITE, INK, 4, Align::Center);
  cairo_restore(cr);
}

// The big friendly retro telephone in the middle of the office.
void telephone(Canvas& c) {
  cairo_t* cr = c.cr();
  const double s = c.width(), cx = s / 2;
  c.circle(cx, s / 2 + 6, s / 2 - 8);
  c.setColor(GOLD, 0.35);
  cairo_fill(cr);
  // body
  cairo_move_to(cr, cx - 70, 176);
  cairo_line_to(cr, cx - 52, 92);
  cairo_line_to(cr, cx + 52, 92);
  cairo_line_to(cr, cx + 70, 176);
  cairo_close_path(cr);
  gradientFill(c, 92, lighten(RED, 0.2), 176, RED_DARK);
  strokeInk(c, 5);
  c.roundedRect(cx - 80, 172, 160, 20, 8);
  fillInk(c, RED_DARK, 5);
  // dial
  c.circle(cx, 136, 32);
  fillInk(c, PAPER, 4);
  for (int i = 0; i < 10; ++i) {
    // The holes are 30 degrees apart, but only ten of the twelve places are used, starting about
    // 29 degrees past the top. That leaves the gap of a rotary dial at the upper left.
    const double a = -M_PI / 2 + i * 2 * M_PI / 12 + 0.5;
    c.circle(cx + 21 * std::cos(a), 136 + 21 * std::sin(a), 5);
    fillInk(c, WHITE, 2);
  }
  c.circle(cx, 136, 8);
  fillInk(c, GOLD, 2.5);
  // handset on its cradle
  cairo_move_to(cr, cx - 88, 74);
  // The upper curve runs left to right and the lower one back again, enclosing a bowed handle. The
  // rounded pieces added next cover both of its ends.
  cairo_curve_to(cr, cx - 90, 40, cx + 90, 40, cx + 88, 74);
  cairo_line_to(cr, cx + 62, 86);
  cairo_curve_to(cr, cx + 50, 66, cx - 50, 66, cx - 62, 86);
  cairo_close_path(cr);
  gradientFill(c, 40, lighten(RED, 0.3), 86, RED);
  strokeInk(c, 5);
  for (int side = -1; side <= 1; side += 2) {
    // The ear and mouth pieces are centred 78 pixels to either side of the middle; subtracting 18,
    // half their width, turns the centre into a left edge.
    c.roundedRect(cx + side * 78 - 18, 64, 36, 28, 10);
    fillInk(c, RED, 4);
  }
  // a coin sign: money comes in by phone
  coin(c, cx + 76, 36, 20);
}

}  // namespace

void registerBanners(Registry& r) {
  // Banners share one painter and differ in colour, headline and picture. The lambdas adapt it to
  // the form the other painters already have, a function that takes just the canvas.
  r.frame("parts2", "cut_00.png", sized(560, 200, [](Canvas& c) { banner(c, GOLD_DARK, "撬门成功！", Picto::DoorOpen); }));
  r.frame("parts2", "cut_01.png", sized(560, 200, [](Canvas& c) { banner(c, BLUE, "撬门失败…", Picto::DoorShut); }));
  r.frame("parts2", "cut_02.png", sized(560, 200, [](Canvas& c) { banner(c, GREEN, "回收成功！", Picto::Coins); }));
  r.frame("parts2", "cut_03.png", sized(560, 200, [](Canvas& c) { banner(c, RED, "被夺走了…", Picto::Stolen); }));
  r.frame("parts2", "achievements.png", sized(560, 200, [](Canvas& c) { banner(c, RED_DARK, "获得奖牌！", Picto::Medal); }));
  r.frame("parts2", "door_hdr_txt.png", sized(560, 140, doorHeader));
  r.frame("parts2", "door_no_bg.png", sized(540, 260, doorPanel));
  r.frame("parts2", "effect1.png", sized(140, 140, [](Canvas& c) { hitMark(c, "咚！", RED, -0.2); }));
  r.frame("parts2", "effect2.png", sized(140, 140, [](Canvas& c) { hitMark(c, "砰！", GOLD_DARK, 0.15); }));
  r.frame("parts2", "effect3.png", sized(140, 140, [](Canvas& c) { hitMark(c, "啪！", BLUE, -0.05); }));

  static const char* const kRims[] = {"rim00.png", "rim01.png", "rim02.png", "rim_secret.png"};
  for (int k = 0; k < 4; ++k) {
    // The index is captured by value, so each painter keeps its own medal kind after the loop has
    // moved on. The same painter serves 108 and 130 pixels because medal() derives its measures
    // from the canvas width.
    r.frame("parts3", kRims[k], sized(108, 108, [k](Canvas& c) { medal(c, k); }));
    r.frame("parts3", std::string("w_") + kRims[k], sized(130, 130, [k](Canvas& c) { medal(c, k); }));
  }
  // Both file names are spelled out because the window names follow no single rule: the fever ones
  // drop the "sii_" part and the shield ones keep it.
  struct ItemNames {
    Item item;
    const char* list;
    const char* window;
  };
  static const ItemNames kItems[] = {{Item::Fever5, "sii_fever_5.png", "w_fever_5.png"},
                                     {Item::Fever3, "sii_fever_3.png", "w_fever_3.png"},
                                     {Item::Shield100, "sii_shield100.png", "w_sii_shield100.png"},
                                     {Item::Shield50, "sii_shield50.png", "w_sii_shield50.png"}};
  for (const ItemNames& n : kItems) {
    // Copied out of the table entry so that the lambdas hold the value itself and not a reference
    // to the loop variable.
    const Item item = n.item;
    r.frame("parts3", n.list, sized(140, 140, [item](Canvas& c) { itemIcon(c, item, false); }));
    r.frame("parts3", n.window, sized(160, 160, [item](Canvas& c) { itemIcon(c, item, true); }));
  }
  r.frame("parts3", "sumi.png", sized(280, 280, stamp));
  r.frame("parts3", "lock.png", sized(80, 96, padlock));
  r.frame("parts3", "exclamation.png", sized(60, 60, exclamation));
  r.frame("parts3", "arrow.png", sized(80, 100, arrow));
  r.frame("parts4", "collect_btn.png", sized(220, 220, telephone));
}

}  // namespace bake::ui

// Buildings of the player and of the debtors, built from a few shared parts: walls with
// windows, roofs, signboards, awnings, doors and trade emblems, growing with the level.
#include "tools/bake/ui/Buildings.h"

#include "tools/bake/ui/Style.h"

#include <cmath>
#include <string>

namespace bake::ui {

namespace {

using namespace palette;

// The centre is (cx, cy) and rx and ry are radii. Both radii must be non-zero, because they scale
// the coordinate system.
void shadowEllipse(Canvas& c, double cx, double cy, double rx, double ry, double alpha = 0.22) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  // The path survives the restore, since cairo stores its points already transformed. Only the
  // translation and scaling are undone, and the ellipse is then filled in the caller's
  // coordinates.
  cairo_restore(cr);
  c.setColor(INK, alpha);
  cairo_fill(cr);
}

// A wall of rectangular windows; lit windows glow warm.
void windows(Canvas& c, double x, double y, double w, double h, int cols, int rows, Rgb frame, double litShare,
             int seed) {
  cairo_t* cr = c.cr();
  // Each window takes the middle 64% of its cell, with an 18% margin on either side. Five columns
  // over a width of 420 give cells of 84 and panes of about 54.
  const double gw = w / cols, gh = h / rows;
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < cols; ++k) {
      const double wx = x + k * gw + gw * 0.18, wy = y + r * gh + gh * 0.18;
      // A hash of row, column and seed stands in for a random number, so the same arguments light
      // the same windows on every run. The value lies in 0 to just under 1: a litShare of 0 lights
      // none, and other shares are a likelihood, not an exact count.
      const bool lit = std::fmod(std::abs(std::sin((r * 7 + k * 3 + seed) * 12.9898)) * 43758.5453, 1.0) < litShare;
      cairo_rectangle(cr, wx, wy, gw * 0.64, gh * 0.64);
      c.setColor(lit ? Rgb{1.0, 0.88, 0.45} : Rgb{0.55, 0.70, 0.85});
      // The path is kept so that the frame is stroked around the very same pane.
      cairo_fill_preserve(cr);
      c.setColor(frame);
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      if (!lit) {  // a glint on dark glass
        cairo_move_to(cr, wx + gw * 0.12, wy + gh * 0.50);
        cairo_line_to(cr, wx + gw * 0.40, wy + gh * 0.12);
        c.setColor(WHITE, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
    }
}

// cx is the middle of the board, while y is its top edge. Bulbs, when asked for, hang outside the
// given box and reach 8.2 units above and below it, so callers must leave room for them.
void signboard(Canvas& c, double cx, double y, double w, double h, Rgb board, Rgb textColour, const std::string& text,
               bool lights) {
  cairo_t* cr = c.cr();
  c.roundedRect(cx - w / 2, y, w, h, h * 0.22);
  fillInk(c, board, 3.5);
  c.roundedRect(cx - w / 2 + 5, y + 5, w - 10, h - 10, h * 0.16);
  c.setColor(lighten(board, 0.35), 0.8);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  double size = h * 0.62, tw = 0, th = 0;
  c.measureText(text, size, tw, th);
  if (tw > w - 16) {
    // Text too wide for the board is shrunk in proportion, leaving 8 units free at each end. On a
    // board 90 wide and 30 high, text starts at size 18.6; if it measured 100 wide, it would drop
    // to 18.6 * 74 / 100, about 13.8. It is measured again because the vertical centring below
    // needs the new height.
    size *= (w - 16) / tw;
    c.measureText(text, size, tw, th);
  }
  // The outline scales with the text but stays at least 2 wide, which is the case for sizes up to
  // 25.
  c.outlinedText(text, cx, y + (h - th) / 2, size, textColour, INK, std::max(2.0, size * 0.08), Align::Center);
  if (lights) {
    // Bulbs sit 14 apart, in pairs above and below the board. A board 380 wide centred on 300 gets
    // them from 118 to 482, the last step that does not pass the limit of 484.
    for (double lx = cx - w / 2 + 8; lx <= cx + w / 2 - 6; lx += 14) {
      c.circle(lx, y - 5, 3.2);
      c.setColor(GOLD);
      cairo_fill(cr);
      c.circle(lx, y + h + 5, 3.2);
      cairo_fill(cr);
    }
  }
}

// The door is placed by its middle and its foot, so callers pass the ground line as bottom and the
// height grows upward.
void door(Canvas& c, double cx, double bottom, double w, double h, Rgb colour) {
  cairo_t* cr = c.cr();
  c.roundedRect(cx - w / 2, bottom - h, w, h, 4);
  fillInk(c, colour, 3);
  cairo_move_to(cr, cx, bottom - h + 4);
  cairo_line_to(cr, cx, bottom);
  strokeInk(c, 2);
  c.circle(cx - 6, bottom - h * 0.45, 2.5);
  c.circle(cx + 6, bottom - h * 0.45, 2.5);
  c.setColor(GOLD);
  cairo_fill(cr);
}

void awning(Canvas& c, double x, double y, double w, double h, Rgb a, Rgb b) {
  cairo_t* cr = c.cr();
  // Stripes are about 22 wide, with no fewer than four, and are then stretched to fill the width
  // exactly: 168 gives 7 stripes of 24, and 440 gives 20 of 22.
  const int stripes = std::max(4, static_cast<int>(w / 22));
  const double sw = w / stripes;
  for (int i = 0; i < stripes; ++i) {
    cairo_move_to(cr, x + i * sw, y);
    cairo_line_to(cr, x + (i + 1) * sw, y);
    cairo_line_to(cr, x + (i + 1) * sw, y + h);
    // With y pointing down, the arc from 0 to pi bulges downward, from the stripe's right side to
    // its left. The hem therefore hangs half a stripe below y + h.
    cairo_arc(cr, x + (i + 0.5) * sw, y + h, sw / 2, 0, M_PI);
    cairo_close_path(cr);
    // Stripe 0 is even and takes b, so the left end is in the second colour.
    c.setColor(i % 2 ? a : b);
    cairo_fill(cr);
  }
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w, y);
  // The outline runs back from right to left because each arc ends at its left side, where the
  // next one starts. Counting upward would draw joining lines across the scallops.
  for (int i = stripes - 1; i >= 0; --i) cairo_arc(cr, x + (i + 0.5) * sw, y + h, sw / 2, 0, M_PI);
  cairo_close_path(cr);
  strokeInk(c, 3);
}

// Pitched roof over (x, w) whose eaves are at `eaves`.
void roof(Canvas& c, double x, double w, double eaves, double height, Rgb colour) {
  // The eaves overhang the wall by 10 units on each side. Pass the wall's top as eaves, so that
  // the roof sits directly on it.
  cairo_t* cr = c.cr();
  cairo_move_to(cr, x - 10, eaves);
  cairo_line_to(cr, x + w / 2, eaves - height);
  cairo_line_to(cr, x + w + 10, eaves);
  cairo_close_path(cr);
  fillInk(c, colour, 3.5);
}

void block(Canvas& c, double x, double y, double w, double h, Rgb wall) {
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, x, y, w, h);
  // The gradient fill leaves the rectangle as the current path, and the ink stroke after it relies
  // on that.
  gradientFill(c, y, lighten(wall, 0.12), y + h, darken(wall, 0.10));
  strokeInk(c, 3.5);
}

// A telephone on the counter: the player's office always has one.
void deskPhone(Canvas& c, double cx, double bottom, double s) {
  cairo_t* cr = c.cr();
  c.roundedRect(cx - 14 * s, bottom - 14 * s, 28 * s, 14 * s, 4 * s);
  fillInk(c, RED, 2.5);
  c.roundedRect(cx - 17 * s, bottom - 21 * s, 34 * s, 8 * s, 4 * s);
  fillInk(c, RED_DARK, 2.5);
  c.circle(cx, bottom - 7 * s, 4 * s);
  c.setColor(PAPER);
  cairo_fill(cr);
}

// The counter stands on bottom and its top surface is at bottom - 60, which is where the phone is
// placed. The slab is 8 units wider than the body at each end.
void counter(Canvas& c, double cx, double bottom, double w, Rgb wood) {
  c.roundedRect(cx - w / 2, bottom - 52, w, 52, 6);
  fillInk(c, wood, 3.5);
  c.roundedRect(cx - w / 2 - 8, bottom - 60, w + 16, 12, 4);
  fillInk(c, darken(wood, 0.2), 3);
  deskPhone(c, cx + w * 0.25, bottom - 60, 1.0);
  // a stack of ledgers
  for (int i = 0; i < 3; ++i) {
    c.roundedRect(cx - w * 0.32, bottom - 72 - i * 8, 46, 8, 2);
    fillInk(c, i % 2 ? GREEN : BLUE, 2);
  }
}

}  // namespace

// In the office screen the header bar covers rows 0-270 of this picture and the header's signboard
// the right of rows 272-348, so every level's signboard stands below row 345.
void playerOffice(Canvas& c, int level) {
  cairo_t* cr = c.cr();
  // The ground line leaves 8 rows of street below it in the 520-row box.
  const double W = 600, G = 512;  // ground line
  // The shadow is painted first so that the building covers its upper half. It widens with the
  // level, from a radius of 240 to 280.
  shadowEllipse(c, W / 2, G, 240 + level * 10, 14);
  // Each case paints from back to front: walls, then windows and signs, then the counter, which
  // has to cover what stands behind it. Any level outside 0-3 gets the landmark.
  switch (level) {
    case 0: {  // a street stall under a parasol
      cairo_move_to(cr, 300, 250);
      cairo_line_to(cr, 300, 452);
      strokeInk(c, 8);
      // The same line is laid twice: 8 wide in ink, then 4 wide in wood, which leaves an ink edge
      // of 2 on each side. Its foot at 452 is the counter's top, G - 60, so the two must move
      // together.
      cairo_move_to(cr, 300, 250);
      cairo_line_to(cr, 300, 452);
      c.setColor(WOOD);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      // parasol
      cairo_move_to(cr, 120, 330);
      cairo_curve_to(cr, 160, 230, 440, 230, 480, 330);
      // The hem goes back from 480 to 120 in six arcs of 60. The negative direction makes them
      // arch upward into the canopy, unlike the hanging scallops of the awning.
      for (int i = 5; i >= 0; --i) cairo_arc_negative(cr, 120 + (i + 0.5) * 60, 330, 30, 0, M_PI);
      cairo_close_path(cr);
      c.setColor(RED);
      cairo_fill_preserve(cr);
      strokeInk(c, 4);
      // Every second segment gets a paper wedge, starting at x 120, 240 and 360, and the red
      // canopy shows between them.
      for (int i = 0; i < 6; i += 2) {
        cairo_move_to(cr, 300, 244);
        cairo_line_to(cr, 120 + i * 60, 330);
        cairo_line_to(cr, 180 + i * 60, 330);
        cairo_close_path(cr);
        c.setColor(PAPER);
        cairo_fill(cr);
      }
      // cardboard sign leaning on the table
      c.roundedRect(380, 380, 120, 70, 4);
      fillInk(c, CREAM, 3);
      c.text("即日融资", 440, 390, 22, RED, Align::Center);
      c.text("OK!", 440, 418, 20, INK, Align::Center);
      counter(c, 250, G, 200, WOOD);
      // a stool
      c.roundedRect(110, G - 40, 50, 10, 3);
      fillInk(c, WOOD, 3);
      cairo_move_to(cr, 118, G - 30);
      cairo_line_to(cr, 114, G);
      cairo_move_to(cr, 152, G - 30);
      cairo_line_to(cr, 156, G);
      strokeInk(c, 4);
      break;
    }
    case 1: {  // a small prefab room
      block(c, 110, 300, 380, G - 300, CREAM);
      // The eaves at 300 match the top of the block, and the roof comes second to cover the wall's
      // upper edge.
      roof(c, 110, 380, 300, 70, GRAY_DARK);
      windows(c, 130, 310, 110, 40, 2, 1, INK, 0.5, 1);
      door(c, 420, G, 60, 110, BLUE);
      signboard(c, 290, 356, 200, 44, WHITE, RED, "小小金融", false);
      counter(c, 290, G, 200, WOOD);
      // a potted plant
      c.roundedRect(50, G - 40, 40, 40, 6);
      fillInk(c, RED_DARK, 3);
      // The three leaves share a root at the pot's rim. i scales the sideways offsets, so -1 and 1
      // mirror each other and 0 grows straight up.
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, 70, G - 40);
        cairo_curve_to(cr, 70 + i * 20, G - 70, 70 + i * 28, G - 80, 70 + i * 24, G - 96);
        c.setColor(GREEN);
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
      }
      break;
    }
    case 2: {  // a shop front with a lit signboard
      block(c, 70, 240, 460, G - 240, {0.85, 0.78, 0.66});
      windows(c, 90, 272, 420, 64, 5, 1, INK, 0.6, 2);
      signboard(c, 300, 352, 380, 56, RED, GOLD, "钱庄  金融", true);
      // The awning starts at 418 because the signboard's lower bulbs reach down to 352 + 56 + 8.2
      // = 416.2.
      awning(c, 80, 418, 440, 24, GREEN, PAPER);
      door(c, 455, G, 70, 80, WOOD);
      counter(c, 280, G, 240, WOOD);
      break;
    }
    case 3: {  // a rented floor of a tall building
      // The wall starts at row 0, so the building seems to go on above the picture.
      block(c, 60, 0, 480, G, {0.62, 0.66, 0.74});
      windows(c, 75, 14, 450, 320, 6, 5, INK, 0.45, 3);
      cairo_rectangle(cr, 60, 336, 480, 12);
      fillInk(c, GRAY_DARK, 3);
      signboard(c, 300, 354, 420, 60, NIGHT, GOLD, "钱庄风云 金融", true);
      cairo_rectangle(cr, 70, 424, 460, G - 424);
      fillInk(c, {0.75, 0.88, 0.95}, 3.5);
      // Bars stand every 92 units from 70 to 438. The bound leaves out 530, where the outline of
      // the glass front already draws the right edge.
      for (double x = 70; x < 530; x += 92) {
        cairo_move_to(cr, x, 424);
        cairo_line_to(cr, x, G);
      }
      strokeInk(c, 2.5);
      counter(c, 300, G, 280, {0.55, 0.35, 0.20});
      break;
    }
    default: {  // a downtown landmark: gold trims, columns and a flag
      block(c, 40, 0, 520, G, {0.96, 0.93, 0.86});
      windows(c, 60, 10, 480, 300, 6, 4, GOLD_DARK, 0.7, 4);
      cairo_rectangle(cr, 40, 316, 520, 18);
      fillInk(c, GOLD, 3.5);
      // At row 346 this is the highest of the signboards, one row clear of the limit given above
      // the function.
      signboard(c, 300, 346, 460, 64, RED_DARK, GOLD, "钱庄风云 总部", true);
      for (int i = 0; i < 6; ++i) {
        const double x = 66 + i * 88;
        c.roundedRect(x, 428, 26, G - 428, 4);
        gradientFill(c, 428, WHITE, G, {0.85, 0.80, 0.70});
        strokeInk(c, 3);
      }
      // The beam is painted after the columns and covers their top 2 rows, which hides the joint.
      cairo_rectangle(cr, 40, 420, 520, 10);
      fillInk(c, GOLD, 3);
      // The translucent glass spans 96 to 504 and is laid over the columns. The four inner ones
      // show through it tinted, while the outer two, ending at 92 and starting at 506, stay clear.
      cairo_rectangle(cr, 96, 432, 408, G - 432);
      c.setColor({0.60, 0.78, 0.90}, 0.55);
      cairo_fill(cr);
      counter(c, 300, G, 300, {0.45, 0.25, 0.15});
      // red carpet
      cairo_move_to(cr, 250, G);
      cairo_line_to(cr, 350, G);
      // The carpet widens toward the viewer and ends at G + 8, the bottom of the 520-row box.
      cairo_line_to(cr, 380, G + 8);
      cairo_line_to(cr, 220, G + 8);
      cairo_close_path(cr);
      fillInk(c, RED, 2);
      break;
    }
  }
}

void playerOfficeLocked(Canvas& c) {
  cairo_t* cr = c.cr();
  block(c, 90, 200, 420, 312, GRAY_DARK);
  roof(c, 90, 420, 200, 90, GRAY_DARK);
  double tw = 0, th = 0;
  c.measureText("?", 220, tw, th);
  // 356 is the middle of the wall, 200 + 312 / 2. The text is placed by its top, so half its
  // measured height is taken off.
  c.outlinedText("?", 300, 356 - th / 2, 220, GRAY, INK, 6, Align::Center);
  (void)cr;
}

namespace {

// A row's position in the table is the debtor's number. The cases in emblem follow the same
// numbering, so rows and cases must be reordered together.
struct Trade {
  const char* sign;
  Rgb wall, board, text;
};

// One look per debtor: sign words and colours of their business.
const Trade kTrades[10] = {
    {"马券", {0.80, 0.72, 0.55}, GREEN_DARK, WHITE},        // gambling freelancer
    {"名牌", {0.98, 0.82, 0.86}, {0.80, 0.35, 0.55}, WHITE}, // vain office lady
    {"暴走", {0.45, 0.42, 0.48}, INK, RED},                 // biker boss
    {"BAR", {0.42, 0.30, 0.38}, NIGHT, GOLD},               // bar owner
    {"游戏", {0.70, 0.80, 0.70}, BLUE, WHITE},              // lethargic NEET
    {"居酒屋", {0.88, 0.80, 0.62}, RED, WHITE},             // salaryman
    {"夜总会", {0.35, 0.25, 0.45}, {0.75, 0.20, 0.55}, GOLD}, // hostess
    {"俱乐部", {0.95, 0.88, 0.60}, GOLD_DARK, WHITE},       // flirt
    {"株式会社", {0.70, 0.75, 0.82}, NIGHT, WHITE},         // venture CEO
    {"黑金", {0.25, 0.25, 0.28}, INK, GOLD},                // dark-money operator
};

// The trade's emblem, standing in front of or on the building.
void emblem(Canvas& c, int debtor, double cx, double cy, double s) {
  // Each emblem is designed around the origin, roughly 20 units to a side, and (cx, cy) is where
  // that origin lands.
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling comes after the translation, so the position is not scaled. Line widths set from here
  // on do scale: a 3-unit line at 0.8 comes out 2.4 wide.
  cairo_scale(cr, s, s);
  switch (debtor) {
    case 0:  // horseshoe
      // The arc runs from 27 to 333 degrees by way of the bottom, left and top, which leaves the
      // opening on the right. The two strokes over one path, 12 in ink and 7 in gold, give an edge
      // of 2.5.
      cairo_arc(cr, 0, 0, 14, M_PI * 0.15, M_PI * 0.85 + M_PI);
      cairo_set_line_width(cr, 12);
      c.setColor(INK);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 7);
      c.setColor(GOLD);
      cairo_stroke(cr);
      break;
    case 1:  // handbag
      c.roundedRect(-16, -6, 32, 22, 5);
      fillInk(c, {0.85, 0.40, 0.60}, 3);
      cairo_arc(cr, 0, -6, 9, M_PI, 2 * M_PI);
      strokeInk(c, 3);
      break;
    case 2:  // motorbike wheel and handlebar
      c.circle(-12, 8, 9);
      fillInk(c, GRAY_DARK, 3);
      c.circle(14, 8, 9);
      fillInk(c, GRAY_DARK, 3);
      cairo_move_to(cr, -12, 8);
      cairo_line_to(cr, 2, -6);
      cairo_line_to(cr, 14, 8);
      cairo_move_to(cr, 2, -6);
      cairo_line_to(cr, 10, -14);
      strokeInk(c, 4);
      break;
    case 3:  // cocktail glass
      cairo_move_to(cr, -16, -14);
      cairo_line_to(cr, 16, -14);
      cairo_line_to(cr, 0, 4);
      cairo_close_path(cr);
      fillInk(c, {0.95, 0.45, 0.55}, 3);
      cairo_move_to(cr, 0, 4);
      cairo_line_to(cr, 0, 16);
      cairo_move_to(cr, -9, 16);
      cairo_line_to(cr, 9, 16);
      strokeInk(c, 3);
      break;
    case 4:  // game controller
      c.roundedRect(-18, -9, 36, 20, 9);
      fillInk(c, GRAY, 3);
      // Two bars crossing at (-8, -0.5) form the direction pad. They are filled together, and
      // cairo's default winding rule keeps the overlap solid.
      cairo_rectangle(cr, -12, -2, 8, 3);
      cairo_rectangle(cr, -9.5, -5, 3, 9);
      c.setColor(INK);
      cairo_fill(cr);
      c.circle(9, -1, 2.8);
      c.setColor(RED);
      cairo_fill(cr);
      c.circle(14, 3, 2.8);
      c.setColor(BLUE);
      cairo_fill(cr);
      break;
    case 5:  // beer mug
      c.roundedRect(-12, -12, 22, 28, 3);
      fillInk(c, GOLD, 3);
      cairo_arc(cr, 12, 2, 7, -M_PI / 2, M_PI / 2);
      strokeInk(c, 3);
      // The two foam arcs form one path, joined by a short line along the rim, and are painted
      // last to cover the mug's top edge.
      cairo_arc(cr, -6, -12, 7, M_PI, 2 * M_PI);
      cairo_arc(cr, 5, -12, 7, M_PI, 2 * M_PI);
      fillInk(c, WHITE, 2.5);
      break;
    case 6:  // champagne glass and a heart
      cairo_move_to(cr, -5, -16);
      cairo_line_to(cr, 5, -16);
      cairo_line_to(cr, 3, 2);
      cairo_line_to(cr, -3, 2);
      cairo_close_path(cr);
      fillInk(c, {1.0, 0.90, 0.55}, 2.5);
      cairo_move_to(cr, 0, 2);
      cairo_line_to(cr, 0, 14);
      strokeInk(c, 3);
      // The heart is one path: the two curves meet in the notch at (16, -10), and the lines close
      // the tip at (16, 1).
      cairo_move_to(cr, 14, -2);
      cairo_curve_to(cr, 6, -10, 12, -18, 16, -10);
      cairo_curve_to(cr, 20, -18, 26, -10, 18, -2);
      cairo_line_to(cr, 16, 1);
      cairo_close_path(cr);
      fillInk(c, RED, 2);
      break;
    case 7:  // rose
      c.circle(0, -6, 10);
      fillInk(c, RED, 3);
      cairo_arc(cr, 0, -6, 5, 0, M_PI * 1.5);
      strokeInk(c, 2);
      cairo_move_to(cr, 0, 4);
      cairo_line_to(cr, 0, 20);
      c.setColor(GREEN_DARK);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
      break;
    case 8:  // falling chart
      c.roundedRect(-18, -16, 36, 32, 3);
      fillInk(c, WHITE, 3);
      cairo_move_to(cr, -13, -10);
      cairo_line_to(cr, -4, -2);
      cairo_line_to(cr, 3, -6);
      cairo_line_to(cr, 13, 10);
      c.setColor(RED);
      cairo_set_line_width(cr, 3.5);
      cairo_stroke(cr);
      break;
    default:  // black briefcase with gold clasp
      c.roundedRect(-18, -8, 36, 24, 3);
      fillInk(c, INK, 3);
      c.roundedRect(-7, -14, 14, 8, 3);
      strokeInk(c, 3);
      cairo_rectangle(cr, -4, -2, 8, 5);
      c.setColor(GOLD);
      cairo_fill(cr);
      break;
  }
  // Without this, whatever the caller draws next, such as the stars of the top level, would be
  // shifted and scaled too.
  cairo_restore(cr);
}

}  // namespace

void debtorPlace(Canvas& c, int debtor, int level) {
  cairo_t* cr = c.cr();
  // The remainder picks the table row. Keep debtor within 0-9, since emblem and the window seeds
  // receive the number as it is.
  const Trade& t = kTrades[debtor % 10];
  const double G = 198;  // ground line on the strip's pavement
  shadowEllipse(c, 125, G, 100 + level * 6, 8);
  switch (level) {
    case 0: {  // a shabby shack with a crooked sign
      cairo_move_to(cr, 50, G);
      cairo_line_to(cr, 52, 120);
      cairo_line_to(cr, 190, 112);
      cairo_line_to(cr, 194, G);
      cairo_close_path(cr);
      fillInk(c, WOOD, 3.5);
      // Five plank seams, from 70 to 166, each leaning 2 units. They start at 118, slightly too
      // high, because the roof painted afterwards covers their tops.
      for (double x = 70; x < 190; x += 24) {
        cairo_move_to(cr, x, 118);
        cairo_line_to(cr, x + 2, G);
      }
      c.setColor(darken(WOOD, 0.25));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
      cairo_move_to(cr, 38, 124);
      cairo_line_to(cr, 122, 84);
      cairo_line_to(cr, 206, 118);
      cairo_close_path(cr);
      fillInk(c, GRAY_DARK, 3.5);
      // patch on the roof and a leaning sign
      cairo_rectangle(cr, 140, 100, 22, 12);
      fillInk(c, CREAM, 2);
      cairo_save(cr);
      cairo_translate(cr, 122, 146);
      // The sign is drawn around the origin, so it turns about its own middle. The negative angle,
      // about 4.6 degrees, raises the right end by some 3.6 units, and the restore keeps the door
      // upright.
      cairo_rotate(cr, -0.08);
      signboard(c, 0, -16, 90, 30, CREAM, INK, t.sign, false);
      cairo_restore(cr);
      door(c, 96, G, 34, 40, darken(WOOD, 0.3));
      emblem(c, debtor, 166, G - 18, 0.8);
      break;
    }
    case 1: {  // a small shop with an awning
      block(c, 34, 96, 180, G - 96, t.wall);
      signboard(c, 124, 70, 150, 36, t.board, t.text, t.sign, false);
      awning(c, 40, 108, 168, 18, t.board, WHITE);
      // A lit share of 0 keeps the pane dark, with its glint. The glass begins at 136 + 9 = 145,
      // below the awning's scallops, which end at 108 + 18 + 12 = 138.
      windows(c, 46, 136, 80, 50, 1, 1, INK, 0.0, debtor);
      door(c, 172, G, 40, 60, darken(t.wall, 0.35));
      // 86 is the middle of the window, so the emblem appears as a display in it.
      emblem(c, debtor, 86, 160, 0.9);
      break;
    }
    case 2: {  // a two-storey building with a lit sign
      block(c, 26, 48, 198, G - 48, t.wall);
      windows(c, 36, 56, 178, 48, 3, 1, INK, 0.6, debtor + 3);
      signboard(c, 125, 108, 176, 40, t.board, t.text, t.sign, true);
      // The seed offset differs from the upper floor's, so the two rows are not lit from the same
      // hash inputs.
      windows(c, 36, 154, 100, 44, 2, 1, INK, 0.4, debtor + 5);
      door(c, 178, G, 44, 52, darken(t.wall, 0.35));
      // The emblem is centred 18 rows above the wall's top at 48, as a rooftop sign.
      emblem(c, debtor, 125, 30, 1.1);
      break;
    }
    default: {  // a flashy tall building with stars and a gold crown
      block(c, 22, 18, 206, G - 18, lighten(t.wall, 0.1));
      cairo_rectangle(cr, 22, 18, 206, 10);
      fillInk(c, GOLD, 3);
      windows(c, 32, 32, 186, 66, 4, 2, GOLD_DARK, 0.75, debtor + 9);
      signboard(c, 125, 102, 196, 46, t.board, t.text, t.sign, true);
      cairo_rectangle(cr, 34, 156, 182, G - 156);
      fillInk(c, {0.75, 0.88, 0.95}, 3);
      door(c, 125, G, 48, 38, GOLD);
      emblem(c, debtor, 62, 176, 0.9);
      for (int i = 0; i < 3; ++i) {
        // The stars are centred at 60, 125 and 190, evenly about the building's middle, and
        // halfway up the 18 free rows above the wall.
        starPath(c, 60 + i * 65, 9, 9, 4);
        fillInk(c, GOLD, 2);
      }
      break;
    }
  }
}

void debtorPlaceLocked(Canvas& c) {
  cairo_t* cr = c.cr();
  const double G = 198;
  shadowEllipse(c, 125, G, 100, 8);
  block(c, 40, 90, 170, G - 90, GRAY_DARK);
  // a closed shutter
  for (double y = 100; y < G - 4; y += 12) {
    cairo_move_to(cr, 50, y);
    cairo_line_to(cr, 200, y);
  }
  c.setColor(GRAY, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_rectangle(cr, 40, 90, 170, G - 90);
  strokeInk(c, 3.5);
  signboard(c, 125, 58, 130, 38, GRAY, WHITE, "？？？", false);
}

}  // namespace bake::ui

// Windows, buttons, switches, share marks, small marks and the bars of the header, footer,
// shop, record and loading screens.
#include "tools/bake/ui/Draw.h"
#include "tools/bake/ui/Style.h"
#include "tools/bake/ui/UiArt.h"

#include <cmath>
#include <string>

namespace bake::ui {

namespace {

using namespace palette;

// The window frame: stretched as a nine-slice with 60-point insets, so every ornament stays
// inside the corners and the edges are uniform along their length.
void windowFrame(Canvas& c) {
  cairo_t* cr = c.cr();
  // On the 180 canvas the insets leave 60 to 120 as the stretched middle. The corner radius ends
  // at 5 + 30 = 35 and the left rivets, outline included, at 32, so neither gets pulled.
  c.panel(5, 4, 170, 168, 30, PAPER, 5);
  c.roundedRect(15, 14, 150, 148, 20);
  c.setColor(GOLD_DARK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // small gold rivets in the four corners
  for (double x : {26.0, 154.0})
    for (double y : {25.0, 151.0}) {
      c.circle(x, y, 5);
      fillInk(c, GOLD, 2);
    }
}

void closeButton(Canvas& c) {
  cairo_t* cr = c.cr();
  const double cx = c.width() / 2.0, cy = c.height() / 2.0 - 1, r = c.width() / 2.0 - 5;
  c.circle(cx + 1, cy + 3, r);
  c.setColor(INK, 0.25);
  cairo_fill(cr);
  c.circle(cx, cy, r);
  fillInk(c, RED, kInk);
  const double k = r * 0.42;
  // Both bars go into one path per pass, wide ink first, then narrower white. That leaves an ink
  // edge of (13 - 7) / 2 = 3 and no ink line across the middle of the cross.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, cx - k, cy - k);
    cairo_line_to(cr, cx + k, cy + k);
    cairo_move_to(cr, cx + k, cy - k);
    cairo_line_to(cr, cx - k, cy + k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, pass == 0 ? 13 : 7);
    c.setColor(pass == 0 ? INK : WHITE);
    cairo_stroke(cr);
  }
}

void plusButton(Canvas& c) {
  cairo_t* cr = c.cr();
  const double cx = 45, cy = 43, r = 38;
  c.circle(cx + 1, cy + 4, r);
  c.setColor(INK, 0.25);
  cairo_fill(cr);
  c.circle(cx, cy, r);
  c.setColor(GREEN_DARK);
  cairo_fill(cr);
  // Smaller by 3 and raised by 3, so the tops meet at row 5 while the dark disc shows 6 rows
  // below, as the button's lower lip.
  c.circle(cx, cy - 3, r - 3);
  c.setColor(GREEN);
  cairo_fill(cr);
  c.circle(cx, cy, r);
  strokeInk(c);
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, cx - 19, cy - 2);
    cairo_line_to(cr, cx + 19, cy - 2);
    cairo_move_to(cr, cx, cy - 21);
    cairo_line_to(cr, cx, cy + 17);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, pass == 0 ? 16 : 9);
    c.setColor(pass == 0 ? INK : WHITE);
    cairo_stroke(cr);
  }
}

// A caption button in its normal or disabled look.
Drawer button(int w, int h, Rgb face, std::string caption, bool disabled, double textSize = 0) {
  // Captures by value, because the drawer may run after this call has returned. Only the face
  // turns grey; the caption stays white, and textSize 0 lets captionButton choose the size.
  return sized(w, h, [=](Canvas& c) { captionButton(c, disabled ? greyOut(face) : face, caption, textSize); });
}

// A button with a small picture left of its caption.
enum class Icon { None, Coin, Star, Hammer, Lock, Check, Up };

// Draws around (cx, cy) with s as a half-size: the coin's radius, the star's outer radius, the
// unit of the other shapes. Each branch that draws consumes its path, so the caller can go on
// drawing.
void icon(Canvas& c, Icon kind, double cx, double cy, double s) {
  cairo_t* cr = c.cr();
  switch (kind) {
    case Icon::None:
      break;
    case Icon::Coin:
      coin(c, cx, cy, s);
      break;
    case Icon::Star:
      starPath(c, cx, cy, s, s * 0.45);
      fillInk(c, GOLD, 3);
      break;
    case Icon::Hammer:
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Tilts the hammer about 34 degrees anticlockwise around its centre. The handle is drawn
      // first so that the head covers its top end, and the restore keeps the tilt off the caption
      // that follows.
      cairo_rotate(cr, -0.6);
      c.roundedRect(-s * 0.15, -s * 0.4, s * 0.3, s * 1.3, 4);
      fillInk(c, WOOD, 3);
      c.roundedRect(-s * 0.7, -s * 0.85, s * 1.4, s * 0.6, 5);
      fillInk(c, GRAY_DARK, 3);
      cairo_restore(cr);
      break;
    case Icon::Lock:
      // From pi to 2 pi is the upper half, as y grows downwards. The path is stroked twice, 9 wide
      // in ink and 4 wide in grey, which leaves 2.5 of ink on either side; the body is drawn last
      // and hides the ends.
      cairo_arc(cr, cx, cy - s * 0.2, s * 0.45, M_PI, 2 * M_PI);
      cairo_set_line_width(cr, 9);
      c.setColor(INK);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 4);
      c.setColor(GRAY);
      cairo_stroke(cr);
      c.roundedRect(cx - s * 0.7, cy - s * 0.2, s * 1.4, s * 1.0, 6);
      fillInk(c, GOLD, 3);
      break;
    case Icon::Check:
      // The same two strokes on one path, leaving 3 of ink beside the white. Caps and joins are
      // not set here: they are round because buttonFace ended with strokeInk.
      cairo_move_to(cr, cx - s * 0.7, cy);
      cairo_line_to(cr, cx - s * 0.15, cy + s * 0.55);
      cairo_line_to(cr, cx + s * 0.75, cy - s * 0.6);
      cairo_set_line_width(cr, 12);
      c.setColor(INK);
      cairo_stroke_preserve(cr);
      cairo_set_line_width(cr, 6);
      c.setColor(WHITE);
      cairo_stroke(cr);
      break;
    case Icon::Up:
      cairo_move_to(cr, cx, cy - s * 0.8);
      cairo_line_to(cr, cx + s * 0.75, cy);
      cairo_line_to(cr, cx + s * 0.3, cy);
      cairo_line_to(cr, cx + s * 0.3, cy + s * 0.75);
      cairo_line_to(cr, cx - s * 0.3, cy + s * 0.75);
      cairo_line_to(cr, cx - s * 0.3, cy);
      cairo_line_to(cr, cx - s * 0.75, cy);
      cairo_close_path(cr);
      fillInk(c, GOLD, 3);
      break;
  }
}

// Like button, but the icon and caption are laid out as one centred group, and a disabled caption
// is dimmed to 0.9 white. The icon keeps its colours in both looks.
Drawer iconButton(int w, int h, Rgb face, std::string caption, Icon kind, bool disabled) {
  return sized(w, h, [=](Canvas& c) {
    const Rgb f = disabled ? greyOut(face) : face;
    const double bw = w - 8.0, bh = h - 10.0;
    buttonFace(c, 4, 3, bw, bh, f);
    const double size = bh * 0.44;
    double tw = 0, th = 0;
    c.measureText(caption, size, tw, th);
    const double iconSize = bh * 0.26;
    // Icon width, a gap of 10 and the text. On a 280 by 96 button bh is 86 and iconSize 22.36; a
    // caption 100 wide gives total 154.72 and left 62.64, so the icon centre is at 85 and the text
    // starts at 117.36. Nothing shrinks a longer caption to fit.
    const double total = tw + iconSize * 2 + 10;
    const double left = (w - total) / 2;
    // 0.43 is half of 0.86, the middle of the face above the lip, so icon and text share one
    // centre line.
    icon(c, kind, left + iconSize, 3 + bh * 0.43, iconSize);
    c.outlinedText(caption, left + iconSize * 2 + 10, 3 + (bh * 0.86 - th) / 2, size, disabled ? Rgb{0.9, 0.9, 0.9} : WHITE,
                   INK, 3.5);
  });
}

void toggle(Canvas& c, bool on) {
  cairo_t* cr = c.cr();
  const double w = c.width() - 8.0, h = c.height() - 10.0;
  const Rgb track = on ? GREEN : GRAY;
  buttonFace(c, 4, 3, w, h, track, h / 2);
  // On a 140 by 64 canvas w is 132 and h is 54: the knob sits at 109 when on and at 31 when off,
  // mirrored about the middle.
  const double knobX = on ? 4 + w - h / 2 : 4 + h / 2;
  c.circle(knobX, 3 + h / 2 - 2, h / 2 - 5);
  fillInk(c, PAPER, 3.5);
  const std::string label = on ? "ON" : "OFF";
  // The label is centred in the part the knob leaves free: at 43 when on, at 97 when off.
  const double tx = on ? 4 + (w - h) / 2 : 4 + h + (w - h) / 2;
  double tw = 0, th = 0;
  c.measureText(label, h * 0.45, tw, th);
  c.outlinedText(label, tx, 3 + (h * 0.86 - th) / 2, h * 0.45, WHITE, INK, 3, Align::Center);
  (void)cr;
}

// Share marks of our own: a rounded tile in the service's colour with a simple symbol.
enum class Share { Face, Bird, Line };
void shareMark(Canvas& c, Share kind) {
  cairo_t* cr = c.cr();
  // The width also serves as the height below, so the canvas must be square.
  const double s = c.width();
  // Indexed by the enum's value: keep this in the order of Share, and give a new kind its colour
  // here.
  const Rgb colours[] = {{0.23, 0.35, 0.60}, {0.25, 0.65, 0.92}, {0.10, 0.72, 0.30}};
  const Rgb face = colours[static_cast<int>(kind)];
  buttonFace(c, 5, 4, s - 10, s - 12, face, (s - 12) * 0.26);
  const double cx = s / 2, cy = s / 2 - 4;
  switch (kind) {
    case Share::Face: {  // two friends side by side
      for (int i = 0; i < 2; ++i) {
        const double x = cx + (i == 0 ? -13 : 13), sc = i == 0 ? 1.0 : 0.85;
        c.circle(x, cy - 10 * sc, 10 * sc);
        fillInk(c, WHITE, 3);
        cairo_arc(cr, x, cy + 18 * sc, 17 * sc, M_PI, 2 * M_PI);
        // Closes the half circle with a straight base; the fill alone would do so, but the outline
        // would lack it.
        cairo_close_path(cr);
        fillInk(c, WHITE, 3);
      }
      break;
    }
    case Share::Bird: {  // a round little bird
      c.circle(cx - 2, cy + 3, 20);
      fillInk(c, WHITE, 3);
      cairo_move_to(cr, cx + 16, cy - 4);
      cairo_line_to(cr, cx + 30, cy - 1);
      cairo_line_to(cr, cx + 17, cy + 6);
      cairo_close_path(cr);
      fillInk(c, GOLD, 2.5);
      cairo_move_to(cr, cx - 14, cy + 2);
      cairo_curve_to(cr, cx - 6, cy + 14, cx + 6, cy + 12, cx + 4, cy + 2);
      strokeInk(c, 3);
      c.circle(cx + 6, cy - 6, 3);
      c.setColor(INK);
      cairo_fill(cr);
      break;
    }
    case Share::Line: {  // a speech bubble with a word inside
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Flattens the circle to an ellipse with half axes 28 and 22.4. The restore comes before
      // fillInk, so the path keeps its squashed shape but the pen does not, and the outline is
      // equally wide all round.
      cairo_scale(cr, 1.0, 0.8);
      c.circle(0, 0, 28);
      cairo_restore(cr);
      fillInk(c, WHITE, 3);
      cairo_move_to(cr, cx - 10, cy + 18);
      cairo_line_to(cr, cx - 18, cy + 30);
      cairo_line_to(cr, cx + 2, cy + 20);
      cairo_close_path(cr);
      fillInk(c, WHITE, 3);
      double tw = 0, th = 0;
      c.measureText("聊", 26, tw, th);
      c.text("聊", cx, cy - th / 2, 26, face, Align::Center);
      break;
    }
  }
}

void gearButton(Canvas& c) {
  cairo_t* cr = c.cr();
  const double cx = c.width() / 2.0, cy = c.height() / 2.0 - 2;
  c.circle(cx + 1, cy + 4, 35);
  c.setColor(INK, 0.25);
  cairo_fill(cr);
  c.circle(cx, cy, 35);
  fillInk(c, WOOD, kInk);
  // gear: twelve teeth
  cairo_new_sub_path(cr);
  for (int i = 0; i < 24; ++i) {
    // Each step covers 15 degrees, at radius 25 for a tooth and 19 for a gap. cairo_arc joins each
    // arc to the previous end with a straight line, and these lines are the sides of the teeth.
    const double a0 = i * M_PI / 12, a1 = (i + 1) * M_PI / 12;
    const double r = i % 2 == 0 ? 25 : 19;
    cairo_arc(cr, cx, cy, r, a0, a1);
  }
  cairo_close_path(cr);
  fillInk(c, CREAM, 3);
  // Drawn in the colour of the disc behind, so it reads as a hole through the gear.
  c.circle(cx, cy, 8);
  fillInk(c, WOOD, 3);
}

// Footer buttons: a tile with an icon and a caption.
enum class Menu { Office, Shop, Record };
void menuButton(Canvas& c, Menu kind) {
  cairo_t* cr = c.cr();
  // Both tables are indexed by the enum's value and must follow the order of Menu.
  const Rgb faces[] = {RED, GREEN, BLUE};
  const char* captions[] = {"事务所", "商店", "记录"};
  const Rgb face = faces[static_cast<int>(kind)];
  const double w = c.width() - 8.0, h = c.height() - 10.0;
  buttonFace(c, 4, 3, w, h, face, 22);
  const double ix = 50, iy = 3 + h * 0.45;
  switch (kind) {
    case Menu::Office:  // a little building with a roof
      cairo_move_to(cr, ix - 28, iy - 4);
      cairo_line_to(cr, ix, iy - 28);
      cairo_line_to(cr, ix + 28, iy - 4);
      cairo_close_path(cr);
      fillInk(c, RED_DARK, 3);
      c.roundedRect(ix - 22, iy - 6, 44, 32, 3);
      fillInk(c, PAPER, 3);
      c.roundedRect(ix - 7, iy + 6, 14, 20, 2);
      fillInk(c, WOOD, 2.5);
      break;
    case Menu::Shop:  // a shopping bag with a coin
      c.roundedRect(ix - 24, iy - 16, 48, 42, 6);
      fillInk(c, PAPER, 3);
      cairo_arc(cr, ix, iy - 16, 12, M_PI, 2 * M_PI);
      strokeInk(c, 4);
      coin(c, ix, iy + 6, 12);
      break;
    case Menu::Record:  // an open ledger with a medal ribbon
      c.roundedRect(ix - 28, iy - 22, 56, 46, 5);
      fillInk(c, PAPER, 3);
      cairo_move_to(cr, ix, iy - 22);
      cairo_line_to(cr, ix, iy + 24);
      strokeInk(c, 3);
      // Lines on the left page only, since the medal takes the right one; all three are gathered
      // in one path and inked by a single stroke.
      for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, ix - 22, iy - 12 + i * 10);
        cairo_line_to(cr, ix - 6, iy - 12 + i * 10);
      }
      strokeInk(c, 2);
      c.circle(ix + 14, iy, 9);
      fillInk(c, GOLD, 2.5);
      break;
  }
  double tw = 0, th = 0;
  c.measureText(captions[static_cast<int>(kind)], 30, tw, th);
  c.outlinedText(captions[static_cast<int>(kind)], 88 + (w - 88) / 2, 3 + (h * 0.86 - th) / 2, 30, WHITE, INK, 3.5,
                 Align::Center);
}

// A dark section bar with a gold caption at its left; the right part stays free for counters.
void sectionBar(Canvas& c, const std::string& caption, Rgb band) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  cairo_rectangle(cr, 0, 4, w, h - 8);
  gradientFill(c, 4, lighten(band, 0.12), h - 4, darken(band, 0.15));
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 4, w, h - 8);
  c.setColor(INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, 10);
  cairo_line_to(cr, w, 10);
  c.setColor(GOLD, 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // a coin as the bullet of the caption
  coin(c, 22, h / 2, 12);
  double tw = 0, th = 0;
  c.measureText(caption, h * 0.5, tw, th);
  c.outlinedText(caption, 42, (h - th) / 2, h * 0.5, GOLD, INK, 3);
}

void headerBar(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  cairo_rectangle(cr, 0, 0, w, h - 14);
  gradientFill(c, 0, lighten(NIGHT, 0.15), h - 14, NIGHT);
  // gradientFill kept the bar's rectangle. Left in place, it would be filled again along with the
  // first shadow row.
  cairo_new_path(cr);
  // a gold trim and a soft shadow under the bar
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, 0, h - 14 + i, w, 1);
    c.setColor(INK, 0.30 * (1 - i / 8.0));
    cairo_fill(cr);
  }
  cairo_rectangle(cr, 0, h - 20, w, 6);
  c.setColor(GOLD);
  cairo_fill(cr);
  // the money field (money counter ends 250 right of centre; 円 at 290)
  c.roundedRect(120, 10, 500, 44, 16);
  fillInk(c, PAPER, 3.5);
  // the income field below it, around its texts: the counter stands on row 83 and 回收中。
  // is centred on row 70
  c.roundedRect(200, 58, 420, 28, 12);
  fillInk(c, CREAM, 3);
  // With radius 26 the coin spans 62 to 114 and stays left of the money field, which starts at
  // 120.
  coin(c, 88, 34, 26);
  c.outlinedText("所持金", 20, 64, 20, GOLD, INK, 2.5);
}

void headerSign(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  // a hanging wooden signboard at the right edge
  cairo_move_to(cr, w * 0.3, 0);
  cairo_line_to(cr, w * 0.3, 12);
  cairo_move_to(cr, w * 0.8, 0);
  cairo_line_to(cr, w * 0.8, 12);
  strokeInk(c, 3);
  // Reaches past the right edge: 6 + 218 = 224 on a canvas 220 wide, so the canvas cuts the
  // board's right end off.
  c.panel(6, 10, w - 2, h - 16, 12, WOOD, 4);
  c.roundedRect(14, 17, w - 18, h - 30, 8);
  c.setColor(darken(WOOD, 0.2));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  double tw = 0, th = 0;
  c.measureText("钱庄风云", 30, tw, th);
  c.outlinedText("钱庄风云", w / 2 + 4, 10 + (h - 16 - th) / 2, 30, GOLD, INK, 3.5, Align::Center);
}

void footerBar(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  cairo_rectangle(cr, 0, 8, w, h - 8);
  gradientFill(c, 8, lighten(WOOD, 0.1), h, darken(WOOD, 0.25));
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 4, w, 8);
  c.setColor(GOLD);
  cairo_fill(cr);
  cairo_move_to(cr, 0, 4);
  cairo_line_to(cr, w, 4);
  strokeInk(c, 4);
  // wood grain
  for (int i = 0; i < 6; ++i) {
    // Six lines, from row 26 to 101. The index shifts the phase of the sine, so that neighbours do
    // not bend in step.
    const double y = 26 + i * 15;
    cairo_move_to(cr, 0, y);
    for (double x = 0; x <= w; x += 40) cairo_line_to(cr, x, y + 2.5 * std::sin(x * 0.03 + i));
    c.setColor(darken(WOOD, 0.3), 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
}

// What lies under the footer bar down to the bottom of the screen (on a phone, the strip of the
// banner ad): dark planks, the bar itself covering the top 113 rows.
void footerBase(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), plank = 34;
  const Rgb wood = darken(WOOD, 0.42);
  c.fill(wood);
  // Rounds up: 213 / 34 is a little over 6, so seven rows are drawn and the canvas cuts the last
  // one.
  for (int row = 0; row * plank < h; ++row) {
    const double y = row * plank;
    cairo_rectangle(cr, 0, y, w, plank);
    gradientFill(c, y, lighten(wood, 0.06), y + plank, darken(wood, 0.12));
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y + 0.5);
    cairo_line_to(cr, w, y + 0.5);
    // Even rows are jointed at 60, 280 and 500, odd rows at 170, 390 and 610. The joints are added
    // to the seam's path and stroked with it.
    for (double x = (row % 2) * 110 + 60; x < w; x += 220) {  // staggered butt joints
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y + plank);
    }
    c.setColor(INK, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x = (row % 2) * 110 + 48; x < w; x += 220) {  // nail heads beside each joint
      // x starts 12 left of the joint, so the two nails sit 12 to either side: 48 and 72 around
      // 60.
      for (double nx : {x, x + 24}) {
        c.circle(nx, y + plank / 2, 2.2);
        c.setColor(darken(wood, 0.45));
        cairo_fill(cr);
      }
    }
  }
  // Must come after the planks it darkens. Row 113 is the height menu_bg.png is registered with,
  // so the two change together.
  inkShade(c, 113, 0.45, 127, 0.0);  // the bar's shadow on the planks just under it
}

// The comment strip under a debtor's face: a speech band with its tail reaching up-left.
void commentStrip(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  c.panel(8, 22, w - 16, h - 30, 22, WHITE, 4);
  // The tail is left open along its base: the fill closes it by itself, while the stroke inks only
  // the two slanted sides.
  cairo_move_to(cr, 120, 26);
  cairo_line_to(cr, 150, 2);
  cairo_line_to(cr, 175, 26);
  c.setColor(WHITE);
  cairo_fill_preserve(cr);
  strokeInk(c);
  // Comes after the stroke, whose round ends at (120, 26) and (175, 26) dip into the strip; the
  // white patch covers them so the tail runs into the band without a line.
  cairo_rectangle(cr, 118, 24, 60, 8);
  c.setColor(WHITE);
  cairo_fill(cr);
}

// The door event's speech bubble: tail on the left toward the pleading face.
void doorBubble(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  // The balloon and its tail as one outline: both stroked at twice the ink width, then both
  // filled white, which leaves the outer half of the stroke and no seam where they meet.
  auto balloon = [&] {
    cairo_save(cr);
    cairo_translate(cr, w / 2 + 14, h / 2);
    // Scales a unit circle to the balloon: on 480 by 200, half axes of 218 and 92 around (254,
    // 100). The transform is undone before any stroke, so the ink is equally wide all round.
    cairo_scale(cr, (w - 44) / 2.0, (h - 16) / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
  };
  auto tail = [&] {
    // Both base points lie inside the balloon, so the white fills merge. The tip at x = 4 leaves
    // just room for the 4 of ink outside it.
    cairo_move_to(cr, 54, h / 2 - 30);
    cairo_line_to(cr, 4, h / 2 + 6);
    cairo_line_to(cr, 60, h / 2 + 26);
    cairo_close_path(cr);
  };
  // The order matters: both strokes first, then both fills. Filling the balloon before the tail is
  // stroked would leave some of the tail's ink across it.
  balloon();
  strokeInk(c, 2 * kInk);
  tail();
  strokeInk(c, 2 * kInk);
  c.setColor(WHITE);
  balloon();
  cairo_fill(cr);
  tail();
  cairo_fill(cr);
  // shaky sweat lines: the debtor is nervous
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, w - 60 + i * 14, 20 + i * 4);
    cairo_line_to(cr, w - 54 + i * 14, 34 + i * 4);
  }
  strokeInk(c, 3);
}

void divider(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  cairo_move_to(cr, 14, h / 2);
  cairo_line_to(cr, w - 14, h / 2);
  c.setColor(INK);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (double x : {7.0, w - 7.0}) {
    cairo_move_to(cr, x, h / 2 - 5);
    cairo_line_to(cr, x + 5, h / 2);
    cairo_line_to(cr, x, h / 2 + 5);
    cairo_line_to(cr, x - 5, h / 2);
    cairo_close_path(cr);
    c.setColor(GOLD);
    cairo_fill(cr);
  }
}

// Loading bar frame and fill share one size: both are placed at the same point.
void loadingFrame(Canvas& c) {
  // Half the height as the radius gives round ends. The stroke reaches 2 inwards, to 6, and
  // loadingFill begins at 10, so a rim of 4 shows along the fill's sides.
  c.roundedRect(4, 4, c.width() - 8, c.height() - 8, (c.height() - 8) / 2.0);
  fillInk(c, NIGHT, kInk);
}
void loadingFill(Canvas& c) {
  cairo_t* cr = c.cr();
  const double h = c.height() - 20;
  cairo_rectangle(cr, 10, 10, c.width() - 20, h);
  gradientFill(c, 10, lighten(GOLD, 0.3), 10 + h, GOLD_DARK);
  // Drops the rectangle kept by gradientFill; otherwise the white below would cover the whole bar
  // and not just the stripes.
  cairo_new_path(cr);
  for (double x = 0; x < c.width(); x += 28) {
    // Each stripe is 10 wide, leans 14 to the right going up, and repeats every 28.
    cairo_move_to(cr, x + 10, 10 + h);
    cairo_line_to(cr, x + 24, 10);
    cairo_line_to(cr, x + 34, 10);
    cairo_line_to(cr, x + 20, 10 + h);
    cairo_close_path(cr);
  }
  c.setColor(WHITE, 0.22);
  cairo_fill(cr);
}

// Centres on the whole canvas, since there is no face or lip here as in captionButton.
void caption(Canvas& c, const std::string& text, double size, Rgb colour) {
  double tw = 0, th = 0;
  c.measureText(text, size, tw, th);
  c.outlinedText(text, c.width() / 2.0, (c.height() - th) / 2.0, size, colour, INK, 4, Align::Center);
}

}  // namespace

void registerWidgets(Registry& r) {
  // windows and their buttons
  r.frame("parts0", "window_waku.png", sized(180, 180, windowFrame));
  r.frame("parts0", "batsu.png", sized(70, 70, closeButton));
  r.frame("parts0", "plus.png", sized(90, 90, plusButton));
  r.frame("parts0", "ok_btn.png", button(220, 86, GREEN, "OK", false));
  r.frame("parts0", "yes_btn.png", button(220, 86, RED, "是", false));
  r.frame("parts0", "no_btn.png", button(220, 86, BLUE, "否", false));
  r.frame("parts0", "skip_btn.png", iconButton(170, 70, NIGHT, "跳过", Icon::Up, false));
  r.frame("parts0", "btn_release_0.png", iconButton(280, 96, RED, "融资", Icon::Coin, false));
  for (int i = 0; i < 3; ++i) {
    const char* caption = i == 2 ? "已増建" : "増建";
    const Icon mark = i == 0 ? Icon::Hammer : i == 1 ? Icon::Lock : Icon::Check;
    r.frame("parts0", "btn_build_" + std::to_string(i) + ".png", iconButton(280, 96, GOLD_DARK, caption, mark, i != 0));
  }
  r.frame("parts0", "btn_summons.png", iconButton(280, 96, GREEN, "升级", Icon::Up, false));
  r.frame("parts0", "btn_summons_g.png", iconButton(280, 96, GREEN, "升级", Icon::Up, true));
  for (int i = 0; i < 2; ++i) {
    r.frame("parts0", "btn_review_" + std::to_string(i) + ".png", iconButton(220, 86, BLUE, "评论", Icon::Star, i == 1));
    r.frame("parts0", "btn_review_use_" + std::to_string(i) + ".png", button(220, 86, RED, "使用", i == 1));
  }
  r.frame("parts0", "btn_use.png", button(220, 86, GREEN, "使用", false));
  r.frame("parts0", "btn_use_g.png", button(220, 86, GREEN, "使用", true));
  r.frame("parts0", "btn_use_y.png", iconButton(220, 86, GOLD_DARK, "使用中", Icon::Check, false));
  // the settings window's save code: out to the clipboard, in from it
  r.frame("parts0", "btn_save_export.png", button(190, 76, BLUE, "导出存档", false, 28));
  r.frame("parts0", "btn_save_import.png", button(190, 76, WOOD, "导入存档", false, 28));
  // the window of an unreadable save, in the browser: the damaged files downloaded as they are
  r.frame("parts0", "btn_save_download.png", button(250, 76, GOLD_DARK, "下载损坏的文件", false, 28));
  r.frame("parts0", "on.png", sized(140, 64, [](Canvas& c) { toggle(c, true); }));
  r.frame("parts0", "off.png", sized(140, 64, [](Canvas& c) { toggle(c, false); }));
  r.frame("parts0", "sns_f.png", sized(100, 100, [](Canvas& c) { shareMark(c, Share::Face); }));
  r.frame("parts0", "sns_t.png", sized(100, 100, [](Canvas& c) { shareMark(c, Share::Bird); }));
  r.frame("parts0", "sns_l.png", sized(100, 100, [](Canvas& c) { shareMark(c, Share::Line); }));
  r.frame("parts0", "border.png", sized(460, 14, divider));

  // header, footer and comment strips
  r.frame("parts1", "top_f_header.png", sized(640, 110, headerBar));
  r.frame("parts1", "top_right.png", sized(220, 76, headerSign));
  r.frame("parts1", "top_config_btn.png", sized(80, 80, gearButton));
  r.frame("parts1", "menu_bg.png", sized(640, 113, footerBar));
  r.frame("parts1", "menu_bg_base.png", sized(640, 213, footerBase));
  addMargin(r, "menu_bg_base.png", sized(640, 213, footerBase));
  r.frame("parts1", "menu0_b.png", sized(200, 92, [](Canvas& c) { menuButton(c, Menu::Office); }));
  r.frame("parts1", "menu1_b.png", sized(200, 92, [](Canvas& c) { menuButton(c, Menu::Shop); }));
  r.frame("parts1", "menu2_b.png", sized(200, 92, [](Canvas& c) { menuButton(c, Menu::Record); }));
  r.frame("parts1", "top_f_footer.png", sized(640, 120, commentStrip));
  r.frame("parts1", "d_talk.png", sized(480, 200, doorBubble));

  // section bars of the shop and the record pages
  r.frame("parts1", "shop_bar_i.png", sized(640, 56, [](Canvas& c) { sectionBar(c, "道具", RED_DARK); }));
  r.frame("parts1", "shop_bar_o.png", sized(640, 56, [](Canvas& c) { sectionBar(c, "事务所増建", GREEN_DARK); }));
  r.frame("parts1", "shop_bar_s.png", sized(640, 56, [](Canvas& c) { sectionBar(c, "债务者事务所", NIGHT); }));
  r.frame("parts1", "record_bar_r.png", sized(640, 56, [](Canvas& c) { sectionBar(c, "记录", NIGHT); }));
  r.frame("parts1", "record_bar_m.png", sized(640, 56, [](Canvas& c) { sectionBar(c, "奖牌", RED_DARK); }));
  r.frame("parts1", "record_bar_s.png", sized(640, 56, [](Canvas& c) { sectionBar(c, "故事", GREEN_DARK); }));

  // loading screen
  r.frame("parts1", "l_bar_bg.png", sized(480, 48, loadingFrame));
  r.frame("parts1", "l_bar.png", sized(480, 48, loadingFill));
  r.frame("parts1", "l_txt.png", sized(320, 64, [](Canvas& c) { caption(c, "读取中…", 40, WHITE); }));
}

}  // namespace bake::ui

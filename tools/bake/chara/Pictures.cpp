// The character pictures: portraits, strip and desk walkers, faces, story speakers, shop rows and
// covers, the intruder, the boss's car and its hit, and the story balloons.
#include "tools/bake/chara/Pictures.h"

#include "tools/bake/chara/Cast.h"
#include "tools/bake/chara/Figure.h"
#include "tools/bake/chara/Pen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace bake::chara {

using namespace palette;

namespace {

// Each picture is built the same way: a public function picks a look and a pose, and paint() gives
// its drawing lambda a new canvas and hands back the finished image. The lambda first sets the
// transform that fits the figure into the picture, then draws back to front, because later shapes
// cover earlier ones. figureTop() feeds that fit, so the feet or the head land at a known height
// whatever the hair. Portraits go through drawPortrait(), which the single portrait and the shop
// row share at different scales. Transforms and clips live in the cairo context and last until a
// Saved scope ends.
constexpr Rgb VEIL{0.26, 0.28, 0.38};
constexpr Rgb SHADOW_FILL{0.12, 0.13, 0.20};

// Highest point of a figure (figure units), so tall hair stays inside the picture.
double figureTop(const Look& look) {
  // The first match wins, so the order decides for a look with two features: a fedora over an updo
  // counts as -82, not -84. Up is negative, and the callers subtract this value to get a height.
  if (look.hairStyle == HairStyle::Mohawk) return -112;
  if (look.hairStyle == HairStyle::Pompadour) return -106;
  if (look.hairStyle == HairStyle::Messy) return -92;
  if (look.fedora) return -82;
  if (look.hairStyle == HairStyle::Updo) return -84;
  return -70;
}

// Clothes of a debtor at a prosperity level: shabby and faded at 1, as described from 2 on.
Look lookAtLevel(const Look& base, int level) {
  // Works on a copy, so the shared look of the debtor keeps its full colours for the other levels.
  Look look = base;
  if (level == 1) {
    look.top = mix(look.top, GRAY, 0.35);
    look.bottom = mix(look.bottom, GRAY, 0.35);
  }
  return look;
}

// Levels 1 and 2 share a mood; the default takes level 4 and anything outside 1 to 3, as in
// drawBackdrop().
Mood moodAtLevel(int level) {
  switch (level) {
    case 1: return Mood::Normal;
    case 2: return Mood::Normal;
    case 3: return Mood::Smug;
    default: return Mood::Happy;
  }
}

// Four tips at distance r alternate with four waist points a quarter of r out on both axes. With r
// = 8 the top tip is at (x, y - 8) and the next waist at (x + 2, y - 2), which gives the pinched
// star.
void sparkle(const Pen& pen, double x, double y, double r, Rgb color = GOLD) {
  pen.part(poly({{x, y - r}, {x + r * 0.25, y - r * 0.25}, {x + r, y}, {x + r * 0.25, y + r * 0.25}, {x, y + r},
                 {x - r * 0.25, y + r * 0.25}, {x - r, y}, {x - r * 0.25, y - r * 0.25}}),
           color, 2, false);
}

// The room behind a portrait: bare concrete, a plain office, an office with a view, a golden hall.
void drawBackdrop(const Pen& pen, int level, double w, double h) {
  // Positions are fractions of w and h, while some small details have fixed sizes. Nothing here
  // keeps to the rounded frame; the clip set by drawPortrait() does that.
  switch (level) {
    case 1: {
      pen.fill(rect(0, 0, w, h), {0.70, 0.70, 0.68});
      pen.line({{w * 0.12, h * 0.08}, {w * 0.2, h * 0.2}, {w * 0.16, h * 0.3}, {w * 0.24, h * 0.42}}, 2.5,
               GRAY_DARK);
      pen.line({{w * 0.86, h * 0.5}, {w * 0.8, h * 0.6}, {w * 0.88, h * 0.7}}, 2.5, GRAY_DARK);
      pen.line({{w * 0.78, 0}, {w * 0.78, h * 0.16}}, 2.5);
      pen.part(ellipse(w * 0.78, h * 0.2, 9, 11), {0.99, 0.94, 0.60}, 2.5, false);
      break;
    }
    case 2: {
      pen.fill(rect(0, 0, w, h), CREAM);
      pen.part(rect(w * 0.06, h * 0.1, w * 0.26, h * 0.3, 4), {0.74, 0.88, 0.98}, 3, false);
      pen.line({{w * 0.19, h * 0.1}, {w * 0.19, h * 0.4}}, 2.5);
      pen.fill(rect(0, h * 0.8, w, h * 0.2), mix(WOOD, CREAM, 0.5));
      break;
    }
    case 3: {
      pen.fill(rect(0, 0, w, h), mix(GREEN, WHITE, 0.6));
      pen.part(rect(w * 0.05, h * 0.08, w * 0.34, h * 0.36, 4), NIGHT, 3, false);
      for (int i = 0; i < 5; ++i) {
        // The term i * 7 % 5 runs 0, 2, 4, 1, 3, an uneven skyline without random numbers, so
        // every bake gives the same picture. At h = 300 the buildings are 30, 51, 72, 40.5 and
        // 61.5 high, all standing on the window's lower edge at h * 0.44.
        const double bx = w * (0.07 + i * 0.065), bh = h * (0.1 + (i * 7 % 5) * 0.035);
        pen.fill(rect(bx, h * 0.44 - bh, w * 0.05, bh), mix(NIGHT, BLUE, 0.5));
        pen.fill(rect(bx + w * 0.012, h * 0.44 - bh + 6, 3, 3), GOLD);
      }
      pen.fill(ellipse(w * 0.32, h * 0.15, 5, 5), CREAM);
      pen.part(rect(w * 0.8, h * 0.72, w * 0.14, h * 0.2, 3), WOOD, 2.5, false);
      for (int i = 0; i < 4; ++i)
        pen.part(ellipse(w * (0.82 + i * 0.035), h * (0.62 - (i % 2) * 0.06), 10, 18), GREEN, 2.5, false);
      break;
    }
    default: {
      pen.fill(rect(0, 0, w, h), GOLD);
      // The rays are drawn around their own origin; the scope puts the transform back before the
      // figure is placed.
      Saved s(pen.cr());
      cairo_translate(pen.cr(), w / 2, h * 0.4);
      // Steps of two leave every second sector gold: eight rays of 22.5 degrees with equal gaps.
      // Their length w reaches past the corners of a square picture, so the ray ends stay out of
      // sight.
      for (int i = 0; i < 16; i += 2) {
        const double a0 = i * M_PI / 8, a1 = (i + 1) * M_PI / 8;
        pen.fill(poly({{0, 0}, {std::cos(a0) * w, std::sin(a0) * w}, {std::cos(a1) * w, std::sin(a1) * w}}),
                 {0.99, 0.86, 0.40});
      }
      break;
    }
  }
}

// A portrait in a 300 x 300 box (units; the caller scales it to its picture).
void drawPortrait(const Pen& pen, const Look& who, int level, bool veiled) {
  const double size = 300, inset = 6, radius = 28;
  // A veiled portrait takes level 2 here and pose level 0 below, so its silhouette does not depend
  // on the level asked for.
  const Look look = lookAtLevel(who, veiled ? 2 : level);
  // One path serves the drop shadow, the clip and the final outline, so the three cannot drift
  // apart.
  const Path frame = rect(inset, inset, size - 2 * inset, size - 2 * inset, radius);
  pen.canvas().setColor(INK, 0.12);
  {
    Saved s(pen.cr());
    cairo_translate(pen.cr(), 1.5, 4);
    pen.fill(frame, INK, 0.15);
  }
  {
    Saved s(pen.cr());
    // Path builders add to the current path, so anything left over from earlier drawing would
    // otherwise become part of the clip.
    cairo_new_path(pen.cr());
    frame(pen.cr());
    cairo_clip(pen.cr());
    if (veiled) pen.fill(rect(0, 0, size, size), VEIL);
    else drawBackdrop(pen, level, size, size);
    const double scale = 1.38;
    // Moves the figure down only when its hair needs the room. A mohawk (-112) gives 12 + 154.56 =
    // 166.56, which puts its top exactly at y = 12; a plain head (-70) gives 108.6, so the usual
    // 132 holds.
    const double cy = std::max(132.0, inset + 6 - figureTop(look) * scale);
    cairo_translate(pen.cr(), size / 2, cy);
    cairo_scale(pen.cr(), scale, scale);
    Pose pose;
    pose.fullBody = false;
    pose.level = veiled ? 0 : level;
    pose.mood = veiled ? Mood::Normal : moodAtLevel(level);
    if (veiled) drawSilhouette(pen, look, pose, SHADOW_FILL);
    else drawFigure(pen, look, pose);
  }
  // Drawn after the scope has lifted the clip and the figure's scale, so the position and size are
  // in the 300-unit box.
  if (veiled) pen.canvas().outlinedText("?", size / 2, 60, 130, WHITE, INK, 5, Align::Center);
  if (!veiled && level == 4) {
    sparkle(pen, 40, 50, 14, WHITE);
    sparkle(pen, 262, 90, 10, WHITE);
    sparkle(pen, 250, 36, 7, WHITE);
  }
  // Comes last and unclipped: inside the clip the outer half of the line would be lost, and drawn
  // earlier it would be covered by the backdrop and the figure.
  pen.stroke(frame, 4);
}

// Helper: a canvas with a pen, drawn by `draw`, returned as an image.
template <typename F>
engine::Image paint(int w, int h, F&& draw) {
  // The pen keeps a reference to the canvas, so the canvas has to be declared first and outlive
  // it. Drawing starts in plain pixels, and the image is taken only after `draw` has returned.
  Canvas canvas(w, h);
  Pen pen(canvas);
  draw(pen);
  return canvas.toImage();
}

// The offset is in units of the current transform; the balloons draw without scaling, so there it
// is 2 pixels right and 5 down.
void drawBalloonShadow(const Pen& pen, const Path& shape) {
  Saved s(pen.cr());
  cairo_translate(pen.cr(), 2, 5);
  pen.fill(shape, INK, 0.16);
}

// Fills every shape over the ink outline of all of them, so overlapping shapes read as one.
void drawMerged(const Pen& pen, const std::vector<Path>& shapes, Rgb fill, double outlinePx) {
  // The three passes must not be folded into one loop: a shape's outline would then run across the
  // fill of the one before it. The stroke is centred on the edge and the fills hide its inner
  // half, hence the doubled width: 3.5 asked for is stroked 7 wide and shows 3.5 outside.
  for (const Path& p : shapes) drawBalloonShadow(pen, p);
  for (const Path& p : shapes) pen.stroke(p, outlinePx * 2);
  for (const Path& p : shapes) pen.fill(p, fill);
}

Path burst(double cx, double cy, double rx, double ry, int spikes, double depth, double twist = 0) {
  // Captures by value because the path is run after this function has returned.
  return [=](cairo_t* cr) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < spikes * 2; ++i) {
      const double a = i * M_PI / spikes + twist;
      // Even points are tips and odd ones notches: a depth of 0.36 pulls the notches in to 0.64 of
      // the radius.
      const double k = (i % 2 == 0) ? 1.0 : 1.0 - depth;
      // Every second tip is 6% longer, which breaks the regular look. With an odd number of
      // spikes, such as 11, two long tips meet where the outline closes (points 20 and 0).
      const double jitter = (i % 4 == 0) ? 1.06 : 1.0;
      const double x = cx + std::cos(a) * rx * k * jitter, y = cy + std::sin(a) * ry * k * jitter;
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
  };
}

}  // namespace

engine::Image debtorPortrait(int index, int level, bool veiled) {
  // the portrait is drawn on its 300-unit layout and scaled down to fit above the windows' texts
  return paint(kPortraitSize, kPortraitSize, [&](const Pen& pen) {
    // The 300.0 keeps this a floating-point division; with integers 160 / 300 would be 0. Outlines
    // are measured in output pixels and do not shrink with this scale of about 0.53.
    cairo_scale(pen.cr(), kPortraitSize / 300.0, kPortraitSize / 300.0);
    drawPortrait(pen, debtorLook(index), level, veiled);
  });
}

engine::Image stripCharacter(int index, int frame) {
  const Look& look = debtorLook(index);
  return paint(90, 120, [&](const Pen& pen) {
    // Fits the span from the top of the hair to the ground line at 168 into 117 pixels. A mohawk
    // gives 117 / 280 = 0.418, a plain head 117 / 238 = 0.492. The translation below puts the
    // ground at y = 118 and so the top at y = 1.
    const double s = std::min(0.5, 117.0 / (168 - figureTop(look)));
    cairo_translate(pen.cr(), 45, 118 - 168 * s);
    cairo_scale(pen.cr(), s, s);
    pen.fill(ellipse(0, 164, 40, 7), INK, 0.18);
    Pose pose;
    pose.facing = -0.6;
    pose.step = frame;
    drawFigure(pen, look, pose);
  });
}

engine::Image deskWalker(int index, int frame) {
  const Look& look = debtorLook(index);
  return paint(70, 100, [&](const Pen& pen) {
    // Same fit as stripCharacter() for a smaller picture: 97 pixels between top and ground, with
    // the ground at y = 98.
    const double s = std::min(0.42, 97.0 / (168 - figureTop(look)));
    cairo_translate(pen.cr(), 35, 98 - 168 * s);
    cairo_scale(pen.cr(), s, s);
    pen.fill(ellipse(0, 164, 40, 7), INK, 0.18);
    Pose pose;
    pose.view = View::Back;
    pose.step = frame;
    drawFigure(pen, look, pose);
  });
}

engine::Image face(int index) {
  // Every index from kDebtorCount up means the boss, so debtorLook() is not asked for an index
  // past the debtors.
  const bool boss = index >= kDebtorCount;
  const Look& look = boss ? bossLook() : debtorLook(index);
  return paint(200, 200, [&](const Pen& pen) {
    const double s = boss ? 1.1 : 1.25;
    // Leaves 8 pixels above the hair: a mohawk at scale 1.25 moves the origin down to 148, while a
    // plain head on the boss's 1.1 would need only 85 and gets 92.
    cairo_translate(pen.cr(), 100, std::max(92.0, 8 - figureTop(look) * s));
    cairo_scale(pen.cr(), s, s);
    Pose pose;
    pose.fullBody = false;
    pose.mood = boss ? Mood::Grin : Mood::Pleading;
    pose.clasped = !boss;
    drawFigure(pen, look, pose);
  });
}

engine::Image speaker(const Look& look, Mood mood, bool propRaised) {
  return paint(180, 240, [&](const Pen& pen) {
    // the boss is drawn larger than life: he fills the picture
    const double s = look.build > 1.2 ? 1.12 : 1.0;
    // The origin is lowered by the scaled height of the figure, so the enlarged boss keeps the
    // same 10 pixels of headroom: a plain head at 1.12 gives 88.4 instead of 82.
    cairo_translate(pen.cr(), 94, std::max(82.0, 10 - figureTop(look) * s));
    cairo_scale(pen.cr(), s, s);
    Pose pose;
    pose.fullBody = false;
    pose.facing = -0.5;
    pose.mood = mood;
    pose.propRaised = propRaised;
    drawFigure(pen, look, pose);
  });
}

engine::Image shopRow(int index, bool veiled) {
  // Veiled rows show one anonymous stranger, so the ten of them are the same picture and the
  // atlas keeps a single copy.
  static const Look stranger;
  // The index is not used for a veiled row, which is what makes those rows identical.
  const Look& who = veiled ? stranger : debtorLook(index);
  return paint(620, 150, [&](const Pen& pen) {
    // Four cells of 155 fill the 620 pixels. A 136-pixel portrait is centred in each with 9.5
    // pixels at the sides and 7 above and below, so the third one starts at x = 319.5.
    const double cell = 155, box = 136;
    for (int c = 0; c < 4; ++c) {
      {
        Saved s(pen.cr());
        cairo_translate(pen.cr(), c * cell + (cell - box) / 2, (150 - box) / 2);
        cairo_scale(pen.cr(), box / 300, box / 300);
        drawPortrait(pen, who, c + 1, veiled);
      }
      // level badge in the lower left corner of the cell
      const double bx = c * cell + 12, by = 112;
      // The portrait's scope has ended, so the badge is placed in row pixels and lies over the
      // portrait's lower edge.
      pen.part(rect(bx, by, 52, 28, 10), veiled ? GRAY : GOLD, 3, false);
      pen.canvas().text("Lv" + std::to_string(c + 1), bx + 26, by + 1, 20, INK, Align::Center);
    }
  });
}

engine::Image shopCover(int firstHidden, int style) {
  return paint(620, 150, [&](const Pen& pen) {
    const double cell = 155;
    // Leaves 4 pixels free at both ends: with two cells open the cover starts at 314 and is 302
    // wide, ending at 616. The cell width must match the one in shopRow(), or the cover would cut
    // through a portrait.
    const double x0 = firstHidden * cell + 4, w = 620 - x0 - 4;
    const Path cover = rect(x0, 4, w, 142, 20);
    Saved s(pen.cr());
    // Any style other than 1 gets the taped cover.
    if (style == 1) {
      pen.fill(cover, NIGHT, 0.93);
      pen.stroke(cover, 4);
    } else {
      pen.part(cover, {0.90, 0.86, 0.78}, 4, false);
      // Trims the tape to the rounded cover. The clip ends with this block, so the padlocks are
      // drawn without it.
      Saved clip(pen.cr());
      cairo_new_path(pen.cr());
      cover(pen.cr());
      cairo_clip(pen.cr());
      for (double band : {4.0, 124.0}) {
        pen.fill(rect(x0, band, w, 22), GOLD);
        // A stripe leans 30 pixels to the right over the height of the band, so the row starts 30
        // early to leave no bare wedge at the left edge. Stripes are 14 wide at a step of 28,
        // which makes black and gold equally broad.
        for (double x = x0 - 30; x < x0 + w + 30; x += 28)
          pen.fill(poly({{x, band + 22}, {x + 14, band + 22}, {x + 30, band}, {x + 16, band}}), INK);
      }
    }
    for (int c = firstHidden; c < 4; ++c) {
      const double cx = c * cell + cell / 2;
      // padlock
      const Rgb body = style == 1 ? GOLD : GRAY_DARK;
      // With y pointing down, the arc from pi to 2 pi is the upper half circle. The 9-pixel ink
      // line under the 4-pixel metal one leaves an outline of 2.5 on each side, and the lock body
      // drawn next hides the open ends.
      pen.stroke([=](cairo_t* cr) { cairo_arc(cr, cx, 60, 16, M_PI, 2 * M_PI); }, 9, INK);
      pen.stroke([=](cairo_t* cr) { cairo_arc(cr, cx, 60, 16, M_PI, 2 * M_PI); }, 4, Rgb{0.80, 0.82, 0.86});
      pen.part(rect(cx - 25, 58, 50, 40, 8), body, 3);
      pen.part(ellipse(cx, 74, 5, 5), INK, 0, false);
      pen.fill(rect(cx - 2, 76, 4, 10), INK);
      if (style == 1) {
        pen.canvas().outlinedText("?", cx + 38, 18, 40, WHITE, INK, 3, Align::Center);
      } else {
        pen.canvas().outlinedText("未解锁", cx, 98, 20, RED, WHITE, 2.5, Align::Center);
      }
    }
  });
}

engine::Image intruder(int poseIndex) {
  const Look& look = intruderLook();
  return paint(200, 260, [&](const Pen& pen) {
    const double s = 0.84;
    // The hop is applied after the ground shadow and before the figure's scale, so it counts in
    // output pixels.
    double hop = 0;
    Pose pose;
    pose.mood = Mood::Smug;
    switch (poseIndex) {
      case 1:
      case 2:
        pose.facing = 0.6;
        // Poses 1 and 2 map to walking steps 0 and 1.
        pose.step = poseIndex - 1;
        break;
      case 3:
        pose.mood = Mood::Shout;
        pose.propRaised = true;
        break;
      case 4:
        pose.mood = Mood::Angry;
        pose.propRaised = true;
        hop = 10;
        break;
      default:
        pose.propRaised = true;
        break;
    }
    // Puts the ground line at 168 on y = 256, so all poses stand at the same height.
    cairo_translate(pen.cr(), 92, 256 - 168 * s);
    {
      // The shadow gets its own scope, so it stays on the ground while the figure hops, and its
      // scale is not applied a second time to the figure.
      Saved sh(pen.cr());
      cairo_scale(pen.cr(), s, s);
      pen.fill(ellipse(0, 164, 50, 8), INK, 0.2);
    }
    cairo_translate(pen.cr(), 0, -hop);
    cairo_scale(pen.cr(), s, s);
    drawFigure(pen, look, pose);
    if (poseIndex == 3 || poseIndex == 4) {  // shout lines
      // The sign of k spreads or narrows the fan: the upper line starts at y = -48 in pose 3 and
      // at -32 in pose 4, the lower one at 20 and at 8. The lines share the figure's transform and
      // rise with its hop.
      const double k = poseIndex == 3 ? 1 : -1;
      pen.line({{-64, -40 - 8 * k}, {-82, -52 - 8 * k}}, 4);
      pen.line({{-68, -12}, {-90, -14}}, 4);
      pen.line({{-62, 14 + 6 * k}, {-80, 24 + 6 * k}}, 4);
    }
  });
}

engine::Image car() {
  return paint(360, 200, [](const Pen& pen) {
    constexpr Rgb BODY{0.12, 0.12, 0.15};
    constexpr Rgb GLASS{0.55, 0.66, 0.78};
    // From here on the order is the depth: ground shadow, cabin, glass, driver, body, wheels.
    // Moving a block changes what covers what.
    pen.fill(ellipse(180, 186, 160, 10), INK, 0.22);
    // speed lines behind
    for (int i = 0; i < 3; ++i) pen.line({{330.0, 70.0 + i * 30}, {356.0, 70.0 + i * 30}}, 4, GRAY);
    // cabin
    const Path cabin = blob({{86, 104}, {118, 50}, {160, 38}, {250, 38}, {286, 60}, {304, 104}});
    pen.part(cabin, BODY, 4);
    pen.part(poly({{120, 98}, {138, 58}, {186, 52}, {186, 98}}), GLASS, 3, false);
    pen.part(poly({{196, 52}, {248, 52}, {276, 72}, {282, 98}, {196, 98}}), GLASS, 3, false);
    // the boss at the wheel: a round head in sunglasses
    {
      Saved s(pen.cr());
      // The head is laid out around its own centre, so one translation moves the whole driver. At
      // 18 x 17 it stays within the front pane, which spans 120 to 186 across and 52 to 98 down.
      cairo_translate(pen.cr(), 166, 78);
      pen.part(ellipse(0, 0, 18, 17), bossLook().skin, 2.5, false);
      pen.part(ellipse(0, -12, 16, 8), INK, 0, false);
      pen.part(rect(-16, -3, 14, 8, 3), INK, 0, false);
      pen.part(rect(0, -3, 14, 8, 3), INK, 0, false);
      pen.line({{-7, 10}, {3, 10}}, 2.5);
    }
    pen.line({{130, 62}, {144, 90}}, 4, WHITE);
    pen.line({{206, 60}, {214, 76}}, 4, WHITE);
    // body
    const Path body = blob({{14, 124}, {30, 104}, {110, 96}, {300, 96}, {342, 108}, {348, 140}, {330, 164},
                            {30, 164}, {12, 150}});
    // Painted after the cabin, so it hides the cabin's lower edge at y = 104 and the two read as
    // one car.
    pen.part(body, BODY, 4);
    pen.line({{36, 118}, {320, 116}}, 3, {0.45, 0.47, 0.55});
    pen.line({{188, 100}, {188, 160}}, 2.5, {0.35, 0.36, 0.42});
    pen.part(rect(200, 124, 18, 5, 2), {0.75, 0.76, 0.80}, 2, false);
    // lights, bumpers
    pen.part(ellipse(26, 124, 11, 8), {0.99, 0.92, 0.55}, 3, false);
    pen.part(rect(330, 112, 12, 14, 3), RED, 2.5, false);
    pen.part(rect(8, 144, 40, 10, 4), {0.80, 0.82, 0.86}, 3, false);
    pen.part(rect(316, 144, 36, 10, 4), {0.80, 0.82, 0.86}, 3, false);
    pen.part(rect(24, 132, 10, 8, 2), GOLD, 2, false);
    // wheels
    for (double x : {86.0, 276.0}) {
      // The wheels reach from y = 130 to 190 and cover the body's lower edge at 164, so the body
      // needs no wheel arches.
      pen.part(ellipse(x, 160, 30, 30), {0.10, 0.10, 0.11}, 4, false);
      pen.part(ellipse(x, 160, 15, 15), {0.80, 0.82, 0.86}, 3, false);
      pen.fill(ellipse(x, 160, 5, 5), GRAY_DARK);
    }
    // dust kicked up behind
    for (int i = 0; i < 3; ++i)
      pen.part(ellipse(318.0 + i * 14, 176.0 - i * 8, 12.0 - i * 2, 9.0 - i * 2), {0.90, 0.88, 0.84}, 2.5, false);
  });
}

engine::Image carEffect() {
  return paint(260, 260, [](const Pen& pen) {
    // The two bursts differ in spike count and twist, so their tips do not line up and red never
    // mirrors gold.
    pen.part(burst(130, 130, 126, 122, 14, 0.36, 0.1), GOLD, 4, false);
    pen.part(burst(130, 130, 86, 82, 11, 0.3, 0.3), RED, 3.5, false);
    pen.canvas().outlinedText("砰!", 130, 86, 72, WHITE, INK, 5, Align::Center);
    sparkle(pen, 40, 46, 12, WHITE);
    sparkle(pen, 220, 210, 10, WHITE);
  });
}

engine::Image balloon(BalloonKind kind) {
  return paint(460, 190, [kind](const Pen& pen) {
    switch (kind) {
      case BalloonKind::Speech: {
        const Path body = rect(10, 16, 418, 158, 62);
        // The tail starts at x = 400, inside the body that ends at 428. Without that overlap
        // drawMerged() would leave an ink line between them.
        const Path tail = blob({{400, 100}, {458, 122}, {404, 142}});
        drawMerged(pen, {body, tail}, WHITE, 3.5);
        break;
      }
      case BalloonKind::Shout: {
        // spikes around a squarish oval, so the text box has room at both ends
        const Path body = [](cairo_t* cr) {
          const double cx = 228, cy = 98, a = 226, b = 88;
          const int n = 44;
          cairo_new_sub_path(cr);
          for (int i = 0; i < n; ++i) {
            // The small offset turns the points slightly, so no tip sits exactly on an axis.
            const double t = i * 2 * M_PI / n + 0.04;
            const double c = std::cos(t), sn = std::sin(t);
            // Notch depth cycles through 0.93, 0.905 and 0.88 for a hand-drawn edge, while the
            // tips stay on the full outline.
            const double k = (i % 2 == 0) ? 1.0 : 0.93 - 0.025 * ((i / 2) % 3);
            // An exponent below 1 pushes the points outwards: at 45 degrees x reaches about 83% of
            // the half width instead of 71%. The sign is taken off and put back because a negative
            // base with a fractional exponent yields NaN.
            const double x = cx + a * k * (c < 0 ? -1 : 1) * std::pow(std::abs(c), 0.55);
            const double y = cy + b * k * (sn < 0 ? -1 : 1) * std::pow(std::abs(sn), 0.55);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
          }
          cairo_close_path(cr);
        };
        const Path tail = poly({{414, 96}, {459, 124}, {408, 134}});
        drawMerged(pen, {body, tail}, WHITE, 3.5);
        break;
      }
      case BalloonKind::Thought: {
        std::vector<Path> puffs;
        // scallops around a rounded box
        const double left = 44, right = 392, top = 40, bottom = 150;
        // Nine puffs a row, from x = 44 to 364, with the lower row shifted by half a step. The
        // radius of 32 is more than half the step of 40, so neighbours overlap and leave no gap in
        // the outline.
        for (double x = left; x <= right; x += 40) {
          puffs.push_back(ellipse(x, top, 32, 26));
          puffs.push_back(ellipse(x + 20, bottom, 32, 26));
        }
        for (double y = top + 30; y < bottom; y += 38) {
          puffs.push_back(ellipse(left - 12, y, 26, 28));
          puffs.push_back(ellipse(right + 14, y + 6, 26, 28));
        }
        // Fills the middle, which the puffs leave open: the upper row reaches down to 66 and the
        // lower one up to 124.
        puffs.push_back(rect(left - 10, top, right - left + 30, bottom - top, 20));
        drawMerged(pen, puffs, WHITE, 3.5);
        // These bubbles stand apart from the cloud, so each has its own outline. The first entry
        // names the tuple type, which the bare braces of the others could not supply.
        for (auto [x, y, r] : {std::tuple{441.0, 118.0, 8.0}, {451.0, 131.0, 5.5}, {457.0, 140.0, 3.0}}) {
          pen.part(ellipse(x, y, r, r), WHITE, 3.5, false);
        }
        break;
      }
    }
  });
}

}  // namespace bake::chara

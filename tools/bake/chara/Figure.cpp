// The parametric chibi figure: body, outfit, head, face, hair, headwear and mood marks, all from
// one Look and one Pose.
#include "tools/bake/chara/Figure.h"

#include <cmath>

namespace bake::chara {

using namespace palette;

namespace {

constexpr Rgb PINK{0.96, 0.55, 0.60};
constexpr Rgb TEAR{0.55, 0.80, 0.98};
constexpr Rgb SILVER{0.80, 0.82, 0.86};
constexpr Rgb LENS{0.10, 0.10, 0.14};

// Gives 0 for an input of 0, so an offset multiplied by it vanishes when the figure faces straight
// ahead.
double sgn(double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); }

// Measures shared by the parts of one figure.
struct Build {
  double b;       // build
  double sw;      // shoulder half-width
  double ww;      // waist half-width
  // Positive turns the figure towards the right of the picture, negative towards the left. It is 0
  // in a back view whatever the pose asks for.
  double f;       // facing
  double fx;      // sideways shift of the face features
  bool back;
  bool side;      // turned far enough that the walk is seen from the side
  double bob;     // how far the body rises in this walking frame
};

Build measure(const Look& look, const Pose& pose) {
  Build m{};
  m.b = look.build;
  m.sw = (look.female ? 30 : 35) * m.b;
  m.ww = (look.female ? 22 : 29) * m.b;
  // Zeroing the facing in a back view also zeroes fx, so ears and headwear stay centred on the
  // head there.
  m.f = pose.view == View::Back ? 0 : pose.facing;
  m.fx = m.f * 15;
  m.back = pose.view == View::Back;
  // The test is strict and uses the raw facing: at exactly 0.3 the walk still counts as seen from
  // the front.
  m.side = std::abs(pose.facing) > 0.3;
  // The body rises only in the passing frame (step 1) of a sideways walk. The stride frame and the
  // front view stay at normal height.
  m.bob = (m.side && pose.step == 1) ? 4 : 0;
  return m;
}

// Restricts whatever `draw` paints to the inside of `clip`. Cairo can only narrow a clip, never
// widen it, so this relies on Saved to bring the old one back on return. The path is cleared first
// because cairo_save does not set the current path aside, and leftovers would become part of the
// clip.
void withClip(const Pen& pen, const Path& clip, const std::function<void()>& draw) {
  Saved s(pen.cr());
  cairo_new_path(pen.cr());
  clip(pen.cr());
  cairo_clip(pen.cr());
  draw();
}

// ---------------------------------------------------------------- body

Path torsoPath(const Build& m, double bottom) {
  // The outline runs clockwise from the left of the neck, with the shoulders at y 47 to 60 and the
  // waist at y 96. The origin is the middle of the head, with y growing downwards.
  const double sw = m.sw, ww = m.ww;
  // Long garments flare below the waist by 0.35 for each unit past 116. A coat ending at 148 on a
  // waist of 30.45 gets a hem half-width of 30.45 + 32 * 0.35 = 41.65, while a jacket ending at
  // 116 keeps the waist width.
  const double hem = bottom > 120 ? ww + (bottom - 116) * 0.35 : ww;
  return blob({{-sw + 9, 47}, {0, 45}, {sw - 9, 47}, {sw + 1, 60}, {ww + 2, 96}, {hem, bottom - 2}, {0, bottom + 1},
               {-hem, bottom - 2}, {-ww - 2, 96}, {-sw - 1, 60}});
}

// The bust case comes first, so without a full body each outfit ends at 150, coat and dress
// included. The ordinary hem of 116 overlaps the tops of the legs, which start at 110, so no gap
// shows at the hip.
double garmentBottom(const Look& look, const Pose& pose) {
  if (!pose.fullBody) return 150;
  if (look.outfit == Outfit::LongCoat) return 148;
  if (look.outfit == Outfit::Dress) return 152;
  return 116;
}

// Runs before drawFigure shifts the body up by the bob, so the bob is taken off the hips here and
// the feet stay on the ground line at y 160. Shifting the legs too would make the standing foot
// float.
void drawLegs(const Pen& pen, const Look& look, const Pose& pose, const Build& m) {
  if (!pose.fullBody) return;
  // a turned walker bobs up while its legs pass each other
  const double hipY = 110 - m.bob, footY = 160;
  // Left and right mean sides of the picture, not of the person. With a negative step the feet
  // stay straight under the hips and nothing is lifted.
  double xl = -11 * m.b, xr = 11 * m.b;
  double footL = xl, footR = xr, liftL = 0, liftR = 0;
  // Seen from the front, a step only lifts one foot by 8: the left in step 0, the right in step 1.
  // Seen from the side, the feet also move along the walking direction and the hips draw closer
  // together.
  if (pose.step >= 0) {
    if (m.side) {
      // With a facing of 0.5, dir is 1, so in step 0 the left foot lands 18 to the right of centre
      // and the right foot 18 to the left. A negative facing mirrors this.
      const double dir = sgn(m.f);
      xl = -7 * m.b;
      xr = 7 * m.b;
      if (pose.step == 0) {  // stride: one foot ahead, one behind
        footL = dir * 18;
        footR = -dir * 18;
      } else {  // passing: feet together, the back one lifting
        footL = dir * 3;
        footR = -dir * 5;
        liftR = 7;
      }
    } else {
      (pose.step == 0 ? liftL : liftR) = 8;
    }
  }
  // Bare legs take the skin colour and a fixed width of 13. Covered legs, including those under a
  // dress, take the bottom colour and widen with the build, for example 19 * 1.4 = 26.6.
  const bool bareLegs = look.female && look.outfit != Outfit::Dress;
  const Rgb legColor = bareLegs ? look.skin : look.bottom;
  const double legW = bareLegs ? 13 : 19 * m.b;
  // Pushes the shoes 5 units in the walking direction, so that they point the way the figure goes.
  const double toe = m.side ? 5 * sgn(m.f) : 0;
  // The tube stops 7 above the centre of the shoe. The shoe is drawn after it and covers its lower
  // end.
  auto leg = [&](double hx, double fx, double lift) {
    pen.tube({hx, hipY}, {fx, footY - 7 - lift}, legW, legColor);
  };
  auto shoe = [&](double fx, double lift) {
    const Rgb shoe = look.shoes;
    if (look.female) {
      pen.part(ellipse(fx + toe, footY - lift, 9, 6), shoe, 3, false);
    } else {
      pen.part(ellipse(fx + toe, footY - lift, 12.5, 7.5), shoe, 3, false);
    }
  };
  // the lifted (back) leg first
  if (liftL >= liftR) {
    // On a tie, as when standing, the left leg is drawn first and the right one lies on top
    // wherever they overlap.
    leg(xl, footL, liftL);
    shoe(footL, liftL);
    leg(xr, footR, liftR);
    shoe(footR, liftR);
  } else {
    leg(xr, footR, liftR);
    shoe(footR, liftR);
    leg(xl, footL, liftL);
    shoe(footL, liftL);
  }
  // The stripes come after both legs so neither leg covers them. They follow the hip and foot
  // positions already worked out, lift included, and so stay with the leg in each walking frame.
  if (look.outfit == Outfit::Tracksuit) {
    pen.line({{xl - 7, hipY + 2}, {footL - 7, footY - 14 - liftL}}, 3, look.accent);
    pen.line({{xr + 7, hipY + 2}, {footR + 7, footY - 14 - liftR}}, 3, look.accent);
  }
}

// Draws a tilted square patch centred on (x, y), with four stitches across its top edge and four
// across its bottom edge. For a size of 12 the stitches sit at -4, -1.33, 1.33 and 4 from the
// centre.
void drawPatch(const Pen& pen, double x, double y, double size) {
  Saved s(pen.cr());
  cairo_translate(pen.cr(), x, y);
  cairo_rotate(pen.cr(), -0.2);
  pen.part(rect(-size / 2, -size / 2, size, size, 1.5), {0.78, 0.66, 0.45}, 2.5, false);
  for (int i = 0; i < 4; ++i) {
    const double t = -size / 2 + 2 + i * (size - 4) / 3;
    pen.line({{t, -size / 2 - 2}, {t, -size / 2 + 2}}, 1.5);
    pen.line({{t, size / 2 - 2}, {t, size / 2 + 2}}, 1.5);
  }
}

// Paints the bare body shape first, then the outfit details clipped to that shape, then the
// ornaments that may stick out of it. The back view has its own short branch and returns before
// the ornaments.
void drawTorso(const Pen& pen, const Look& look, const Pose& pose, const Build& m) {
  const double bottom = garmentBottom(look, pose);
  const Path body = torsoPath(m, bottom);
  // The base is what shows between the pieces painted later: the shirt under a waistcoat, the skin
  // above a dress. sleeveColor makes the same choice, and the two must agree or the arms would not
  // match the shoulders.
  const Rgb base = (look.outfit == Outfit::Vest) ? look.inner : (look.outfit == Outfit::Dress ? look.skin : look.top);
  pen.part(body, base);
  if (m.back) {
    // seen from behind: a centre seam, coat embroidery, dress back
    withClip(pen, body, [&] {
      if (look.outfit == Outfit::LongCoat) {
        pen.canvas().text("天上天下", 0, 62, 15, GOLD, Align::Center);
      } else if (look.outfit == Outfit::Dress) {
        pen.part(blob({{-m.sw, 70}, {m.sw, 70}, {m.ww + 4, 110}, {m.ww + 18, bottom + 2}, {-m.ww - 18, bottom + 2},
                       {-m.ww - 4, 110}}),
                 look.top);
      } else if (look.outfit == Outfit::Vest) {
        pen.part(rect(-m.sw - 2, 56, m.sw * 2 + 4, 70), look.top);
      } else {
        pen.line({{0, 70}, {0, bottom}}, 2.5, shadeOf(base));
      }
    });
    return;
  }
  // The shapes inside may run past the body, because the clip cuts them at its outline. The
  // waistcoat panels, for instance, reach y 130 although the hem of a full figure is at 116.
  withClip(pen, body, [&] {
    switch (look.outfit) {
      case Outfit::Jacket: {
        pen.part(rect(-13, 40, 26, 90), look.inner);
        pen.line({{-13, 48}, {-20, 70}}, 2.5);
        pen.line({{13, 48}, {20, 70}}, 2.5);
        pen.fill(ellipse(6, 92, 6, 4), {0.70, 0.55, 0.35}, 0.7);  // a stain on the tee
        break;
      }
      case Outfit::Blazer: {
        pen.part(poly({{-14, 40}, {14, 40}, {0, 82}}), look.inner);
        pen.line({{-14, 46}, {-6, 64}, {0, 82}}, 2.5);
        pen.line({{14, 46}, {6, 64}, {0, 82}}, 2.5);
        pen.part(ellipse(0, 94, 3, 3), GOLD, 2, false);
        pen.part(ellipse(0, 106, 3, 3), GOLD, 2, false);
        break;
      }
      case Outfit::LongCoat: {
        pen.part(poly({{-12, 40}, {12, 40}, {4, 100}, {-4, 100}}), look.inner);
        // Each trim is a 4 wide line in the accent colour with a 2 wide line along its middle, so
        // the thin lines have to come second.
        pen.line({{-12, 42}, {-3, 100}, {-6, bottom + 4}}, 4, look.accent);
        pen.line({{12, 42}, {3, 100}, {6, bottom + 4}}, 4, look.accent);
        pen.line({{-12, 42}, {-3, 100}, {-6, bottom + 4}}, 2.0);
        pen.line({{12, 42}, {3, 100}, {6, bottom + 4}}, 2.0);
        pen.line({{-m.ww - 10, 116}, {m.ww + 10, 116}}, 4, look.accent);  // a sash
        break;
      }
      case Outfit::Vest: {
        pen.part(poly({{-m.sw - 4, 44}, {-10, 44}, {0, 84}, {0, 130}, {-m.sw - 4, 130}}), look.top);
        pen.part(poly({{m.sw + 4, 44}, {10, 44}, {0, 84}, {0, 130}, {m.sw + 4, 130}}), look.top);
        for (double y : {92.0, 104.0}) pen.part(ellipse(-5, y, 2.5, 2.5), GOLD, 1.5, false);
        break;
      }
      case Outfit::Tracksuit: {
        pen.line({{0, 50}, {0, bottom}}, 2.5);
        pen.part(rect(-3.5, 60, 7, 10, 2), SILVER, 2, false);
        pen.line({{-m.sw + 6, 52}, {-m.ww, 112}}, 3, look.accent);
        pen.line({{m.sw - 6, 52}, {m.ww, 112}}, 3, look.accent);
        pen.part(rect(-12, 42, 24, 8, 3), shadeOf(look.top), 2.5, false);
        break;
      }
      case Outfit::Suit: {
        pen.part(poly({{-15, 40}, {15, 40}, {0, 88}}), look.inner);
        // With a bow tie the case ends here, before the long tie and the lapels. The bow itself is
        // drawn further down, after the clip has ended.
        if (look.bowTie) break;
        // A loose tie is moved and turned around the origin, which lies in the head, so the turn
        // also carries it sideways. The middle of the knot at (0, 52) is turned by -0.25 to about
        // (13, 50), then moved by (4, 8) to about (17, 58).
        const double tx = look.looseTie ? 4 : 0, ty = look.looseTie ? 8 : 0;
        {
          Saved s(pen.cr());
          cairo_translate(pen.cr(), tx, ty);
          cairo_rotate(pen.cr(), look.looseTie ? -0.25 : 0);
          pen.part(poly({{-5, 49}, {5, 49}, {3.5, 56}, {-3.5, 56}}), look.accent, 2.5, false);
          pen.part(poly({{-3.5, 55}, {3.5, 55}, {7, 88}, {0, 96}, {-7, 88}}), look.accent, 2.5);
        }
        // The lapels are drawn outside the inner block, so they stay upright when the tie hangs
        // askew.
        pen.line({{-15, 44}, {-8, 66}, {0, 88}}, 2.5);
        pen.line({{15, 44}, {8, 66}, {0, 88}}, 2.5);
        pen.line({{-15, 44}, {-22, 60}, {-8, 66}}, 2.5);
        pen.line({{15, 44}, {22, 60}, {8, 66}}, 2.5);
        if (look.looseTie) pen.line({{-6, 47}, {-13, 53}}, 2.5);
        break;
      }
      case Outfit::Dress: {
        pen.part(blob({{-m.sw + 6, 64}, {0, 70}, {m.sw - 6, 64}, {m.ww + 3, 100}, {m.ww + 14, bottom},
                       {-m.ww - 14, bottom}, {-m.ww - 3, 100}}),
                 look.top);
        // The dots look scattered but are the same in each bake. The remainders spread them over a
        // 44 by 60 area: i = 1 gives offsets 37 and 23, i = 2 gives 74 % 44 = 30 and 46.
        for (int i = 0; i < 9; ++i) {
          const double x = -m.ww + (i * 37 % 44);
          const double y = 78 + (i * 23 % 60);
          pen.fill(ellipse(x, y, 1.8, 1.8), lighter(look.top, 0.6));
        }
        for (int i = 0; i < 7; ++i) {  // pearl necklace
          // The pearls follow the lower part of an ellipse, because y grows downwards. The angle
          // runs from 0.15 to 0.85 of a half turn, so the middle pearl (i = 3) is at 0.5 and hangs
          // lowest, at (0, 60).
          const double a = M_PI * (0.15 + 0.7 * i / 6.0);
          pen.part(ellipse(std::cos(a) * 14, 50 + std::sin(a) * 10, 2.6, 2.6), WHITE, 1.2, false);
        }
        break;
      }
      case Outfit::OpenShirt: {
        pen.part(poly({{-16, 40}, {16, 40}, {0, 94}}), look.skin);
        pen.part(poly({{-16, 42}, {-26, 46}, {-16, 66}, {-6, 48}}), lighter(look.top, 0.25), 2.5, false);
        pen.part(poly({{16, 42}, {26, 46}, {16, 66}, {6, 48}}), lighter(look.top, 0.25), 2.5, false);
        pen.curve({-6, 70}, {-2, 74}, {0, 70}, 2);
        pen.curve({6, 70}, {2, 74}, {0, 70}, 2);
        break;
      }
      case Outfit::PrintShirt: {
        for (int i = 0; i < 12; ++i) {
          // The flowers spread over the shoulder width by integer remainders. A build of 1.15
          // gives 80.5, cut to 80, so i = 3 lands 87 % 80 = 7 from the left edge. The build must
          // be large enough that this width does not truncate to 0, since a remainder by 0 is
          // undefined.
          const double x = -m.sw + (i * 29 % (int)(m.sw * 2));
          const double y = 52 + (i * 17 % 62);
          for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            pen.fill(ellipse(x + std::cos(a) * 4, y + std::sin(a) * 4, 3, 3), look.accent);
          }
          pen.fill(ellipse(x, y, 2, 2), GOLD);
        }
        // The open neck and the collar come after the flowers and cover those that fall beneath
        // them.
        pen.part(poly({{-14, 40}, {14, 40}, {0, 74}}), look.skin);
        pen.part(poly({{-14, 42}, {-26, 48}, {-14, 64}, {-5, 48}}), look.top, 2.5, false);
        pen.part(poly({{14, 42}, {26, 48}, {14, 64}, {5, 48}}), look.top, 2.5, false);
        break;
      }
    }
    // The card is drawn from y -15 to 4 and then crossed at y 0 by a line in the shade of the
    // garment, which acts as the edge of the pocket it is tucked into.
    if (look.cardInPocket) {
      Saved card(pen.cr());
      cairo_translate(pen.cr(), m.sw - 19, 66);
      cairo_rotate(pen.cr(), 0.3);
      pen.part(rect(-7, -15, 14, 19, 2), WHITE, 2, false);
      pen.fill(ellipse(0, -8, 3, 3), RED);
      pen.line({{-7, 0}, {7, 0}}, 3, shadeOf(look.top));
    }
    // The first level shows as a patch near the waist. It is drawn last inside the clip, so it
    // lies over the outfit but cannot leave the body.
    if (pose.level == 1) drawPatch(pen, -m.ww + 6, 100, 12);
  });
  // Drawn outside the clip, so the wings of the bow keep their full outline whatever the shape of
  // the body below.
  if (look.bowTie) {
    pen.part(poly({{0, 58}, {-14, 50}, {-14, 66}}), look.accent, 2.5, false);
    pen.part(poly({{0, 58}, {14, 50}, {14, 66}}), look.accent, 2.5, false);
    pen.part(ellipse(0, 58, 4.5, 4.5), look.accent, 2.5, false);
  }
  if (look.goldChain) {
    Saved s(pen.cr());
    // Angles grow towards positive y, so this arc passes through the bottom of the circle: centre
    // 44 plus radius 22 puts the lowest link at y 66, where the pendant hangs. The wide dark
    // stroke goes first and remains visible as an edge around the narrower gold one.
    pen.stroke([](cairo_t* cr) { cairo_arc(cr, 0, 44, 22, 0.35, M_PI - 0.35); }, 5, GOLD_DARK);
    pen.stroke([](cairo_t* cr) { cairo_arc(cr, 0, 44, 22, 0.35, M_PI - 0.35); }, 2.5, GOLD);
    pen.part(ellipse(0, 67, 5, 6), GOLD, 2, false);
  }
  if (pose.level == 4 && !m.back) {  // a gold pin of the prosperous
    pen.part(ellipse(-m.sw + 14, 66, 5, 5), GOLD, 2, false);
    pen.fill(ellipse(-m.sw + 12.5, 64.5, 1.6, 1.6), WHITE);
  }
}

// Must follow the choice of base colour in drawTorso, so that arm and shoulder look like one
// garment, or like bare skin with a dress.
Rgb sleeveColor(const Look& look) {
  if (look.outfit == Outfit::Vest) return look.inner;
  if (look.outfit == Outfit::Dress) return look.skin;
  return look.top;
}

// Centres of the two hands, by side of the picture: left is the one at negative x.
struct Hands {
  Pt left, right;
};

void drawHand(const Pen& pen, const Look& look, Pt at, double r = 8.5) {
  pen.part(ellipse(at.first, at.second, r, r * 0.95), look.skin, 3, false);
}

// Starts from hanging arms and lets later cases override earlier ones: walking swings the hands,
// clasping puts both on the chest, and a raised prop finally moves the right hand up. With both
// flags set, the left hand stays on the chest while the right one is raised.
Hands armPositions(const Pose& pose, const Build& m) {
  Hands h{{-m.sw - 5, 104}, {m.sw + 5, 104}};
  if (pose.step >= 0) {
    const double s = pose.step == 0 ? 1 : -1;
    if (m.side) {
      // In a sideways stride each hand swings against the foot on its side. Facing right, the left
      // foot goes 18 forward in drawLegs while the left hand goes 10 back. In the passing frame
      // the hands hang at rest.
      if (pose.step == 0) {
        h.left.first -= 10 * sgn(m.f);
        h.right.first += 10 * sgn(m.f);
      }
    } else {
      // Seen from the front the hands move up and down instead. Step 0 puts the left hand at 100
      // and the right at 108, and step 1 swaps them.
      h.left.second -= 4 * s;
      h.right.second += 4 * s;
    }
  }
  if (pose.clasped) h = {{-5, 76}, {5, 76}};
  if (pose.propRaised) h.right = {m.sw + 18, 30};
  return h;
}

void drawArm(const Pen& pen, const Look& look, Pt shoulder, Pt hand, const Build& m) {
  const Rgb sleeve = sleeveColor(look);
  // The square root makes arms thicken more slowly than the body. A build of 1.4 gives about 17.7,
  // where plain scaling would give 21.
  const double w = 15 * std::sqrt(m.b);
  if (look.outfit == Outfit::PrintShirt) {
    // A short sleeve ends halfway between shoulder and hand. The forearm is drawn first, so that
    // the slightly wider sleeve overlaps it at the elbow.
    const Pt elbow{(shoulder.first + hand.first) / 2, (shoulder.second + hand.second) / 2};
    pen.tube(elbow, hand, w - 3, look.skin);
    pen.tube(shoulder, elbow, w + 1, sleeve);
    return;
  }
  pen.tube(shoulder, hand, w, sleeve);
  if (look.outfit == Outfit::Tracksuit) pen.line({shoulder, hand}, 2.5, look.accent);
}

// The order is arms, prop, hands, so that the fingers lie over whatever is held.
void drawArmsAndProp(const Pen& pen, const Look& look, const Pose& pose, const Build& m) {
  const Hands h = armPositions(pose, m);
  const Pt sl{-m.sw + 6, 56}, sr{m.sw - 6, 56};
  // the far arm of a turned figure goes behind the body: drawn before it (see drawFigure)
  drawArm(pen, look, sl, h.left, m);
  drawArm(pen, look, sr, h.right, m);
  // A controller at rest has its own branch with both hands in its coordinates, at x -20 and 20.
  // The early return keeps the ordinary hands from being drawn as well. Raised or clasped poses
  // fall through to the general case.
  if (look.prop == Prop::Controller && !pose.propRaised && !pose.clasped && !m.back) {
    // held in both hands in front of the belly
    Saved s(pen.cr());
    cairo_translate(pen.cr(), 0, 96);
    drawProp(pen, look.prop, look);
    drawHand(pen, look, {-20, 4});
    drawHand(pen, look, {20, 4});
    return;
  }
  // Nothing is held in clasped hands. In a back view drawFigure itself places the props that
  // remain visible, the roses and the handbag.
  if (look.prop != Prop::None && !pose.clasped && !m.back) {
    Saved s(pen.cr());
    // Props are drawn around their grip at the origin, so moving the origin to the right hand is
    // enough to put one into it.
    cairo_translate(pen.cr(), h.right.first, h.right.second);
    drawProp(pen, look.prop, look, pose.propRaised);
  }
  drawHand(pen, look, h.left);
  drawHand(pen, look, h.right);
  // The clasped hands sit only 10 apart with a radius of 8.5 and overlap, so a short line marks
  // where one ends and the other begins.
  if (pose.clasped) {
    pen.line({{0, 69}, {0, 83}}, 2.5);
  }
}

// ---------------------------------------------------------------- head

Path headPath(const Look& look) {
  // The head is centred on the origin and reaches from y -48 to 48. headW stretches it sideways
  // only: at 1.12 the widest male point moves from 50 to 56, with the height unchanged.
  const double w = look.headW;
  if (look.female)
    return blob({{0, -48}, {36 * w, -40}, {49 * w, -8}, {44 * w, 22}, {22 * w, 43}, {0, 48}, {-22 * w, 43},
                 {-44 * w, 22}, {-49 * w, -8}, {-36 * w, -40}});
  return blob({{0, -48}, {37 * w, -40}, {50 * w, -8}, {47 * w, 24}, {28 * w, 43}, {0, 48}, {-28 * w, 43},
               {-47 * w, 24}, {-50 * w, -8}, {-37 * w, -40}});
}

void drawEars(const Pen& pen, const Look& look, const Build& m) {
  const double x = 47 * look.headW;
  // The ear on the side the figure turns towards stays, and the other one disappears from a facing
  // of 0.25 on. Facing 0.5 hides the left ear and its earring. In a back view the facing is 0, so
  // both show.
  const bool showLeft = m.f < 0.25, showRight = m.f > -0.25;
  if (showLeft) pen.part(ellipse(-x + m.fx * 0.3, 6, 9, 12), look.skin, 3, false);
  if (showRight) pen.part(ellipse(x + m.fx * 0.3, 6, 9, 12), look.skin, 3, false);
  if (look.earrings) {
    if (showLeft) pen.part(ellipse(-x + m.fx * 0.3, 22, 3.5, 3.5), GOLD, 1.5, false);
    if (showRight) pen.part(ellipse(x + m.fx * 0.3, 22, 3.5, 3.5), GOLD, 1.5, false);
  }
}

// Hair that hangs behind the head and shoulders. drawFigure paints it before anything else, so the
// body and the head cover its middle and leave the outer edge visible.
void drawBackHair(const Pen& pen, const Look& look, const Build& m) {
  const Rgb c = look.hair;
  const double w = look.headW;
  switch (look.hairStyle) {
    case HairStyle::LongWavy:
      pen.part(blob({{-52 * w, -20}, {-40 * w, -52}, {0, -62}, {40 * w, -52}, {54 * w, -16}, {60 * w, 30},
                     {52 * w, 74}, {30 * w, 82}, {0, 70}, {-30 * w, 82}, {-52 * w, 74}, {-60 * w, 30}}),
               c);
      break;
    case HairStyle::Updo:
      pen.part(ellipse(6, -62, 25, 20), c);
      pen.part(ellipse(0, -4, 54 * w, 54), c);
      break;
    case HairStyle::Swept:
      pen.part(blob({{-52 * w, -10}, {-36 * w, -52}, {6, -62}, {44 * w, -48}, {56 * w, -6}, {52 * w, 34},
                     {30, 40}, {-30, 40}, {-54 * w, 30}}),
               c);
      break;
    // The other styles have no hair behind the head, so nothing is drawn for them here.
    default:
      break;
  }
  if (m.back) return;
}

void drawFrontHair(const Pen& pen, const Look& look, const Build& m) {
  const Rgb c = look.hair;
  const double w = look.headW;
  Saved s(pen.cr());
  // The hair shifts by about a third of what the face features do: at a facing of 0.5 they move
  // 7.5 and the hair 2.6. The difference is what makes the head look turned and not merely slid
  // aside.
  cairo_translate(pen.cr(), m.fx * 0.35, 0);
  // Each main shape goes up over the crown from one temple to the other and returns along the
  // fringe, leaving the face free. Points near the sides are scaled by the head width to stay on
  // its edge, while many of the fringe points are fixed.
  switch (look.hairStyle) {
    case HairStyle::Scruffy:
      pen.part(poly({{-54 * w, 8}, {-58 * w, -14}, {-48 * w, -22}, {-56 * w, -40}, {-36 * w, -44}, {-32 * w, -62},
                     {-12, -54}, {0, -70}, {12, -54}, {30 * w, -64}, {36 * w, -44}, {56 * w, -42}, {48 * w, -22},
                     {58 * w, -12}, {52 * w, 8}, {44 * w, -10}, {30, -18}, {20, -10}, {8, -20}, {-6, -12}, {-18, -20},
                     {-30, -12}, {-44 * w, -12}}),
               c);
      break;
    case HairStyle::LongWavy:
      pen.part(blob({{-50 * w, 10}, {-52 * w, -24}, {-30 * w, -52}, {6, -58}, {40 * w, -48}, {52 * w, -20},
                     {50 * w, 12}, {40 * w, -12}, {18, -24}, {-10, -18}, {-34, -6}}),
               c);
      pen.curve({-26, -44}, {-10, -36}, {4, -46}, 2.5, lighter(c, 0.35));
      break;
    case HairStyle::Pompadour:
      pen.part(blob({{-50 * w, 4}, {-54 * w, -26}, {-40 * w, -52}, {-30, -78}, {-4, -92}, {30, -90},
                     {50, -78}, {42, -64}, {40 * w, -48}, {52 * w, -24}, {50 * w, 4}, {42 * w, -18}, {20, -28},
                     {-20, -28}, {-42 * w, -18}}),
               c);
      pen.curve({-18, -58}, {4, -84}, {36, -80}, 3, lighter(c, 0.45));
      pen.curve({-6, -44}, {12, -66}, {30, -66}, 2.5, lighter(c, 0.3));
      break;
    case HairStyle::Slick:
      pen.part(blob({{-50 * w, -2}, {-50 * w, -30}, {-30 * w, -54}, {4, -60}, {36 * w, -52}, {52 * w, -28},
                     {50 * w, -2}, {40 * w, -20}, {10, -30}, {-24, -26}, {-42 * w, -16}}),
               c);
      for (int i = 0; i < 3; ++i) pen.curve({-26.0 + i * 16, -30}, {-20.0 + i * 16, -46}, {-4.0 + i * 16, -54}, 2, lighter(c, 0.5));
      break;
    case HairStyle::Messy:
      pen.part(poly({{-54 * w, 12}, {-56 * w, -18}, {-62 * w, -30}, {-46 * w, -40}, {-44 * w, -58}, {-22, -54},
                     {-10, -66}, {6, -56}, {24, -68}, {30, -52}, {52 * w, -52}, {48 * w, -34}, {62 * w, -24},
                     {52 * w, -8}, {54 * w, 12}, {42 * w, -6}, {34, 0}, {24, -14}, {14, -4}, {4, -16}, {-8, -6},
                     {-18, -16}, {-30, -2}, {-40 * w, -10}}),
               c);
      // Drawn twice on the same curve, wide and then thin in the hair colour, so that the strand
      // gets an outline like the rest of the hair.
      pen.curve({2, -60}, {14, -86}, {-4, -90}, 3.5);  // a sprout
      pen.curve({2, -60}, {14, -86}, {-4, -90}, 1.5, c);
      break;
    case HairStyle::SidePart:
      pen.part(blob({{-50 * w, 2}, {-52 * w, -26}, {-34 * w, -52}, {2, -58}, {38 * w, -50}, {52 * w, -26},
                     {50 * w, 2}, {42 * w, -14}, {20, -24}, {-6, -20}, {-20, -32}, {-36 * w, -14}}),
               c);
      pen.line({{-20, -32}, {-26, -50}}, 2.5, shadeOf(c));
      break;
    case HairStyle::Updo:
      pen.part(blob({{-50 * w, 4}, {-50 * w, -28}, {-30 * w, -52}, {4, -58}, {38 * w, -50}, {52 * w, -26},
                     {50 * w, 4}, {40 * w, -18}, {14, -28}, {-16, -24}, {-40 * w, -14}}),
               c);
      pen.curve({-46 * w, 0}, {-54 * w, 24}, {-44 * w, 40}, 4, c);  // loose strands
      pen.curve({46 * w, 0}, {54 * w, 24}, {44 * w, 40}, 4, c);
      pen.part(ellipse(24, -56, 6, 4), GOLD, 2, false);  // hairpin
      break;
    case HairStyle::Swept:
      pen.part(blob({{-50 * w, 6}, {-52 * w, -26}, {-30 * w, -54}, {8, -60}, {44 * w, -48}, {54 * w, -20},
                     {52 * w, 10}, {44 * w, -4}, {30, -6}, {12, -2}, {-10, -16}, {-30, -18}, {-44 * w, -8}}),
               c);
      pen.curve({-30, -40}, {0, -34}, {28, -10}, 2.5, lighter(c, 0.35));
      break;
    case HairStyle::Crew:
      pen.part(blob({{-50 * w, -4}, {-50 * w, -30}, {-30 * w, -54}, {0, -58}, {30 * w, -54}, {50 * w, -30},
                     {50 * w, -4}, {40 * w, -18}, {20, -22}, {0, -18}, {-20, -22}, {-40 * w, -18}}),
               c);
      break;
    case HairStyle::Mohawk:
      // The shaved sides are a half-transparent shade over the skin, without an outline. The crest
      // is drawn afterwards and stands on top of them.
      pen.fill(blob({{-48 * w, -6}, {-44 * w, -36}, {0, -52}, {44 * w, -36}, {48 * w, -6}, {0, -30}}), shadeOf(look.skin), 0.6);
      pen.part(poly({{-13, -30}, {-16, -62}, {-13, -98}, {-4, -76}, {1, -108}, {7, -78}, {16, -96}, {16, -62},
                     {13, -30}}),
               c);
      pen.line({{-2, -36}, {0, -70}}, 2.5, shadeOf(c));
      break;
    case HairStyle::Buzz:
      pen.part(blob({{-50 * w, -6}, {-48 * w, -30}, {-30 * w, -50}, {0, -53}, {30 * w, -50}, {48 * w, -30},
                     {50 * w, -6}, {38 * w, -24}, {0, -30}, {-38 * w, -24}}),
               c, 3, false);
      break;
  }
}

// Back of the head: the hair covers nearly everything.
void drawBackOfHead(const Pen& pen, const Look& look) {
  // No sideways shift is needed here, because a back view has a facing of 0. The shapes cover most
  // of the skin-coloured head that drawFigure paints just before, and long wavy hair reaches down
  // to y 86, over the neck and upper back.
  const Rgb c = look.hair;
  const double w = look.headW;
  switch (look.hairStyle) {
    case HairStyle::LongWavy:
      pen.part(blob({{-54 * w, -16}, {-38 * w, -52}, {0, -60}, {38 * w, -52}, {56 * w, -14}, {60 * w, 36},
                     {48 * w, 80}, {0, 86}, {-48 * w, 80}, {-60 * w, 36}}),
               c);
      break;
    case HairStyle::Mohawk:
      pen.fill(ellipse(0, 0, 46 * w, 44), shadeOf(look.skin), 0.6);
      pen.part(rect(-12, -92, 24, 124, 12), c);
      break;
    case HairStyle::Buzz:
      pen.part(ellipse(0, -4, 48 * w, 44), c, 3, false);
      break;
    case HairStyle::Updo:
      pen.part(ellipse(0, -6, 52 * w, 46), c);
      pen.part(ellipse(0, -42, 24, 20), c);
      pen.part(ellipse(14, -48, 6, 4), GOLD, 2, false);
      break;
    case HairStyle::Pompadour:
      pen.part(blob({{-52 * w, 10}, {-50 * w, -30}, {-24, -62}, {-4, -90}, {32, -88}, {50 * w, -30}, {52 * w, 10},
                     {0, 30}}),
               c);
      break;
    case HairStyle::Scruffy:
    case HairStyle::Messy:
      pen.part(poly({{-54 * w, 10}, {-58 * w, -20}, {-46 * w, -44}, {-30, -62}, {-8, -58}, {6, -70}, {20, -58},
                     {40 * w, -56}, {56 * w, -30}, {60 * w, -4}, {52 * w, 20}, {40, 36}, {20, 30}, {0, 40},
                     {-20, 30}, {-40, 36}}),
               c);
      break;
    // The remaining styles look alike from behind and share one plain rounded shape.
    default:
      pen.part(blob({{-52 * w, 8}, {-50 * w, -28}, {-30 * w, -54}, {0, -58}, {30 * w, -54}, {50 * w, -28},
                     {52 * w, 8}, {36, 34}, {0, 40}, {-36, 34}}),
               c);
      break;
  }
}

// ---------------------------------------------------------------- face

void drawEye(const Pen& pen, const Look& look, const Pose& pose, double x, double y, bool right) {
  // Mirrors details between the eyes: multiplied by `side`, a positive offset points away from the
  // nose in both.
  const double side = right ? 1 : -1;
  EyeStyle style = look.eyes;
  // The mood goes before the look. Happy, grinning and shouting eyes are complete drawings and
  // return at once, which also leaves out the bags under the eyes. Surprise only swaps the style,
  // so even narrow eyes go round.
  switch (pose.mood) {
    case Mood::Happy:
    case Mood::Grin:
      pen.curve({x - 7, y + 3}, {x, y - 8}, {x + 7, y + 3}, 3.5);
      return;
    case Mood::Shout:
      // Each eye is an angle whose tip points outwards, away from the nose.
      pen.line({{x - 7 * side, y - 6}, {x + 6 * side, y}, {x - 7 * side, y + 6}}, 3.5);
      return;
    case Mood::Surprised:
      style = EyeStyle::Round;
      break;
    default:
      break;
  }
  switch (style) {
    case EyeStyle::Dot:
    case EyeStyle::Lashes:
      pen.fill(ellipse(x, y, 5.5, 7.5), INK);
      pen.fill(ellipse(x - 1.8, y - 3, 2, 2.3), WHITE);
      if (style == EyeStyle::Lashes) {
        pen.line({{x + 4 * side, y - 6}, {x + 9 * side, y - 10}}, 2.2);
        pen.line({{x + 6 * side, y - 2}, {x + 11 * side, y - 4}}, 2.2);
      }
      break;
    case EyeStyle::Round: {
      // Surprise enlarges the white from 8 to 10 and shrinks the pupil to 2.5, giving a stare. The
      // pupil also slides up to 2 units towards the facing side.
      const double r = pose.mood == Mood::Surprised ? 10 : 8;
      pen.part(ellipse(x, y, r * 0.85, r), WHITE, 2.5, false);
      pen.fill(ellipse(x + pose.facing * 2, y + 1, pose.mood == Mood::Surprised ? 2.5 : 4, pose.mood == Mood::Surprised ? 2.5 : 4.5), INK);
      break;
    }
    case EyeStyle::Sleepy:
      // An arc from 0 to pi is the lower half of a circle, as y grows downwards. Scaling the unit
      // circle makes it 14 wide and 6 high. The restore undoes the scale while the path keeps its
      // shape, so later drawing is not stretched. The lid line then covers the flat top.
      pen.fill([=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 7, 6);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
        cairo_close_path(cr);
        cairo_restore(cr);
      }, INK);
      pen.line({{x - 9, y - 1}, {x + 9, y - 1}}, 3.2);
      break;
    case EyeStyle::Narrow:
      pen.curve({x - 8, y}, {x, y + 4}, {x + 8, y - 1}, 3.5);
      pen.line({{x - 8, y - 3}, {x + 8, y - 4}}, 3);
      break;
  }
  // The lowest level looks tired whatever the person, in addition to those whose look always has
  // bags under the eyes.
  if (look.eyeBags || pose.level == 1) {
    pen.curve({x - 6, y + 10}, {x, y + 14}, {x + 6, y + 10}, 2, {0.55, 0.45, 0.60});
  }
}

void drawBrows(const Pen& pen, const Look& look, const Pose& pose, double lx, double rx, double y) {
  double inner = 0, outer = 0;  // raise (negative y) of inner / outer brow ends
  // Tilts both brows by moving their ends apart. drawFace passes y = -9, so an upset brow runs
  // from -7 at the outer end up to -16 at the inner one, and an angry brow from -15 down to -3.
  switch (pose.mood) {
    case Mood::Upset:
    case Mood::Pleading:
    case Mood::Surprised:
      inner = -7;
      outer = 2;
      if (pose.mood == Mood::Surprised) inner = outer = -6;
      break;
    case Mood::Angry:
    case Mood::Shout:
      inner = 6;
      outer = -6;
      break;
    case Mood::Smug:
      inner = 0;
      outer = -3;
      break;
    default:
      // Sad brows count only for moods without a tilt of their own, so anger or surprise still
      // shows fully on such a face.
      if (look.sadBrows) {
        inner = -4;
        outer = 2;
      }
      break;
  }
  const double t = look.hairStyle == HairStyle::Buzz || look.hairStyle == HairStyle::Mohawk ? 5 : 4;
  const Rgb c = look.female ? shadeOf(look.hair) : INK;
  pen.line({{lx - 9, y + outer}, {lx + 6, y + inner}}, t, c);
  pen.line({{rx + 9, y + outer}, {rx - 6, y + inner}}, t, c);
}

// (x, y) is the middle of the mouth. Open mouths are filled dark first, with tongue or teeth
// painted over them.
void drawMouth(const Pen& pen, const Look& look, const Pose& pose, double x, double y) {
  switch (pose.mood) {
    case Mood::Normal:
      if (look.female) pen.curve({x - 6, y}, {x, y + 5}, {x + 6, y}, 3, RED_DARK);
      else pen.curve({x - 7, y}, {x, y + 5}, {x + 7, y}, 3);
      break;
    case Mood::Happy: {
      const Path open = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 11, y - 2);
        // The curve does not reach its control points: its lowest point is 0.25 * -2 + 0.75 * 14 =
        // 10 below y. The tongue, centred at 7 with a radius of 3, just touches that edge.
        cairo_curve_to(cr, x - 10, y + 14, x + 10, y + 14, x + 11, y - 2);
        cairo_close_path(cr);
      };
      pen.part(open, RED_DARK, 3, false);
      pen.fill(ellipse(x, y + 7, 5, 3), PINK);
      break;
    }
    case Mood::Upset:
      pen.line({{x - 8, y + 3}, {x - 4, y}, {x, y + 3}, {x + 4, y}, {x + 8, y + 3}}, 3);
      break;
    case Mood::Pleading:
      pen.part(ellipse(x, y + 3, 7, 6), RED_DARK, 3, false);
      pen.fill(ellipse(x, y + 6, 4, 2.5), PINK);
      break;
    case Mood::Surprised:
      pen.part(ellipse(x, y + 4, 6, 8), RED_DARK, 3, false);
      break;
    case Mood::Angry:
      pen.part(rect(x - 11, y - 2, 22, 11, 3), WHITE, 3, false);
      pen.line({{x - 11, y + 3.5}, {x + 11, y + 3.5}}, 2);
      break;
    case Mood::Grin: {
      const Path smile = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 16, y - 4);
        cairo_curve_to(cr, x - 12, y + 14, x + 12, y + 14, x + 16, y - 4);
        cairo_close_path(cr);
      };
      pen.part(smile, WHITE, 3, false);
      pen.line({{x - 15, y - 1}, {x + 15, y - 1}}, 1.8);
      for (double t : {-8.0, 0.0, 8.0}) pen.line({{x + t, y - 3}, {x + t, y + 8}}, 1.6);
      break;
    }
    case Mood::Smug:
      pen.curve({x - 8, y + 2}, {x + 2, y + 5}, {x + 10, y - 4}, 3);
      break;
    case Mood::Shout: {
      const Path open = [=](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 13, y - 3);
        cairo_line_to(cr, x + 13, y - 3);
        cairo_curve_to(cr, x + 10, y + 20, x - 10, y + 20, x - 13, y - 3);
        cairo_close_path(cr);
      };
      pen.part(open, RED_DARK, 3, false);
      pen.fill(ellipse(x, y + 11, 7, 3.5), PINK);
      pen.fill(rect(x - 10, y - 2, 20, 4), WHITE);
      break;
    }
  }
}

// `spacing` is the distance from the middle to the centre of each lens. The bridge starts 12 from
// a lens centre, 1 inside its half-width of 13, so the two join without a gap.
void drawSunglasses(const Pen& pen, double cx, double y, double spacing, bool shine = true) {
  for (double s : {-1.0, 1.0}) {
    const double x = cx + s * spacing;
    pen.part(rect(x - 13, y - 8, 26, 16, 6), LENS, 3, false);
    if (shine) pen.line({{x - 7, y - 3}, {x - 2, y - 6}}, 2.2, {0.55, 0.6, 0.7});
  }
  pen.line({{cx - spacing + 12, y - 3}, {cx + spacing - 12, y - 3}}, 3);
}

// Builds the face from the skin outwards: cheeks and stubble, then eyes, brows, nose and mouth,
// and last whatever is worn over them. Changing the order would let eyes or mouth show on top of
// glasses or mask.
void drawFace(const Pen& pen, const Look& look, const Pose& pose, const Build& m) {
  const double w = look.headW;
  const double cx = m.fx;
  // The features move closer together as the head turns. With a head width of 1 and a facing of
  // 0.5, the centre is 7.5 and the spacing 18 - 1.5 = 16.5, so the eyes are at -9 and 24.
  const double spacing = 18 * w - std::abs(m.f) * 3;
  const double ey = 8;
  const double lx = cx - spacing, rx = cx + spacing;
  // cheeks
  if (look.blush || pose.mood == Mood::Happy || pose.level == 4)
    for (double s : {-1.0, 1.0}) pen.fill(ellipse(cx + s * (spacing + 11), ey + 14, 8, 4.5), PINK, 0.55);
  if (pose.mood == Mood::Angry || pose.mood == Mood::Shout)
    for (double s : {-1.0, 1.0}) pen.fill(ellipse(cx + s * (spacing + 10), ey + 14, 9, 5), RED, 0.35);
  if (look.stubble)
    for (int i = 0; i < 14; ++i)
      pen.fill(ellipse(cx - 22 + (i * 13 % 44), 32 + (i * 7 % 10), 1.2, 1.2), shadeOf(look.skin));
  // Dark lenses hide the eyes, so these are not drawn at all. The brows are, as they sit above the
  // lenses and still carry the mood.
  if (!look.sunglasses) {
    drawEye(pen, look, pose, lx, ey, false);
    drawEye(pen, look, pose, rx, ey, true);
  }
  drawBrows(pen, look, pose, lx, rx, ey - 17);
  // nose
  pen.curve({cx + m.f * 4 - 2, ey + 14}, {cx + m.f * 6 + 3 * sgn(m.f), ey + 17}, {cx + m.f * 4 + 2, ey + 18}, 2.5,
            shadeOf(look.skin));
  // A mask covers the mouth, so the mood has to show through eyes, brows and the marks around the
  // head.
  if (!look.mask) drawMouth(pen, look, pose, cx + m.f * 3, ey + 24);
  if (look.mole) pen.fill(ellipse(rx + 8, ey + 10, 1.8, 1.8), INK);
  if (look.scar) {
    pen.line({{lx - 6, ey - 12}, {lx + 8, ey + 20}}, 3, {0.75, 0.45, 0.45});
    // The cross marks lie at a quarter, a half and three quarters of the scar, computed from its
    // run of 14 across and 32 down. If its end points change, these two numbers must change with
    // them.
    for (int i = 0; i < 3; ++i) {
      const double t = 0.25 + i * 0.25;
      const double x = lx - 6 + 14 * t, y = ey - 12 + 32 * t;
      pen.line({{x - 4, y + 1}, {x + 4, y - 1}}, 1.8, {0.75, 0.45, 0.45});
    }
  }
  if (look.sunglasses) drawSunglasses(pen, cx, ey, spacing + 1);
  if (look.glasses) {
    for (double x : {lx, rx}) {
      // The lenses are white at a quarter opacity, so the eyes drawn before them remain visible.
      pen.fill(rect(x - 12, ey - 10, 24, 19, 6), WHITE, 0.25);
      pen.stroke(rect(x - 12, ey - 10, 24, 19, 6), 2.8);
    }
    pen.line({{lx + 12, ey - 2}, {rx - 12, ey - 2}}, 2.5);
  }
  if (look.mask) {
    const Path maskShape = blob({{cx - 34 * w, 12}, {cx, 10}, {cx + 34 * w, 12}, {cx + 32 * w, 32}, {cx, 44},
                                 {cx - 32 * w, 32}});
    pen.part(maskShape, look.inner);
    // The mask moves with the face features, but the outer ends of the straps stay at the sides of
    // the head, so the straps lengthen or shorten as it turns.
    pen.line({{cx - 34 * w, 14}, {-48 * w, 4}}, 2.5);
    pen.line({{cx + 34 * w, 14}, {48 * w, 4}}, 2.5);
    pen.line({{cx - 20, 24}, {cx + 20, 24}}, 1.8, shadeOf(look.inner));
    pen.line({{cx - 18, 32}, {cx + 18, 32}}, 1.8, shadeOf(look.inner));
  }
  if (look.cigar) {
    Saved s(pen.cr());
    // The cigar starts 8 from the middle of the mouth, on the side the face is turned to, and
    // points that way. Facing straight ahead counts as right.
    const double mx = cx + m.f * 3 + (m.f < 0 ? -8 : 8), my = ey + 25;
    const double dir = m.f < 0 ? -1 : 1;
    pen.tube({mx, my}, {mx + dir * 26, my + 6}, 7, {0.45, 0.28, 0.16}, 2.5);
    pen.line({{mx + dir * 8, my + 1}, {mx + dir * 8, my + 3}}, 4, GOLD);
    pen.fill(ellipse(mx + dir * 30, my + 7, 3.5, 3.5), {0.98, 0.45, 0.15});
    pen.curve({mx + dir * 32, my}, {mx + dir * 40, my - 14}, {mx + dir * 30, my - 26}, 2.5, GRAY);
  }
}

// Called for front and back views alike, after the hair, so that hats and glasses rest on top of
// it.
void drawHeadwear(const Pen& pen, const Look& look, const Build& m) {
  const double w = look.headW;
  if (look.sunglassesOnHead) {
    Saved s(pen.cr());
    cairo_translate(pen.cr(), m.fx * 0.3, -40);
    for (double sx : {-1.0, 1.0}) pen.part(rect(sx * 18 - 12, -7, 24, 14, 6), {0.35, 0.22, 0.18}, 3, false);
    pen.line({{-6, -3}, {6, -3}}, 3);
    pen.line({{-30, -2}, {-46 * w, 8}}, 3);
    pen.line({{30, -2}, {46 * w, 8}}, 3);
  }
  if (look.fedora) {
    Saved s(pen.cr());
    cairo_translate(pen.cr(), m.fx * 0.2, 0);
    // Crown, band, brim: the wide brim comes last and hides the lower edge of the other two.
    pen.part(blob({{-38, -30}, {-34, -66}, {-10, -78}, {0, -70}, {10, -78}, {34, -66}, {38, -30}}), look.top);
    pen.part(rect(-38, -42, 76, 12, 2), look.accent, 3, false);
    pen.part(ellipse(0, -28, 70 * w, 11), look.top);
  }
  if (look.redPen && !m.back) {
    const double x = 44 * w + m.fx * 0.3;
    pen.tube({x - 14, -30}, {x + 8, 4}, 6, RED, 2.5);
    pen.tube({x + 6, 1}, {x + 9, 6}, 4, INK, 1.5);
  }
}

// Draws the signs around the face that come from mood and level. It is the last step of a front
// view, so hair and hats cannot cover them.
void drawMoodMarks(const Pen& pen, const Look& look, const Pose& pose, const Build& m) {
  const double w = look.headW;
  const auto sweat = [&](double x, double y, double s) {
    // (x, y) is near the middle of the drop and `s` scales it: at 1.0 it reaches 9 above and 6
    // below that point.
    pen.part(blob({{x, y - 9 * s}, {x + 5 * s, y + 2 * s}, {x, y + 6 * s}, {x - 5 * s, y + 2 * s}}), TEAR, 2, false);
  };
  if (pose.mood == Mood::Upset || pose.mood == Mood::Pleading) {
    const double spacing = 18 * w;
    // Sunglasses suppress the tears that would run from the eyes. The drop of sweat at the left
    // still shows the distress.
    if (!look.sunglasses) {
      for (double s : {-1.0, 1.0}) {
        const double x = m.fx + s * spacing;
        pen.fill(blob({{x - 3, 14}, {x + 3, 14}, {x + 4, 34}, {x, 40}, {x - 4, 34}}), TEAR, 0.9);
      }
    }
    sweat(-50 * w, -22, 1.0);
  }
  if (pose.mood == Mood::Surprised) {
    sweat(52 * w, -20, 1.1);
    pen.line({{-58 * w, -48}, {-68 * w, -60}}, 3.5);
    pen.line({{58 * w, -48}, {68 * w, -60}}, 3.5);
    pen.line({{0, -70}, {0, -84}}, 3.5);
  }
  if (pose.mood == Mood::Angry || pose.mood == Mood::Shout) {
    // the anger mark on the temple
    Saved s(pen.cr());
    cairo_translate(pen.cr(), 30 * w, -30);
    // One small curve turned by quarter turns makes the four-part mark. The save and restore
    // around each keep the turns from adding up.
    for (int k = 0; k < 4; ++k) {
      cairo_save(pen.cr());
      cairo_rotate(pen.cr(), k * M_PI / 2);
      pen.curve({3, -10}, {2, -2}, {10, -3}, 3.5, RED);
      cairo_restore(pen.cr());
    }
  }
  const bool crying = pose.mood == Mood::Upset || pose.mood == Mood::Pleading;
  // A crying face already has its drop, so these are left out. Otherwise the first level or a
  // sweaty look gives one on the right, and only a sweaty look adds a second on the left.
  if ((pose.level == 1 || look.sweaty) && !crying) sweat(48 * w, -26, 0.9);
  if (look.sweaty && !crying) sweat(-46 * w, -6, 0.7);
  if (pose.level == 4 || pose.mood == Mood::Grin) {
    // A four-pointed star: tips at distance r alternate with inner corners at a quarter of r along
    // both axes, so r = 9 puts the corners 2.25 out.
    const auto sparkle = [&](double x, double y, double r) {
      pen.part(poly({{x, y - r}, {x + r * 0.25, y - r * 0.25}, {x + r, y}, {x + r * 0.25, y + r * 0.25}, {x, y + r},
                     {x - r * 0.25, y + r * 0.25}, {x - r, y}, {x - r * 0.25, y - r * 0.25}}),
               GOLD, 2, false);
    };
    if (pose.level == 4) {
      sparkle(-60 * w, -46, 9);
      sparkle(62 * w, 30, 7);
    }
  }
}

}  // namespace

// Draws a prop around its grip at the origin, so the caller must first move the origin to the
// hand. `look` matters only for the colour of the handbag and `raised` only for the bat.
void drawProp(const Pen& pen, Prop prop, const Look& look, bool raised) {
  switch (prop) {
    case Prop::None:
    // The cigar belongs to the mouth and is drawn by drawFace from its own flag in the look.
    case Prop::Cigar:
      break;
    case Prop::RacingPaper: {
      Saved s(pen.cr());
      cairo_rotate(pen.cr(), -0.35);
      pen.part(rect(-6, -42, 34, 46, 2), PAPER);
      for (int i = 0; i < 5; ++i) pen.line({{-1, -34.0 + i * 7}, {22, -34.0 + i * 7}}, 1.6, GRAY_DARK);
      pen.stroke(ellipse(12, -20, 7, 4), 2.4, RED);
      pen.canvas().text("马", 14, -44, 11, RED_DARK, Align::Center);
      break;
    }
    case Prop::Handbag: {
      // The upper half of a circle around (0, 6), drawn wide in ink and then thinner in gold to
      // give an outlined handle. The bag comes next and covers its ends.
      pen.stroke([](cairo_t* cr) { cairo_arc(cr, 0, 6, 12, M_PI, 2 * M_PI); }, 7, INK);
      pen.stroke([](cairo_t* cr) { cairo_arc(cr, 0, 6, 12, M_PI, 2 * M_PI); }, 3.5, GOLD_DARK);
      pen.part(rect(-20, 4, 40, 30, 7), look.accent);
      pen.part(rect(-5, 12, 10, 7, 2), GOLD, 2, false);
      for (int i = 0; i < 3; ++i) pen.fill(ellipse(-12.0 + i * 12, 28, 2, 2), GOLD);
      break;
    }
    case Prop::Shaker: {
      pen.part(poly({{-10, -6}, {10, -6}, {8, 26}, {-8, 26}}), SILVER);
      pen.part(rect(-11, -14, 22, 9, 3), SILVER);
      pen.part(rect(-5, -22, 10, 9, 3), SILVER);
      pen.line({{-5, 0}, {-4, 20}}, 2.5, WHITE);
      break;
    }
    case Prop::Controller: {
      pen.part(blob({{-26, -6}, {0, -8}, {26, -6}, {30, 8}, {20, 14}, {0, 6}, {-20, 14}, {-30, 8}}), GRAY_DARK);
      pen.line({{-18, 0}, {-10, 0}}, 3, WHITE);
      pen.line({{-14, -4}, {-14, 4}}, 3, WHITE);
      pen.fill(ellipse(12, -1, 2.6, 2.6), RED);
      pen.fill(ellipse(18, 3, 2.6, 2.6), GOLD);
      pen.curve({0, -8}, {4, -24}, {-6, -34}, 2.5, GRAY_DARK);
      break;
    }
    case Prop::Roses: {
      Saved s(pen.cr());
      cairo_rotate(pen.cr(), 0.25);
      // Leaves, flowers, then the paper: the wrapping is drawn last and covers the lower part of
      // the bouquet. The middle leaf and flower sit higher than their neighbours.
      for (int i = 0; i < 3; ++i) pen.part(ellipse(-12.0 + i * 12, -36 + (i == 1 ? -6 : 0), 8, 5), GREEN, 2, false);
      for (int i = 0; i < 3; ++i) {
        const double x = -10.0 + i * 10, y = -30 + (i == 1 ? -8 : 0);
        pen.part(ellipse(x, y, 8, 8), RED);
        pen.curve({x - 4, y}, {x, y - 5}, {x + 3, y + 1}, 1.8, RED_DARK);
      }
      pen.part(poly({{-18, -26}, {18, -26}, {3, 12}, {-3, 12}}), {0.98, 0.82, 0.86});
      pen.line({{-6, -12}, {6, -12}}, 3, RED);
      break;
    }
    case Prop::Champagne: {
      pen.part(poly({{-9, -34}, {9, -34}, {3, -12}, {-3, -12}}), {0.99, 0.93, 0.60});
      pen.line({{0, -12}, {0, 2}}, 3);
      pen.line({{-7, 3}, {7, 3}}, 3);
      break;
    }
    case Prop::Folder: {
      Saved s(pen.cr());
      cairo_rotate(pen.cr(), -0.15);
      pen.part(rect(-4, -34, 40, 46, 3), BLUE);
      pen.part(rect(1, -29, 30, 34, 2), WHITE, 2, false);
      // Larger y is lower on the page, so the line ending at y 0 shows a fall. The next two
      // strokes form the arrowhead at its end point.
      pen.line({{4, -24}, {12, -18}, {18, -22}, {28, 0}}, 3, RED);
      pen.line({{28, 0}, {21, -1}}, 3, RED);
      pen.line({{28, 0}, {28, -7}}, 3, RED);
      break;
    }
    case Prop::Bat: {
      Saved s(pen.cr());
      // The turn is around the grip. At rest the tip at (0, -84) swings to about (-47, -69), in
      // over the body, and when raised to about (37, -76), away from it.
      cairo_rotate(pen.cr(), raised ? 0.45 : -0.6);
      pen.tube({0, 8}, {0, -6}, 6, INK, 2);
      pen.part(blob({{-4, -6}, {4, -6}, {8, -50}, {9, -78}, {0, -84}, {-9, -78}, {-8, -50}}), WOOD);
      pen.line({{-4, -70}, {-5, -58}}, 2, lighter(WOOD, 0.4));
      break;
    }
    case Prop::Briefcase: {
      pen.part(rect(-6, -2, 12, 6, 2), INK, 2, false);
      pen.part(rect(-24, 4, 48, 32, 4), {0.16, 0.15, 0.17});
      pen.part(rect(-4, 12, 8, 6, 1), GOLD, 2, false);
      pen.fill(rect(-22, 30, 8, 4), GREEN);  // a banknote peeking out
      break;
    }
  }
}

// Paints the figure from back to front, each part covering the earlier ones where they overlap, so
// the order of the calls is what decides what lies in front. The pose is copied because the mood
// may be replaced.
void drawFigure(const Pen& pen, const Look& look, const Pose& shown) {
  Pose pose = shown;
  // A person's usual expression stands in for the normal mood only. Any other mood in the pose is
  // kept.
  if (pose.mood == Mood::Normal) pose.mood = look.usual;
  const Build m = measure(look, pose);
  Saved s(pen.cr());
  if (!m.back) drawBackHair(pen, look, m);
  drawLegs(pen, look, pose, m);
  // From here on everything rises with the bob. The legs come before this line because their feet
  // must stay on the ground; drawLegs has already raised the hips to match.
  cairo_translate(pen.cr(), 0, -m.bob);
  // Seen from behind, the bouquet is held in front of the body, so it goes before the torso, which
  // then hides its lower part.
  if (m.back && look.prop == Prop::Roses) {  // the bouquet shows above the shoulder
    Saved p(pen.cr());
    cairo_translate(pen.cr(), m.sw + 4, 70);
    drawProp(pen, look.prop, look);
  }
  // neck
  pen.part(rect(-9, 36, 18, 16, 4), look.skin, 3, false);
  drawTorso(pen, look, pose, m);
  drawArmsAndProp(pen, look, pose, m);
  // The bag hangs at the side, so unlike the roses it is drawn after the torso and arms and stays
  // in full view.
  if (m.back && look.prop == Prop::Handbag) {
    Saved p(pen.cr());
    cairo_translate(pen.cr(), m.sw + 5, 100);
    drawProp(pen, look.prop, look);
  }
  // The ears come before the head, which covers their inner halves and leaves only the outer rims
  // standing out.
  drawEars(pen, look, m);
  if (m.back) {
    pen.part(headPath(look), look.skin);
    drawBackOfHead(pen, look);
    drawHeadwear(pen, look, m);
    // A back view ends here: no face, fringe or mood marks.
    return;
  }
  pen.part(headPath(look), look.skin);
  drawFace(pen, look, pose, m);
  // The fringe has to follow the face so that it falls over the forehead, and headwear has to
  // follow the fringe.
  drawFrontHair(pen, look, m);
  drawHeadwear(pen, look, m);
  drawMoodMarks(pen, look, pose, m);
}

// Draws the figure into a temporary group and uses only its opacity as a stencil for one flat
// colour. The parts are merged before `alpha` applies, so places where they overlap do not come
// out darker.
void drawSilhouette(const Pen& pen, const Look& look, const Pose& pose, Rgb color, double alpha) {
  cairo_t* cr = pen.cr();
  cairo_push_group(cr);
  drawFigure(pen, look, pose);
  cairo_pattern_t* shape = cairo_pop_group(cr);
  // The colour is set after the pop because popping a group restores the drawing state from before
  // the push, which would undo a colour set inside it.
  pen.canvas().setColor(color, alpha);
  cairo_mask(cr, shape);
  // cairo_pop_group hands over ownership of the pattern, so it has to be released here or each
  // silhouette would leak its temporary surface.
  cairo_pattern_destroy(shape);
}

}  // namespace bake::chara

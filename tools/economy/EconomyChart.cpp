// Drawing the balance chart.
#include "tools/economy/EconomyChart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double LEFT = 110, RIGHT = 40, TOP = 180, BOTTOM = 150;
constexpr double MIN_TIME = 10.0;  // the time axis starts ten seconds into the game
constexpr int LABEL_ROWS = 5;      // rows of milestone labels above the plot

struct Axes {
  double x0, x1, y0, y1;          // plot area in pixels
  double logT0, logT1;            // calendar seconds, log10
  double logV1;                   // top of the value axis, log10 (the bottom is 10^0 = 1)
  double x(double seconds) const {
    const double t = std::log10(std::max(seconds, MIN_TIME));
    return x0 + (t - logT0) / (logT1 - logT0) * (x1 - x0);
  }
  double y(double value) const {
    const double v = std::log10(std::max(value, 1.0));
    return y1 - v / logV1 * (y1 - y0);
  }
};

void colour(cairo_t* cr, unsigned rgb, double alpha = 1.0) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha);
}

void text(cairo_t* cr, double x, double y, const std::string& s, double size, double alignX = 0.0) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_move_to(cr, x - e.x_advance * alignX, y);
  cairo_show_text(cr, s.c_str());
}

// A short chart label for the milestones that get one; empty for those marked by a tick only.
std::string shortLabel(const Milestone& m) {
  // The key's number after a prefix: "debtor-3" gives "D3".
  auto numbered = [&m](const char* prefix, std::size_t skip) { return std::string(prefix).append(m.key, skip); };
  if (m.kind == "debtor" && m.key != "all-debtors") return numbered("D", 7);
  if (m.kind == "tap") return numbered("T", 10);
  if (m.key == "first-office-level-4") return "first L4";
  if (m.kind == "balance") return numbered("1e", 10);
  if (m.key == "first-100-loans") return "100 loans";
  if (m.key == "first-1000-loans") return "1000 loans";
  return "";
}

unsigned kindColour(const std::string& kind) {
  if (kind == "debtor") return 0x2e7d32;
  if (kind == "tap") return 0x6a1b9a;
  if (kind == "office") return 0xc62828;
  if (kind == "loans") return 0x00838f;
  if (kind == "balance") return 0x1565c0;
  return 0xf9a825;  // medals
}

}  // namespace

bool EconomyChart::writePng(const std::string& path, std::string* error) const {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  colour(cr, 0xffffff);
  cairo_paint(cr);

  double tEnd = std::max(span_, MIN_TIME * 10), vMax = 10.0;
  for (const auto& s : samples_) {
    tEnd = std::max(tEnd, s.calendarSeconds);
    vMax = std::max({vMax, static_cast<double>(s.balance), s.debtorIncome, s.tapIncome});
  }
  Axes a{LEFT, WIDTH - RIGHT, TOP, HEIGHT - BOTTOM, std::log10(MIN_TIME), std::log10(tEnd),
         std::ceil(std::log10(vMax))};

  // Grid: powers of ten upwards, familiar durations across.
  cairo_set_line_width(cr, 1.0);
  for (int p = 0; p <= static_cast<int>(a.logV1); ++p) {
    const double y = a.y(std::pow(10.0, p));
    colour(cr, 0xdddddd);
    cairo_move_to(cr, a.x0, y);
    cairo_line_to(cr, a.x1, y);
    cairo_stroke(cr);
    colour(cr, 0x444444);
    text(cr, a.x0 - 10, y + 5, "1e" + std::to_string(p), 14, 1.0);
  }
  const struct {
    double seconds;
    const char* label;
  } marks[] = {{10, "10 s"}, {60, "1 min"},       {600, "10 min"},     {3600, "1 h"},          {6 * 3600, "6 h"},
               {86400, "1 day"},    {7 * 86400, "1 week"}, {30 * 86400, "30 days"}, {90 * 86400, "90 days"},
               {365 * 86400, "1 year"}, {3650 * 86400.0, "10 years"}};
  for (const auto& m : marks) {
    if (m.seconds > tEnd * 1.001) continue;
    const double x = a.x(m.seconds);
    colour(cr, 0xdddddd);
    cairo_move_to(cr, x, a.y0);
    cairo_line_to(cr, x, a.y1);
    cairo_stroke(cr);
    colour(cr, 0x444444);
    text(cr, std::min(x, WIDTH - 30.0), a.y1 + 20, m.label, 14, 0.5);  // the last label stays inside
  }
  colour(cr, 0x000000);
  cairo_rectangle(cr, a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0);
  cairo_stroke(cr);
  text(cr, (a.x0 + a.x1) / 2, a.y1 + 42, "calendar time since the first session (log scale)", 15, 0.5);
  text(cr, LEFT, 40, title_, 22);

  // Milestones: the main ones as dashed lines labelled above the plot (in the first row where the
  // label does not run into another), every one as a tick in its kind's strip below.
  const char* strips[] = {"debtor", "tap", "office", "loans", "balance", "medal"};
  double rowEnd[LABEL_ROWS];
  std::fill(std::begin(rowEnd), std::end(rowEnd), -1e9);
  cairo_set_font_size(cr, 12);
  for (const Milestone& m : milestones_) {
    if (!m.reached) continue;
    const double x = a.x(m.calendarSeconds);
    const std::string label = shortLabel(m);
    if (!label.empty()) {
      colour(cr, kindColour(m.kind), 0.35);
      const double dash[] = {4.0, 4.0};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_move_to(cr, x, a.y0);
      cairo_line_to(cr, x, a.y1);
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
      cairo_text_extents_t e;
      cairo_text_extents(cr, label.c_str(), &e);
      const double left = std::min(x - e.x_advance / 2, a.x1 - e.x_advance);
      int row = 0;
      while (row < LABEL_ROWS - 1 && rowEnd[row] + 4 > left) ++row;
      rowEnd[row] = left + e.x_advance;
      colour(cr, kindColour(m.kind));
      text(cr, left, a.y0 - 8 - row * 15, label, 12);
    }
    for (int k = 0; k < 6; ++k) {
      if (m.kind != strips[k]) continue;
      const double y = a.y1 + 58 + k * 14;
      colour(cr, kindColour(m.kind));
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, x, y + 10);
      cairo_stroke(cr);
    }
  }
  for (int k = 0; k < 6; ++k) {
    colour(cr, kindColour(strips[k]));
    text(cr, a.x0 - 10, a.y1 + 68 + k * 14, strips[k], 11, 1.0);
  }

  // The curves: the balance as it stood, and the income per second.
  auto curve = [&](unsigned rgb, double width, auto value) {
    colour(cr, rgb);
    cairo_set_line_width(cr, width);
    bool first = true;
    for (const auto& s : samples_) {
      const double x = a.x(s.calendarSeconds), y = a.y(value(s));
      if (first) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
      first = false;
    }
    cairo_stroke(cr);
  };
  curve(0x1565c0, 2.0, [](const EconomySimulation::Sample& s) { return static_cast<double>(s.balance); });
  curve(0xef6c00, 2.0, [](const EconomySimulation::Sample& s) { return s.debtorIncome; });
  curve(0x8d6e63, 1.5, [](const EconomySimulation::Sample& s) { return s.tapIncome; });

  // Legend.
  const struct {
    unsigned rgb;
    const char* label;
  } legend[] = {{0x1565c0, "balance (yen)"}, {0xef6c00, "debtors' income (yen per second)"},
                {0x8d6e63, "taps at the player's pace (yen per second, combos left out)"}};
  double lx = LEFT + 10;
  for (const auto& l : legend) {
    colour(cr, l.rgb);
    cairo_set_line_width(cr, 3.0);
    cairo_move_to(cr, lx, 70);
    cairo_line_to(cr, lx + 30, 70);
    cairo_stroke(cr);
    colour(cr, 0x222222);
    text(cr, lx + 38, 75, l.label, 14);
    cairo_text_extents_t e;
    cairo_text_extents(cr, l.label, &e);
    lx += 38 + e.x_advance + 30;
  }

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  // Give back the font caches cairo and fontconfig keep for the life of the process.
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = cairo_status_to_string(status);
    return false;
  }
  return true;
}

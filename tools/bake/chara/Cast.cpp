// The looks of the ten debtors, the boss, the newcomer and the rival thug. Each debtor has its own
// silhouette (hair), colour of clothes and a prop that tells its story at a glance.
#include "tools/bake/chara/Cast.h"

#include <array>

namespace bake::chara {

using namespace palette;

namespace {

constexpr Rgb BROWN{0.42, 0.27, 0.16};
constexpr Rgb CHESTNUT{0.58, 0.34, 0.20};
constexpr Rgb BLONDE{0.96, 0.80, 0.40};
constexpr Rgb OLIVE{0.55, 0.55, 0.30};
constexpr Rgb PINK_SUIT{0.96, 0.66, 0.74};
constexpr Rgb PURPLE{0.52, 0.30, 0.62};
constexpr Rgb WINE{0.55, 0.16, 0.30};
constexpr Rgb NAVY{0.18, 0.24, 0.42};
constexpr Rgb CHARCOAL{0.22, 0.22, 0.26};
constexpr Rgb TAN_SKIN{0.90, 0.70, 0.52};
constexpr Rgb PALE_SKIN{0.98, 0.88, 0.78};

std::array<Look, kDebtorCount> makeDebtors() {
  std::array<Look, kDebtorCount> d{};

  // 01 the gambling freelancer: scruffy hair, stubble, racing paper, red pen behind the ear
  Look& a = d[0];
  a.hair = BROWN;
  a.hairStyle = HairStyle::Scruffy;
  a.outfit = Outfit::Jacket;
  a.top = OLIVE;
  a.inner = {0.94, 0.92, 0.84};
  a.bottom = {0.40, 0.45, 0.60};
  a.shoes = {0.50, 0.35, 0.25};
  a.prop = Prop::RacingPaper;
  a.redPen = true;
  a.stubble = true;

  // 02 the vain office lady: long wavy hair, sunglasses on the head, pink blazer, brand bag
  Look& b = d[1];
  b.female = true;
  b.hair = CHESTNUT;
  b.hairStyle = HairStyle::LongWavy;
  b.eyes = EyeStyle::Lashes;
  b.outfit = Outfit::Blazer;
  b.top = PINK_SUIT;
  b.inner = WHITE;
  b.bottom = {0.30, 0.28, 0.34};
  b.shoes = RED;
  b.accent = {0.62, 0.40, 0.22};
  b.prop = Prop::Handbag;
  b.sunglassesOnHead = true;
  b.earrings = true;
  b.build = 0.95;

  // 03 the biker-gang boss: tall pompadour, long white coat with gold trim, black mask
  Look& c = d[2];
  c.hair = INK;
  c.hairStyle = HairStyle::Pompadour;
  c.eyes = EyeStyle::Narrow;
  c.outfit = Outfit::LongCoat;
  c.top = {0.95, 0.95, 0.97};
  c.inner = {0.20, 0.20, 0.24};
  c.accent = GOLD;
  c.bottom = {0.92, 0.92, 0.95};
  c.mask = true;
  c.build = 1.05;

  // 04 the bar owner: slicked hair, waistcoat and bow tie, cocktail shaker
  Look& e = d[3];
  e.hair = {0.20, 0.16, 0.14};
  e.hairStyle = HairStyle::Slick;
  e.outfit = Outfit::Vest;
  e.top = WINE;
  e.inner = WHITE;
  e.accent = INK;
  e.bottom = INK;
  e.bowTie = true;
  e.prop = Prop::Shaker;
  e.cardInPocket = true;

  // 05 the lethargic NEET: messy hair, bags under the eyes, tracksuit, game controller
  Look& f = d[4];
  f.hair = {0.30, 0.26, 0.24};
  f.hairStyle = HairStyle::Messy;
  f.eyes = EyeStyle::Sleepy;
  f.eyeBags = true;
  f.outfit = Outfit::Tracksuit;
  f.top = {0.44, 0.62, 0.52};
  f.accent = WHITE;
  f.bottom = {0.44, 0.62, 0.52};
  f.shoes = {0.85, 0.85, 0.88};
  f.skin = PALE_SKIN;
  f.prop = Prop::Controller;
  f.build = 1.1;

  // 06 the smitten salaryman: side parting, loosened red tie, flushed cheeks, a bouquet of roses
  Look& g = d[5];
  g.hair = INK;
  g.hairStyle = HairStyle::SidePart;
  g.outfit = Outfit::Suit;
  g.top = GRAY;
  g.inner = WHITE;
  g.accent = RED;
  g.bottom = GRAY;
  g.looseTie = true;
  g.blush = true;
  g.prop = Prop::Roses;

  // 07 the No.2 hostess: hair up in a bun, evening dress, kind sad eyes, a beauty mark
  Look& h = d[6];
  h.female = true;
  h.hair = {0.28, 0.18, 0.20};
  h.hairStyle = HairStyle::Updo;
  h.eyes = EyeStyle::Lashes;
  h.outfit = Outfit::Dress;
  h.top = {0.36, 0.34, 0.72};
  h.shoes = GOLD;
  h.mole = true;
  h.earrings = true;
  h.skin = PALE_SKIN;
  h.build = 0.92;
  h.sadBrows = true;

  // 08 the notorious flirt: swept blond fringe, sunglasses, open purple shirt, gold chain
  Look& k = d[7];
  k.hair = BLONDE;
  k.hairStyle = HairStyle::Swept;
  k.outfit = Outfit::OpenShirt;
  k.top = PURPLE;
  k.bottom = WHITE;
  k.shoes = WHITE;
  k.sunglasses = true;
  k.goldChain = true;
  k.skin = TAN_SKIN;
  k.prop = Prop::Champagne;
  k.usual = Mood::Smug;

  // 09 the venture CEO near bankruptcy: neat crew cut, glasses, navy suit, falling-chart folder
  Look& l = d[8];
  l.hair = {0.25, 0.22, 0.22};
  l.hairStyle = HairStyle::Crew;
  l.eyes = EyeStyle::Round;
  l.glasses = true;
  l.outfit = Outfit::Suit;
  l.top = NAVY;
  l.inner = {0.86, 0.92, 1.0};
  l.accent = GOLD;
  l.bottom = NAVY;
  l.prop = Prop::Folder;
  l.sweaty = true;

  // 10 the dark-money operator: black suit and fedora, scar, cigar, a case of money
  Look& n = d[9];
  n.hair = INK;
  n.hairStyle = HairStyle::Buzz;
  n.eyes = EyeStyle::Narrow;
  n.outfit = Outfit::Suit;
  n.top = CHARCOAL;
  n.inner = {0.30, 0.10, 0.12};
  n.accent = {0.10, 0.10, 0.10};
  n.bottom = CHARCOAL;
  n.fedora = true;
  n.scar = true;
  n.cigar = true;
  n.prop = Prop::Briefcase;
  n.build = 1.1;
  return d;
}

Look makeBoss() {
  Look b;
  b.hair = INK;
  b.hairStyle = HairStyle::Buzz;
  b.outfit = Outfit::Suit;
  b.top = WHITE;
  b.inner = {0.15, 0.15, 0.18};
  b.accent = RED;
  b.bottom = WHITE;
  b.shoes = {0.55, 0.30, 0.15};
  b.sunglasses = true;
  b.cigar = true;
  b.goldChain = true;
  b.build = 1.4;
  b.headW = 1.12;
  b.skin = {0.93, 0.74, 0.58};
  return b;
}

Look makeNewcomer() {
  Look n;
  n.hair = {0.16, 0.14, 0.16};
  n.hairStyle = HairStyle::Crew;
  n.eyes = EyeStyle::Dot;
  n.glasses = true;
  n.outfit = Outfit::Suit;
  n.top = {0.34, 0.40, 0.50};
  n.inner = WHITE;
  n.accent = BLUE;
  n.bottom = {0.34, 0.40, 0.50};
  n.build = 0.9;
  n.sweaty = true;  // nervous on his first days
  return n;
}

Look makeIntruder() {
  Look t;
  t.hair = GOLD;
  t.hairStyle = HairStyle::Mohawk;
  t.outfit = Outfit::PrintShirt;
  t.top = {0.98, 0.60, 0.16};
  t.accent = RED;
  t.bottom = {0.25, 0.30, 0.45};
  t.shoes = WHITE;
  t.sunglasses = true;
  t.goldChain = true;
  t.prop = Prop::Bat;
  t.skin = TAN_SKIN;
  t.build = 1.15;
  return t;
}

}  // namespace

const Look& debtorLook(int index) {
  static const std::array<Look, kDebtorCount> debtors = makeDebtors();
  return debtors[static_cast<std::size_t>(index < 0 ? 0 : (index >= kDebtorCount ? kDebtorCount - 1 : index))];
}

const Look& bossLook() {
  static const Look boss = makeBoss();
  return boss;
}

const Look& newcomerLook() {
  static const Look newcomer = makeNewcomer();
  return newcomer;
}

const Look& intruderLook() {
  static const Look intruder = makeIntruder();
  return intruder;
}

}  // namespace bake::chara

// What a character looks like (one description per person, used for every picture of them) and
// how one picture shows them (view, facing, mood, walking step, prosperity level).
#pragma once

#include "tools/bake/Canvas.h"

namespace bake::chara {

enum class HairStyle {
  Scruffy,    // unkempt tufts
  LongWavy,   // long flowing hair
  Pompadour,  // tall quiff
  Slick,      // slicked back, shiny
  Messy,      // bed hair with stray strands
  SidePart,   // neat salaryman cut
  Updo,       // hair piled up in a bun
  Swept,      // swept fringe
  Crew,       // short neat cut
  Mohawk,     // shaved sides, crest on top
  Buzz,       // very short
};

enum class EyeStyle { Dot, Sleepy, Lashes, Narrow, Round };

enum class Outfit {
  Jacket,     // open casual jacket over a tee
  Blazer,     // fitted blazer with blouse
  LongCoat,   // long gang coat
  Vest,       // waistcoat over a white shirt
  Tracksuit,  // zipped track jacket
  Suit,       // suit with shirt and tie
  Dress,      // evening dress
  OpenShirt,  // shirt open to the chest
  PrintShirt, // loud patterned shirt
};

enum class Prop { None, RacingPaper, Handbag, Shaker, Controller, Roses, Champagne, Folder, Cigar, Bat, Briefcase };

enum class View { Front, Back };

enum class Mood { Normal, Happy, Upset, Pleading, Surprised, Angry, Grin, Smug, Shout };

struct Look {
  Rgb skin = palette::SKIN;
  Rgb hair = palette::INK;
  Rgb top = palette::BLUE;     // main garment colour
  Rgb inner = palette::WHITE;  // shirt / tee under the garment
  Rgb accent = palette::RED;   // tie, trim, print, stripes
  Rgb bottom = palette::GRAY_DARK;
  Rgb shoes = palette::INK;
  HairStyle hairStyle = HairStyle::Crew;
  EyeStyle eyes = EyeStyle::Dot;
  Outfit outfit = Outfit::Suit;
  Prop prop = Prop::None;
  bool female = false;
  double build = 1.0;  // width of the body
  double headW = 1.0;  // width of the head
  bool sunglasses = false, sunglassesOnHead = false, glasses = false, mask = false, scar = false;
  bool cigar = false, goldChain = false, bowTie = false, looseTie = false, blush = false, eyeBags = false;
  bool redPen = false, fedora = false, earrings = false, stubble = false, mole = false;
  bool sadBrows = false;      // worried brows even at rest
  bool sweaty = false;        // always a drop of sweat on the brow
  bool cardInPocket = false;  // a playing card peeking from the breast pocket
  Mood usual = Mood::Normal;  // the face this person wears when nothing special happens
};


struct Pose {
  View view = View::Front;
  double facing = 0;     // -1 .. 1: where the face turns; negative looks to the left of the picture
  Mood mood = Mood::Normal;
  int step = -1;         // -1 standing; 0 / 1 the two walking frames
  bool fullBody = true;  // false: legs are left out (portraits, busts)
  int level = 0;         // 1 .. 4 prosperity of a debtor portrait; 0 neutral
  bool clasped = false;  // hands pressed together in a plea
  bool propRaised = false;  // prop held up high (taunting, showing off)
};

}  // namespace bake::chara

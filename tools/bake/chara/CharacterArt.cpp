// Registers every character picture of the game with the baker: which atlas holds which frame.
// Portraits fill chara0 and chara1, shop rows chara2 and chara3 (the veiled rows, all one picture,
// in chara2), faces, the intruder and the car chara4, the walking figures chara5; the story speakers and balloons go to talk0 and talk1.
#include "tools/bake/Registry.h"
#include "tools/bake/chara/Cast.h"
#include "tools/bake/chara/Pictures.h"

#include <cstdio>
#include <string>

namespace bake {

namespace {

std::string format(const char* pattern, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

}  // namespace

void registerCharacterArt(Registry& registry) {
  using namespace chara;
  for (int i = 0; i < kDebtorCount; ++i) {
    const int n = i + 1;
    const std::string portraits = i < 5 ? "chara0" : "chara1";
    const std::string shop = i < 5 ? "chara2" : "chara3";
    for (int level = 1; level <= 4; ++level)
      registry.frame(portraits, format("m_%02d_%d.png", n, level), [i, level] { return debtorPortrait(i, level, false); });
    registry.frame(portraits, format("m_%02d_1_secret.png", n), [i] { return debtorPortrait(i, 1, true); });

    registry.frame(shop, format("sim%02d.png", n), [i] { return shopRow(i, false); });
    // the veiled rows are one picture: kept together, the atlas stores a single copy
    registry.frame("chara2", format("sim%02d_secret.png", n), [i] { return shopRow(i, true); });

    registry.frame("chara4", format("top_left_%02d.png", n), [i] { return face(i); });
    for (int f = 0; f < 2; ++f) {
      registry.frame("chara5", format("area_s_chara%02d_%02d.png", n, f), [i, f] { return stripCharacter(i, f); });
      registry.frame("chara5", format("main_s_chara%02d_%02d.png", i, f), [i, f] { return deskWalker(i, f); });
    }
    registry.frame("talk1", format("t_chara%02d_01.png", n), [i] { return speaker(debtorLook(i), Mood::Normal); });
    registry.frame("talk1", format("t_chara%02d_02.png", n), [i] { return speaker(debtorLook(i), Mood::Upset); });
  }
  // the covers over a shop row: style 1 and 2, hiding levels 3 and 4 or only level 4
  for (int style = 1; style <= 2; ++style) {
    registry.frame("chara2", format("sim%02d_secret01.png", style), [style] { return shopCover(2, style); });
    registry.frame("chara2", format("sim%02d_secret02.png", style), [style] { return shopCover(3, style); });
  }
  registry.frame("chara4", "top_left_11.png", [] { return face(kDebtorCount); });

  registry.frame("chara4", "random_win.png", [] { return intruder(0); });
  registry.frame("chara4", "random_win00_a.png", [] { return intruder(1); });
  registry.frame("chara4", "random_win01_a.png", [] { return intruder(2); });
  registry.frame("chara4", "random_win00_b.png", [] { return intruder(3); });
  registry.frame("chara4", "random_win01_b.png", [] { return intruder(4); });
  registry.frame("chara4", "car.png", [] { return car(); });
  registry.frame("chara4", "car_effect.png", [] { return carEffect(); });

  registry.frame("talk0", "balloon_01.png", [] { return balloon(BalloonKind::Speech); });
  registry.frame("talk0", "balloon_02.png", [] { return balloon(BalloonKind::Shout); });
  registry.frame("talk0", "balloon_03.png", [] { return balloon(BalloonKind::Thought); });
  registry.frame("talk0", "t_boss_01.png", [] { return speaker(bossLook(), Mood::Normal); });
  registry.frame("talk0", "t_boss_02.png", [] { return speaker(bossLook(), Mood::Angry); });
  registry.frame("talk0", "t_boss_03.png", [] { return speaker(bossLook(), Mood::Grin); });
  registry.frame("talk0", "t_new_01.png", [] { return speaker(newcomerLook(), Mood::Normal); });
  registry.frame("talk0", "t_new_02.png", [] { return speaker(newcomerLook(), Mood::Surprised); });
  registry.frame("talk0", "t_new_03.png", [] { return speaker(newcomerLook(), Mood::Happy); });
  registry.frame("talk0", "t_mob_01.png", [] { return speaker(intruderLook(), Mood::Smug); });
}

}  // namespace bake

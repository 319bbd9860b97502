// The daily login bonus over the game state.
#include "state/LoginBonus.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "state/DataManager.h"

// Compares dates as integers and grants a weighted random item; addItem does not check the date
// itself, so isLoginBonus has to be asked first.
LoginBonus* LoginBonus::getInstance() {
  static LoginBonus* instance = new LoginBonus;
  return instance;
}

int LoginBonus::today() { return engine::Clock::localDate(); }

// As yyyymmdd, later dates are larger numbers: 20240131 < 20240201.
bool LoginBonus::isLoginBonus(int lastLoginBonusTime) const { return lastLoginBonusTime < today(); }

int LoginBonus::addItem(DataManager& state) {
  const int r = static_cast<int>(engine::Random::instance().next32() % 100);
  engine::log("rand = %d", r);
  int kind;
  // r runs from 0 to 99: 59 still gives kind 0, 60 to 94 kind 1, 95 to 99 kind 2.
  if (r < 60) {
    engine::log("50%%防御道具");
    state.addMiniDefenceItem();
    kind = 0;
  } else if (r < 95) {
    engine::log("防御道具");
    state.addDefenceItem();
    kind = 1;
  } else {
    engine::log("迷你狂热");
    state.addMiniFeverItem();
    kind = 2;
  }
  state.setLastLoginBonusTime();
  return kind;
}

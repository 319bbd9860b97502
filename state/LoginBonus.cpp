// The daily login bonus over the game state.
#include "state/LoginBonus.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "state/DataManager.h"

// Keeps no state of its own: the date last granted and the item stocks live in DataManager.
// addItem does not ask isLoginBonus, so a caller has to check first.
LoginBonus* LoginBonus::getInstance() {
  static LoginBonus* instance = new LoginBonus;
  return instance;
}

int LoginBonus::today() { return engine::Clock::localDate(); }

// Dates as yyyymmdd integers compare in calendar order (20240131 < 20240201).
bool LoginBonus::isLoginBonus() const { return DataManager::getInstance()->getLastLoginBonusTime() < today(); }

int LoginBonus::addItem() {
  DataManager* data = DataManager::getInstance();
  // The remainder is 0 to 99: 59 is still kind 0, 60 to 94 are kind 1, 95 to 99 kind 2.
  const int r = static_cast<int>(engine::Random::instance().next32() % 100);
  engine::log("rand = %d", r);
  int kind;
  if (r < 60) {
    engine::log("50%%防御道具");
    data->addMiniDefenceItem();
    kind = 0;
  } else if (r < 95) {
    engine::log("防御道具");
    data->addDefenceItem();
    kind = 1;
  } else {
    engine::log("迷你狂热");
    data->addMiniFeverItem();
    kind = 2;
  }
  data->setLastLoginBonusTime();
  return kind;
}

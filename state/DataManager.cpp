// The game state and the rules of play: money, taps and rates, prices, timed effects, intruders,
// the credit for an absence, medals and titles.
#include "state/DataManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "state/GameData.h"
#include "state/GameTexts.h"
#include "state/SaveFile.h"
#include "state/SaveFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Current time as the game holds it (as a saved moment may take it).
std::int64_t nowTime() { return SaveFormat::now(); }

// Holds a 64-bit count inside the range of an int, for the fields and log lines that are ints.
int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An amount as "%f" writes it (six decimals), for the offline credit's log lines. The game never
// sets a locale, so the decimal point is always '.'.
struct FixedText {
  char text[400];
};
FixedText fixed6(double v) {
  FixedText out;
  std::snprintf(out.text, sizeof out.text, "%.6f", v);
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

DataManager* DataManager::getInstance() {
  static DataManager* instance = new DataManager;
  return instance;
}

void DataManager::resetForTests() {
  // A save of the old state still being written would land on the new one's file.
  waitForSaves();
  *getInstance() = DataManager();
}

DataManager::DataManager() : adMobTime(nowTime()) {}

// ---------------------------------------------------------------------------------------------
// Save file (SaveFile writes and reads it)

void DataManager::save() { SaveFile::save(*this); }

void DataManager::waitForSaves() { SaveFile::waitForSaves(); }

void DataManager::load() { SaveFile::load(*this); }

bool DataManager::replaceSave(const std::string& xml, std::string* keptAs, std::string* problem) {
  return SaveFile::replace(*this, xml, keptAs, problem);
}

std::string DataManager::getSavePath() { return SaveFile::savePath(); }

std::string DataManager::getBackupPath() { return SaveFile::backupPath(); }

engine::Value::Dictionary DataManager::getSaveDictionary() const { return SaveFile::dictionary(*this); }

std::string DataManager::getSaveText(std::int64_t endTime) const { return SaveFile::text(*this, endTime); }

std::optional<DataManager> DataManager::readSaveText(const std::string& xml, std::string* problem) {
  DataManager state;
  if (!SaveFile::readText(xml, state, problem)) return std::nullopt;
  return state;
}

void DataManager::holdSavesForNewGame() {
  if (unreadableSaveFiles.empty()) return;
  savesHeld = true;
  engine::log("load: no save is written until the player has been told that the save could not be read");
}

void DataManager::acceptNewGame() {
  if (savesHeld) engine::log("load: the player starts a new game over the save that could not be read");
  savesHeld = false;
  unreadableSaveFiles.clear();
}

void DataManager::keepDebtorsLent() {
  // Unlocking is the first loan: an unlocked debtor has at least one.
  for (int i = 0; i < 10; ++i) {
    if (areaUnlockFlg[i] == 1 && areaNum[i] < 1) {
      engine::log("load: debtor %d is unlocked with %d loans; it has its first loan", i, areaNum[i]);
      areaNum[i] = 1;
    }
  }
}

// Plain accessors that read the clock or the calendar

void DataManager::setLastLoginBonusTime() { lastLoginBonusTime = engine::Clock::localDate(); }

void DataManager::setImpedimentTime() { impedimentTime += IMPEDIMENT_INTERVAL; }

void DataManager::initImpedimentTime() { impedimentTime = nowTime(); }

void DataManager::setOpenDate(int i) {
  if (isStory(i)) openDate[i] = engine::Clock::localDate();
}

int DataManager::getOpenNum() const {
  return static_cast<int>(std::count_if(std::begin(openDate), std::end(openDate), [](int d) { return d > 0; }));
}

void DataManager::setAreaUnlock(int i) {
  if (!isArea(i)) return;
  areaUnlockFlg[i] = 1;
  areaNum[i] = 1;
  areaLv[i] = 1;
}

void DataManager::setAdMobTime() { adMobTime = nowTime(); }

void DataManager::setSnsItemTime() { snsItemTime = nowTime(); }

// ---------------------------------------------------------------------------------------------
// Money

void DataManager::addCurrentMoney(Money x) {
  const Money old = money;
  money = old + x;  // wraps modulo 2^64
  addTotalMoney(x);
  if (money < old) {
    money = MONEY_MAX;
    maxMoneyFlg = true;
  } else {
    maxMoneyFlg = false;
  }
  setMaxMoney(money);
}

void DataManager::addTotalMoney(Money x) {
  const Money sum = totalMoney + x;
  if (sum < totalMoney) {
    engine::log("实绩 totalMoney");
    totalMoney = MONEY_MAX;
  } else {
    totalMoney = sum;
  }
}

void DataManager::useMoney(Money x) { money = x > money ? 0 : money - x; }

void DataManager::impedimentPenalty(Money x) { useMoney(x); }

Money DataManager::addIncomeMoney(double seconds, double& carry) {
  carry += getTotalPointSecond() * seconds;
  Money credited = 0;
  if (carry >= 1) {
    const double whole = std::floor(carry);
    credited = toMoney(whole);
    addCurrentMoney(credited);
    carry -= whole;
  }
  return credited;
}

// ---------------------------------------------------------------------------------------------
// Tap and rates

int DataManager::getTapPoint() const {
  std::int64_t point = 1;
  const engine::Value* file = GameData::file("TapPoint.plist");
  const engine::Value* points = file ? file->find("point") : nullptr;
  const engine::Value* entry =
      points && tapLv >= 1 ? points->at(static_cast<std::size_t>(tapLv - 1)) : nullptr;
  if (entry) {
    point = entry->asInt();
  } else if (file) {
    engine::log("TapPoint.plist has no \"point\" entry for tap level %d; a tap is worth 1", tapLv);
  }
  return clampToInt(point * getPointMag());
}

Money DataManager::getTapMoney(int combo) const {
  Money amount = static_cast<Money>(static_cast<std::int64_t>(getTapPoint()));
  if (isComboBonus(combo)) amount *= static_cast<Money>(std::min(combo, COMBO_BONUS_MAX));
  return amount;
}

int DataManager::getPointMag() const {
  if (feverTimeFlg && miniFeverTimeFlg) return 8;
  if (feverTimeFlg) return 5;
  if (miniFeverTimeFlg) return 3;
  return 1;
}

int DataManager::getMagnification(int i) const {
  if (!isArea(i)) return 1;
  int v = areaLv[i];
  int m = 1;
  if (v > 999) {
    m = 100;
    v -= 1000;
  }
  if (v > 99) {
    m *= 5;
    v -= 100;
  }
  if (v > 9) m *= 2;
  return m;
}

double DataManager::getPointSecond(int i) const {
  if (!isArea(i) || areaUnlockFlg[i] == 0) return 0.0;
  return static_cast<double>(areaNum[i]) * AREA_GET_MIN_MONEY[i] * getMagnification(i) * getPointMag();
}

double DataManager::getTotalPointSecond() const {
  double total = 0.0;
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] == 1) total += getPointSecond(i);
  return total;
}

Money DataManager::getShutterMoney() const {
  return std::max(toMoney(getTotalPointSecond() * SHUTTER_MONEY_SECONDS), MIN_REWARD_MONEY);
}

Money DataManager::getImpedimentCrushMoney() const {
  return std::max(toMoney(getTotalPointSecond() * IMPEDIMENT_CRUSH_SECONDS), MIN_REWARD_MONEY);
}

double DataManager::getBasePointSecond() const {
  double total = 0.0;
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] == 1) total += static_cast<double>(areaNum[i]) * AREA_GET_MIN_MONEY[i] * getMagnification(i);
  return total;
}

// ---------------------------------------------------------------------------------------------
// Prices and conditions

Money DataManager::getAreaNumMoney(int i) const {
  if (!isArea(i)) return 0;
  const int n = areaNum[i];
  if (n > 999) return 0;
  return toMoney(static_cast<double>(AREA_UNLOCK_MONEY[i]) * std::pow(AREA_NUM_MONEY_GROWTH, n));
}

int DataManager::getAreaLv(int i) const {
  if (!isArea(i)) return 1;
  const int v = areaLv[i];
  if (v > 999) return 4;
  if (v > 99) return 3;
  if (v > 9) return 2;
  return 1;
}

bool DataManager::isGetAreaUnlockLv(int i, int level) const {
  if (!isArea(i)) return false;
  const int v = areaLv[i];
  switch (level) {
    case 2: {
      const int d = (v % 1000) % 100;
      return d >= 10 && d <= 19;
    }
    case 3: {
      const int d = v % 1000;
      return d >= 100 && d <= 199;
    }
    case 4:
      return v >= 1000 && v <= 1999;
    default:
      return false;
  }
}

Money DataManager::getTapUnlockMoney() const {
  // Past the last level (or with a level a damaged save made up) there is nothing more to buy.
  if (tapLv < 0 || tapLv >= 5) return 0;
  return TAP_LEVEL_UP_MONEY[tapLv];
}

int DataManager::getTapUnlockTapNum() const {
  if (tapLv < 0 || tapLv >= 5) return 0;
  return TAP_LEVEL_UNLOCK_CONDITIONS[tapLv];
}

int DataManager::getAreaUnlockNum() const {
  return static_cast<int>(std::count(std::begin(areaUnlockFlg), std::end(areaUnlockFlg), 1));
}

int DataManager::getOneHundredAreaNum() const {
  return static_cast<int>(std::count_if(std::begin(areaNum), std::end(areaNum), [](int n) { return n >= 100; }));
}

int DataManager::getLvMaxAreaNum() const {
  return static_cast<int>(std::count_if(std::begin(areaLv), std::end(areaLv), [](int v) { return v > 1110; }));
}

// ---------------------------------------------------------------------------------------------
// Timed effects

void DataManager::decFeverTime(int seconds) {
  const std::int64_t left = std::int64_t{feverTime} - seconds;
  if (left <= 0) {
    feverTime = 0;
    feverTimeFlg = false;
  } else {
    feverTime = clampToInt(left);
  }
}

void DataManager::decMiniFeverTime(int seconds) {
  const std::int64_t left = std::int64_t{miniFeverTime} - seconds;
  if (left <= 0) {
    miniFeverTime = 0;
    miniFeverTimeFlg = false;
  } else {
    miniFeverTime = clampToInt(left);
  }
}

bool DataManager::isImpediment() {
  if (!isImpedimentIntervalOver(nowTime())) return false;
  if (impedimentState != 0) return false;
  impedimentState = 1;
  return true;
}

Money DataManager::getImpedimentLoss() const { return toMoney(getBasePointSecond() * IMPEDIMENT_LOSS_SECONDS); }

Money DataManager::getImpedimentMoneyNonShield() {
  const Money loss = getImpedimentLoss();
  addImpedimentTotalMoney(loss);
  return loss;
}

bool DataManager::setImpedimentArrival(std::int64_t now) {
  if (!isTutorialDone()) {
    initImpedimentTime();
    return false;
  }
  if (!isImpedimentIntervalOver(now)) return false;
  setImpedimentTime();
  return true;
}

Money DataManager::crushImpediment() {
  impedimentState = 0;
  const Money reward = getImpedimentCrushMoney();
  addCurrentMoney(reward);
  addImpedimentCrushNum();
  return reward;
}

Money DataManager::exitImpediment() {
  impedimentState = 0;
  const Money amount = getImpedimentMoneyNonShield();
  impedimentPenalty(amount);
  return amount;
}

Money DataManager::getImpedimentMoney() {
  Money loss = getImpedimentLoss();
  if (defenceState == 1 && loss != 0) {
    engine::log("屏蔽发动！！");
    engine::log("before money: %lld", static_cast<long long>(loss));
    setDefenceState(0);
    loss = 0;
    engine::log("after money: %lld", static_cast<long long>(loss));
  } else if (miniDefenceState == 1 && loss != 0) {
    engine::log("50%%屏蔽发动！！");
    engine::log("before money: %lld", static_cast<long long>(loss));
    setMiniDefenceState(0);
    // Halved in single precision: a large loss keeps only 24 significant bits.
    loss = toMoney(static_cast<double>(static_cast<float>(loss) * 0.5f));
    engine::log("after money: %lld", static_cast<long long>(loss));
  }
  addImpedimentTotalMoney(loss);
  return loss;
}

void DataManager::addImpedimentTotalMoney(Money x) {
  absenceTaken = AbsenceReport::addHeld(absenceTaken, x);
  const Money sum = impedimentTotalMoney + x;
  if (sum < impedimentTotalMoney) {
    engine::log("实绩 impedimentMoney");
    impedimentTotalMoney = MONEY_MAX;
  } else {
    impedimentTotalMoney = sum;
  }
}

void DataManager::addSleepMoney() {
  const std::int64_t now = nowTime();
  // A finished tutorial always leaves the intruder schedule set; a save without one would have
  // every intruder since 1970 due at once.
  if (isTutorialDone() && impedimentTime == 0) startImpedimentSchedule();
  if (endTime == 0) return;
  if (now < endTime) {
    engine::log("不当");
    return;
  }
  const std::int64_t away = now - endTime;
  engine::log("addTime: %lld", static_cast<long long>(away));
  absenceTaken = 0;
  AbsenceReport report = AbsenceReport::begin(away, money, defenceState, miniDefenceState);

  const double base = getBasePointSecond();
  std::int64_t fever = 0;
  std::int64_t mini = 0;
  double total = 0.0;
  if (feverTime > 0) {
    fever = std::min<std::int64_t>(away, feverTime);
    feverTime = clampToInt(feverTime - fever);
    total = base * 5.0 * static_cast<double>(fever);
  }
  if (miniFeverTime > 0) {
    mini = std::min<std::int64_t>(away, miniFeverTime);
    miniFeverTime = clampToInt(miniFeverTime - mini);
    total += base * 3.0 * static_cast<double>(mini);
  }
  engine::log("FeverTime: %lld, MiniFeverTime: %lld", static_cast<long long>(fever), static_cast<long long>(mini));
  report.feverSeconds = fever;
  report.miniFeverSeconds = mini;
  report.boostIncome = toMoney(total);
  const std::int64_t plain = away - std::max(fever, mini);
  engine::log("fixed addTime: %lld", static_cast<long long>(plain));
  total += base * static_cast<double>(plain);
  engine::log("sleep add money = %s", fixed6(total).text);
  report.income = toMoney(total);

  if (impedimentTime > 0) {
    if (isImpedimentStayOver(now) && impedimentState == 1) {
      setImpedimentState(0);
      total -= static_cast<double>(getImpedimentMoney());
      engine::log("sleep impediment money = %s", fixed6(total).text);
      ++report.visits;
    }
    // The intruders that arrived meanwhile, one every interval after the last: every one that
    // has stayed his time has left with its share; the newest may still be there. They are
    // counted, not walked through one by one.
    if (impedimentState == 0 && isImpedimentIntervalOver(now)) {
      const std::int64_t arrivals = (now - impedimentTime) / IMPEDIMENT_INTERVAL;
      const std::int64_t newest = impedimentTime + arrivals * IMPEDIMENT_INTERVAL;
      const bool newestLeft = isStayOver(newest, now);
      std::int64_t thefts = newestLeft ? arrivals : arrivals - 1;
      impedimentTime = newest;
      impedimentState = newestLeft ? 0 : 1;
      report.visits += thefts;
      // An armed guard takes the next theft on itself: those few thefts go one at a time.
      const Money loss = getImpedimentLoss();
      while (thefts > 0 && loss != 0 && (defenceState == 1 || miniDefenceState == 1)) {
        total -= static_cast<double>(getImpedimentMoney());
        engine::log("sleep impediment money = %s", fixed6(total).text);
        --thefts;
      }
      if (thefts > 0) {
        total = subtractLosses(total, static_cast<double>(loss), thefts);
        addImpedimentTotalMoney(timesHeld(loss, thefts));
        if (thefts == 1) {
          engine::log("sleep impediment money = %s", fixed6(total).text);
        } else {
          engine::log("sleep impediment money = %s (%lld intruders)", fixed6(total).text, static_cast<long long>(thefts));
        }
      }
    }
    engine::log("打扰的最后出现时间: %lld", static_cast<long long>(impedimentTime));
  }

  addCurrentMoney(toMoney(total));
  if (feverTime > 0) setFeverTimeFlg(true);
  if (miniFeverTime > 0) setMiniFeverTimeFlg(true);
  report.finish(money, defenceState, miniDefenceState, absenceTaken, timesHeld(getImpedimentLoss(), report.visits));
  if (absenceReport.pending) {
    absenceReport.add(report);
  } else {
    absenceReport = report;
  }
}

std::int64_t DataManager::settleImpediments(bool presentShown, Money& taken) {
  taken = 0;
  const std::int64_t now = nowTime();
  if (impedimentTime == 0) {
    // Never set, though the tutorial is over: the schedule starts now, as the tutorial's own
    // intruder would have started it.
    startImpedimentSchedule();
    return 0;
  }
  // The present intruder came at T, or, when the check that marked him has not moved the
  // schedule to him yet, one interval after T (as bringing him in does).
  std::int64_t base = impedimentTime;
  if (impedimentState == 1 && !presentShown && isIntervalOver(base, now)) base += IMPEDIMENT_INTERVAL;
  const bool presentOver = impedimentState == 1 && isStayOver(base, now);
  // The later arrivals, one every interval after him (or after the last one), whose stays are over.
  const std::int64_t later =
      isIntervalOver(base + IMPEDIMENT_STAY, now) ? (now - base - IMPEDIMENT_STAY) / IMPEDIMENT_INTERVAL : 0;
  const std::int64_t visits = (presentOver ? 1 : 0) + later;
  if (visits < 2) return 0;  // one visit at most: the check brings him in and lets him go as usual
  const std::int64_t arrivals = (now - base) / IMPEDIMENT_INTERVAL;
  impedimentTime = base + arrivals * IMPEDIMENT_INTERVAL;
  impedimentState = isImpedimentStayOver(now) ? 0 : 1;
  taken = timesHeld(getImpedimentLoss(), visits);
  addImpedimentTotalMoney(taken);
  impedimentPenalty(taken);
  engine::log("打扰结算: %lld 次, %llu円; 打扰的最后出现时间: %lld", static_cast<long long>(visits),
              static_cast<unsigned long long>(taken), static_cast<long long>(impedimentTime));
  return visits;
}

void DataManager::startImpedimentSchedule() {
  initImpedimentTime();
  impedimentState = 0;  // nobody can be present on a schedule that never ran
  engine::log("打扰出现时间开始: %lld", static_cast<long long>(impedimentTime));
}

Money DataManager::timesHeld(Money loss, std::int64_t count) {
  if (loss == 0 || count <= 0) return 0;
  return static_cast<Money>(count) <= MONEY_MAX / loss ? loss * static_cast<Money>(count) : MONEY_MAX;
}

double DataManager::subtractLosses(double total, double loss, std::int64_t count) {
  if (count <= 0) return total;
  if (!std::isfinite(total) || !std::isfinite(loss)) return total - loss;  // infinities and NaN stay
  if (loss < 0.0) return -subtractLosses(-total, -loss, count);         // rounding is symmetric
  if (loss == 0.0) return total;
  // Inside one binade [2^e, 2^(e+1)) of the magnitude every double is a multiple of the same unit
  // u, and total - loss rounds to a step of either floor(loss / u) or that plus one unit, the
  // choice fixed by the remainder and (for an exact half) by the parity of the multiple. Once
  // two consecutive steps agree, every later step inside the binade takes the same amount, so
  // those steps are taken at once; the steps near the binade's edges are taken one by one.
  while (count > 0) {
    const double y = total - loss;
    --count;
    total = y;
    if (count < 3 || y == 0.0 || !std::isnormal(y)) continue;
    const double z = y - loss;
    const double w = z - loss;
    if (std::ilogb(w) != std::ilogb(y) || std::signbit(w) != std::signbit(y)) continue;
    const double step = y - z;  // exact: both lie in one binade
    if (step != z - w) continue;
    if (step == 0.0) return y;  // the loss is below half a unit: nothing changes any more
    const double magnitude = std::fabs(y);
    const double low = std::ldexp(1.0, std::ilogb(magnitude));
    // Room left before the edge the values move towards: down to 2^e while they are positive,
    // up to 2^(e+1) while they are negative. Two steps short of it, so no step rounds across.
    const double room = y > 0.0 ? magnitude - low : 2.0 * low - magnitude;
    const double steps = std::floor(room / step) - 2.0;
    if (steps < 1.0) continue;
    const std::int64_t jump = std::min<std::int64_t>(count, static_cast<std::int64_t>(steps));
    total = y - static_cast<double>(jump) * step;  // exact: a multiple of the unit inside the binade
    count -= jump;
  }
  return total;
}

bool DataManager::isSnsItem() const { return nowTime() >= snsItemTime + SNS_ITEM_INTERVAL; }

int DataManager::getSnsItemInterval() const {
  const std::int64_t left = snsItemTime + SNS_ITEM_INTERVAL - nowTime();
  return left < 0 ? 0 : clampToInt(left);
}

// ---------------------------------------------------------------------------------------------
// Medals

int DataManager::setAchivement(int i) {
  if (!isMedal(i) || achivement[i] != 0) return 0;
  achivement[i] = 1;
  addTitle();
  return 1;
}

std::string DataManager::getTitleName() const { return GameTexts::TITLE_NAME[getTitle()]; }

int DataManager::getAchivementNum() const {
  return static_cast<int>(std::count(std::begin(achivement), std::end(achivement), 1));
}

int DataManager::setAchivementAt(std::span<const MedalStep> steps, std::int64_t reached) {
  int result = 0;
  for (const MedalStep& step : steps)
    if (reached >= 0 && static_cast<Money>(reached) == step.count) result = setAchivement(step.medal);
  return result;
}

int DataManager::setAchivementOver(std::span<const MedalStep> steps, Money amount) {
  int result = 0;
  for (const MedalStep& step : steps)
    if (amount > step.count) result = setAchivement(step.medal);
  return result;
}

int DataManager::setComboAchivement(int combo) { return setAchivementAt(COMBO_MEDALS, combo); }

int DataManager::setShutterAchivement() { return setAchivementAt(SHUTTER_MEDALS, shutterSuccessNum); }

int DataManager::setTapLvAchivement() { return setAchivementAt(TAP_LV_MEDALS, tapLv); }

int DataManager::setAreaUnlockAchivement() { return setAchivementAt(AREA_UNLOCK_MEDALS, getAreaUnlockNum()); }

int DataManager::setAreaNumAchivement() { return setAchivementAt(AREA_NUM_MEDALS, getOneHundredAreaNum()); }

int DataManager::setAreaLvAchivement() { return setAchivementAt(AREA_LV_MEDALS, getLvMaxAreaNum()); }

int DataManager::setTapMoneyAchivement(Money amount) { return setAchivementOver(TAP_MONEY_MEDALS, amount); }

int DataManager::setMoneyAchivement() {
  int result = setAchivementOver(MONEY_MEDALS, money);
  if (maxMoneyFlg) result = setAchivement(MAX_MONEY_MEDAL);
  return result;
}

int DataManager::setCollectionAchivement() {
  int result = 0;
  for (const MedalStep& step : COLLECTION_MEDALS)
    if (static_cast<Money>(getAchivementNum()) >= step.count) result = setAchivement(step.medal);
  return result;
}

// ---------------------------------------------------------------------------------------------
// Look-ups

bool DataManager::isIndex(int i, int size, const char* table) {
  if (i >= 0 && i < size) return true;
  engine::log("%s %d asked for: there are only %d, 0 to %d", table, i, size, size - 1);
  return false;
}

std::vector<std::vector<std::string>> DataManager::getTapComment() const {
  return GameTexts::getTapComment(areaUnlockFlg);
}

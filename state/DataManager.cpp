// The game state: save file, money rules, timed effects, offline income, medals and the text
// lookups.
#include "state/DataManager.h"

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"
#include "state/LoginBonus.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

// Current time as the game holds it: whole seconds since the epoch in a signed 32-bit int.
int nowTime() { return static_cast<int>(engine::Clock::current().now()); }

// Holds a 64-bit count inside the range of an int, for the fields and log lines that are ints.
int clampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An amount written as "%f" writes it (six decimals), but much faster for large amounts: the
// offline credit writes one such line per intruder.
struct FixedText {
  char text[400];
};
FixedText fixed6(double v) {
  FixedText out;
  const auto r = std::to_chars(out.text, out.text + sizeof out.text - 1, v, std::chars_format::fixed, 6);
  *(r.ec == std::errc() ? r.ptr : out.text) = '\0';
  return out;
}

// Reads one of the game's data files; a missing or damaged file is logged and gives nothing.
std::optional<engine::Value> readDataFile(const char* name) {
  std::string error;
  auto value = engine::Plist::readFile(name, &error);
  if (!value) engine::log("data file %s cannot be read (%s)", name, error.c_str());
  return value;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text tables

const char* const DataManager::TAP_COMMENTS[11][3] = {
    {"top_left_01.png", "今天有种要赢的感觉…！！", "能赢绝对能赢的！"},
    {"top_left_02.png", "想要变得更可爱…", "钱是必须要有的！！"},
    {"top_left_03.png", "啊？你说谁在说大话。", "呃…钱肯定是够用的。"},
    {"top_left_04.png", "你敢骂我…你小心点了！", "今天赢了请你吃烤肉。"},
    {"top_left_05.png", "我也想工作只是…", "今天头晕恶心。明天再努力吧。"},
    {"top_left_06.png", "好可爱啊！现在就去看！！", "啊…又要用钱啊…"},
    {"top_left_07.png", "为什么…要借给那家伙…", "根本还不上啊！！"},
    {"top_left_08.png", "超高兴。钱当然够用啦！", "打工一天了，可以休息了吗？"},
    {"top_left_09.png", "我能不能提早走…！", "全部计划通过了…！"},
    {"top_left_10.png", "要做好账薄上的钱全被夺走的觉悟…！", "我就要从这里站起来给你看。"},
    {"top_left_11.png", "为什么想从这借钱呢？", "新人快去收钱！"},
};

const char* const DataManager::TAP_DESCRIPT[5] = {
    "初次上班值得纪念的事务所。\n一切都是从这开始的。",
    "稍微变得正经的事务所。\n1次点击+10円up",
    "拥有招牌提高了收益的事务所。\n1次点击+100円up",
    "租凭业务出色的事务所。\n1次点击+1000円up",
    "市中心标志性建筑的高级事务所。\n1次点击+10万円up",
};

const char* const DataManager::TITLE_NAME[6] = {
    "街边金融店",
    "不仁慈的金融店",
    "历战金融店",
    "暗之金融店",
    "暗金的帝王",
    "超级暗金王",
};

// ---------------------------------------------------------------------------------------------
// Creation

DataManager* DataManager::getInstance() {
  static DataManager* instance = new DataManager;
  return instance;
}

void DataManager::resetForTests() { *getInstance() = DataManager(); }

DataManager::DataManager() : adMobTime(nowTime()) {}

// ---------------------------------------------------------------------------------------------
// Save file

struct DataManager::SavedField {
  const std::string* key;
  int* number;          // an integer entry, or
  std::uint64_t* text;  // a 64-bit value held as "%lld" text
};

std::vector<DataManager::SavedField> DataManager::savedFields() {
  // The keys, in the order the file is read; built once.
  static const std::vector<std::string>* keys = [] {
    auto* k = new std::vector<std::string>{"_money", "_tapLv", "_totalTaped"};
    for (int i = 0; i < 10; ++i) {
      k->push_back("_areaUnlockFlg" + std::to_string(i));
      k->push_back("_areaNum" + std::to_string(i));
      k->push_back("_areaLv" + std::to_string(i));
    }
    for (const char* name : {"_endTime", "_lastLoginBonusTime", "_feverNum", "_miniFeverNum", "_defenceNum",
                             "_miniDefenceNum", "_feverTime", "_miniFeverTime", "_lastImpedimentTime",
                             "_impedimentState", "_shieldState", "_miniShieldState", "_tutorialState",
                             "_reviewVersion", "_adVisible", "_title", "_totalMoney", "_maxMoney",
                             "_shutterSuccessNum", "_impedimentCrushNum", "_impedimentMoney"})
      k->push_back(name);
    for (int i = 0; i < 25; ++i) k->push_back("_achivment" + std::to_string(i));
    for (int i = 0; i < 24; ++i) k->push_back("_openDate" + std::to_string(i));
    for (const char* name : {"_reviewFlg", "_snsItemTime", "_opFlg"}) k->push_back(name);
    return k;
  }();

  std::vector<SavedField> f;
  f.reserve(keys->size());
  std::size_t n = 0;
  auto number = [&](int& field) { f.push_back({&(*keys)[n++], &field, nullptr}); };
  auto text = [&](std::uint64_t& field) { f.push_back({&(*keys)[n++], nullptr, &field}); };
  text(money);
  number(tapLv);
  text(totalTaped);
  for (int i = 0; i < 10; ++i) {
    number(areaUnlockFlg[i]);
    number(areaNum[i]);
    number(areaLv[i]);
  }
  for (int* field : {&endTime, &lastLoginBonusTime, &feverItem, &miniFeverItem, &defenceItem, &miniDefenceItem,
                     &feverTime, &miniFeverTime, &impedimentTime, &impedimentState, &defenceState,
                     &miniDefenceState, &tutorialState, &reviewVersion, &adVisible, &title})
    number(*field);
  text(totalMoney);
  text(maxMoney);
  number(shutterSuccessNum);
  number(impedimentCrushNum);
  text(impedimentTotalMoney);
  for (int& a : achivement) number(a);
  for (int& d : openDate) number(d);
  number(reviewFlg);
  number(snsItemTime);
  number(opFlg);
  return f;
}

std::string DataManager::getSavePath() { return engine::FileUtils::getInstance().getWritablePath() + "data.plist"; }

std::string DataManager::getBackupPath() { return getSavePath() + ".bak"; }

void DataManager::save() {
  engine::log("save");
  engine::Value::Dictionary dict;
  for (const SavedField& f : savedFields()) {
    if (f.text) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(*f.text));
      dict.emplace(*f.key, engine::Value(buf));
    } else {
      dict.emplace(*f.key, engine::Value(*f.number));
    }
  }
  dict["_endTime"] = engine::Value(nowTime());

  auto& files = engine::FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(getSavePath());
  const std::string xml = engine::Plist::serialize(engine::Value(std::move(dict)));
  if (!files.writeFileAtomic(path, xml)) {
    engine::log("save failed...");
    return;
  }
  engine::log("data file path: %s", path.c_str());
  // The same text beside it, so a save file damaged later on still has a good copy to fall back to.
  const std::string backup = files.fullPathForFilename(getBackupPath());
  if (!files.writeFileAtomic(backup, xml)) engine::log("save: the backup copy %s could not be written", backup.c_str());
}

void DataManager::load() {
  engine::log("load");
  auto& files = engine::FileUtils::getInstance();
  const std::string path = files.fullPathForFilename(getSavePath());
  engine::Value::Dictionary dict;
  if (files.isFileExist(path)) {
    std::string error;
    auto root = engine::Plist::readFile(path, &error);
    if (root && root->isDictionary()) {
      dict = std::move(root->dict());
    } else {
      if (root) error = "its root is not a dictionary";
      const std::string backup = files.fullPathForFilename(getBackupPath());
      engine::log("load: %s is damaged (%s); loading the backup copy %s", path.c_str(), error.c_str(), backup.c_str());
      std::string backupError;
      auto copy = engine::Plist::readFile(backup, &backupError);
      if (copy && copy->isDictionary()) {
        dict = std::move(copy->dict());
      } else {
        if (copy) backupError = "its root is not a dictionary";
        engine::log("load: the backup copy cannot be used either (%s); the state stays as it is", backupError.c_str());
      }
    }
  }
  if (dict.empty()) return;

  for (const SavedField& f : savedFields()) {
    const auto it = dict.find(*f.key);
    if (it == dict.end()) continue;
    if (f.number) {
      *f.number = it->second.asInt();
      continue;
    }
    const std::string text = it->second.asString();
    try {
      *f.text = stoull(text, nullptr, 10);
    } catch (const std::invalid_argument&) {
      engine::log("load: %s holds \"%s\", not a decimal number; keeping %llu", f.key->c_str(), text.c_str(),
                  static_cast<unsigned long long>(*f.text));
    } catch (const std::out_of_range&) {
      engine::log("load: %s holds \"%s\", which does not fit in 64 bits; keeping %llu", f.key->c_str(), text.c_str(),
                  static_cast<unsigned long long>(*f.text));
    }
  }
}

unsigned long long DataManager::stoull(const std::string& text, std::size_t* index, int base) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const int savedErrno = errno;
  errno = 0;
  const unsigned long long value = std::strtoull(begin, &end, base);
  const int error = errno;
  errno = savedErrno;
  if (end == begin) throw std::invalid_argument("stoull");
  if (error == ERANGE) throw std::out_of_range("stoull");
  if (index) *index = static_cast<std::size_t>(end - begin);
  return value;
}

// ---------------------------------------------------------------------------------------------
// Plain accessors that read the clock or the calendar

void DataManager::setLastLoginBonusTime() { lastLoginBonusTime = LoginBonus::today(); }

void DataManager::setImpedimentTime() { impedimentTime = clampToInt(std::int64_t{impedimentTime} + 14400); }

void DataManager::initImpedimentTime() { impedimentTime = nowTime(); }

void DataManager::setOpenDate(int i) { openDate[i] = LoginBonus::today(); }

int DataManager::getOpenNum() const {
  return static_cast<int>(std::count_if(std::begin(openDate), std::end(openDate), [](int d) { return d > 0; }));
}

void DataManager::setAreaUnlock(int i) {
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

// ---------------------------------------------------------------------------------------------
// Tap and rates

int DataManager::getTapPoint() const {
  std::int64_t point = 1;
  const auto file = readDataFile("TapPoint.plist");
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

int DataManager::getPointMag() const {
  if (feverTimeFlg && miniFeverTimeFlg) return 8;
  if (feverTimeFlg) return 5;
  if (miniFeverTimeFlg) return 3;
  return 1;
}

int DataManager::getMagnification(int i) const {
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
  if (areaUnlockFlg[i] == 0) return 0.0;
  return static_cast<double>(areaNum[i]) * AREA_GET_MIN_MONEY[i] * getMagnification(i) * getPointMag();
}

double DataManager::getTotalPointSecond() const {
  double total = 0.0;
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] == 1) total += getPointSecond(i);
  return total;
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
  const int n = areaNum[i];
  if (n > 999) return 0;
  return toMoney(static_cast<double>(AREA_UNLOCK_MONEY[i]) * std::pow(AREA_NUM_MONEY_GROWTH, n));
}

int DataManager::getAreaLv(int i) const {
  const int v = areaLv[i];
  if (v > 999) return 4;
  if (v > 99) return 3;
  if (v > 9) return 2;
  return 1;
}

bool DataManager::isGetAreaUnlockLv(int i, int level) const {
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
  if (nowTime() < std::int64_t{impedimentTime} + 14400) return false;
  if (impedimentState != 0) return false;
  impedimentState = 1;
  return true;
}

Money DataManager::getImpedimentMoneyNonShield() {
  const Money loss = toMoney(getBasePointSecond() * 7200.0);
  addImpedimentTotalMoney(loss);
  return loss;
}

Money DataManager::getImpedimentMoney() {
  Money loss = toMoney(getBasePointSecond() * 7200.0);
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
  const Money sum = impedimentTotalMoney + x;
  if (sum < impedimentTotalMoney) {
    engine::log("实绩 impedimentMoney");
    impedimentTotalMoney = MONEY_MAX;
  } else {
    impedimentTotalMoney = sum;
  }
}

void DataManager::addSleepMoney() {
  const int now = nowTime();
  if (endTime == 0) return;
  if (now < endTime) {
    engine::log("不当");
    return;
  }
  const std::int64_t away = std::int64_t{now} - endTime;
  engine::log("addTime: %lld", static_cast<long long>(away));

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
  const std::int64_t plain = away - std::max(fever, mini);
  engine::log("fixed addTime: %lld", static_cast<long long>(plain));
  total += base * static_cast<double>(plain);
  engine::log("sleep add money = %s", fixed6(total).text);

  if (impedimentTime > 0) {
    if (now >= std::int64_t{impedimentTime} + 7200 && impedimentState == 1) {
      setImpedimentState(0);
      total -= static_cast<double>(getImpedimentMoney());
      engine::log("sleep impediment money = %s", fixed6(total).text);
    }
    // Every intruder that arrived meanwhile; one that has not stayed two hours yet is still there.
    while (isImpediment()) {
      impedimentTime += 14400;
      if (now >= std::int64_t{impedimentTime} + 7200) {
        setImpedimentState(0);
        total -= static_cast<double>(getImpedimentMoney());
        engine::log("sleep impediment money = %s", fixed6(total).text);
      }
    }
    engine::log("打扰的最后出现时间: %d", impedimentTime);
  }

  addCurrentMoney(toMoney(total));
  if (feverTime > 0) setFeverTimeFlg(true);
  if (miniFeverTime > 0) setMiniFeverTimeFlg(true);
}

bool DataManager::isSnsItem() const { return nowTime() > std::int64_t{snsItemTime} + 14399; }

int DataManager::getSnsItemInterval() const {
  const std::int64_t left = std::int64_t{snsItemTime} + 14400 - nowTime();
  return left < 0 ? 0 : clampToInt(left);
}

// ---------------------------------------------------------------------------------------------
// Medals

int DataManager::setAchivement(int i) {
  if (achivement[i] != 0) return 0;
  achivement[i] = 1;
  addTitle();
  return 1;
}

int DataManager::getAchivementNum() const {
  return static_cast<int>(std::count(std::begin(achivement), std::end(achivement), 1));
}

// ---------------------------------------------------------------------------------------------
// Texts and data files

std::string DataManager::getOfficeName(int i) const {
  const auto file = readDataFile("TapPoint.plist");
  const engine::Value* names = file ? file->find("name") : nullptr;
  const engine::Value* entry = names && i >= 0 ? names->at(static_cast<std::size_t>(i)) : nullptr;
  if (!entry) {
    if (file) engine::log("TapPoint.plist has no \"name\" entry %d", i);
    return {};
  }
  return entry->asString();
}

std::vector<std::vector<std::string>> DataManager::getTapComment() const {
  std::vector<std::vector<std::string>> sets;
  auto append = [&sets](const char* const (&set)[3]) { sets.push_back({set[0], set[1], set[2]}); };
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[i] > 0) append(TAP_COMMENTS[i]);
  append(TAP_COMMENTS[10]);
  auto& random = engine::Random::instance();
  for (std::size_t p = 1; p < sets.size(); ++p) {
    const std::size_t j = static_cast<std::size_t>(random.next48()) % (p + 1);
    std::swap(sets[p], sets[j]);
  }
  return sets;
}

std::string DataManager::getCharaText(int area, const char* key, int k) const {
  const auto file = readDataFile("CharacterData.plist");
  if (!file) return {};
  const std::string areaKey = "Area" + std::to_string(area + 1);
  const engine::Value* areas = file->find("AreaData");
  const engine::Value* character = areas ? areas->find(areaKey) : nullptr;
  const engine::Value* list = character ? character->find(key) : nullptr;
  const engine::Value* entry = list && k >= 0 ? list->at(static_cast<std::size_t>(k)) : nullptr;
  if (!entry) {
    engine::log("CharacterData.plist has no AreaData/%s/%s entry %d", areaKey.c_str(), key, k);
    return {};
  }
  return entry->asString();
}

std::string DataManager::getCharaName(int area, int k) const { return getCharaText(area, "Name", k); }

std::string DataManager::getCharaDescript(int area, int k) const { return getCharaText(area, "Descript", k); }

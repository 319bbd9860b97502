// The game's text tables and the texts of its data files.
#include "state/GameTexts.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "state/GameData.h"

#include <utility>

// Serves display texts by zero-based index, some from constant tables and some from property
// lists. The property-list look-ups get their parsed root from GameData and descend key by key,
// passing null along, so a missing level ends in an empty string. The methods hand back copies, so
// callers hold no pointer into the parsed files. The order of the tap comments is drawn from the
// shared random generator.
const char* const GameTexts::TAP_COMMENTS[11][3] = {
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

const char* const GameTexts::TAP_DESCRIPT[5] = {
    "初次上班值得纪念的事务所。\n一切都是从这开始的。",
    "稍微变得正经的事务所。\n1次点击+10円up",
    "拥有招牌提高了收益的事务所。\n1次点击+100円up",
    "租凭业务出色的事务所。\n1次点击+1000円up",
    "市中心标志性建筑的高级事务所。\n1次点击+10万円up",
};

const char* const GameTexts::TITLE_NAME[6] = {
    "街边金融店",
    "不仁慈的金融店",
    "历战金融店",
    "暗之金融店",
    "暗金的帝王",
    "超级暗金王",
};

const char* const GameTexts::DEBTOR_NAME[10] = {
    "自由职业者",
    "OL",
    "不良",
    "酒吧男",
    "啃老族",
    "上班族",
    "夜总会",
    "风流男",
    "危险男",
    "黑金男",
};

const char* const GameTexts::ACHIVEMENT_TEXT[25] = {
    "50回连续点击",
    "100回连续点击",
    "200回连续点击",
    "门撬开50回",
    "门撬开100回",
    "门撬开500回",
    "事务所lv3解锁",
    "事务所lv5解锁",
    "债务者增加至5人",
    "债务者增加至10人",
    "1人的债务者100回以上融资",
    "5人的债务者100回以上融资",
    "10人的债务者100回以上融资",
    "5人的债务者全部追回",
    "10人的债务者全部追回",
    "1次点击获得3万以上",
    "1次点击获得30万以上",
    "1次点击获得3000万以上",
    "回收额超过1亿",
    "回收额超过1京",
    "奖牌10个入手",
    "奖牌15个入手",
    "奖牌20个入手",
    "奖牌24个入手",
    "回收停止",
};

std::string GameTexts::getOfficeDescript(int i) {
  if (i >= 0 && i < 5) return TAP_DESCRIPT[i];
  engine::log("office description %d asked for: there are only 5, 0 to 4", i);
  return {};
}

std::string GameTexts::getOfficeName(int i) {
  const engine::Value* file = GameData::file("TapPoint.plist");
  const engine::Value* names = file ? file->find("name") : nullptr;
  // The sign is tested before the cast, as -1 would otherwise become the largest std::size_t.
  const engine::Value* entry = names && i >= 0 ? names->at(static_cast<std::size_t>(i)) : nullptr;
  if (!entry) {
    // GameData has logged an unreadable file already, so only a missing entry is reported here.
    if (file) engine::log("TapPoint.plist has no \"name\" entry %d", i);
    return {};
  }
  return entry->asString();
}

// Collects copies of the sets in table order, then shuffles the copies. The general set goes in
// without a condition, so the result holds at least one set and at most eleven.
std::vector<std::vector<std::string>> GameTexts::getTapComment(std::span<const int, 10> areaUnlockFlg) {
  std::vector<std::vector<std::string>> sets;
  auto append = [&sets](const char* const (&set)[3]) { sets.push_back({set[0], set[1], set[2]}); };
  for (int i = 0; i < 10; ++i)
    if (areaUnlockFlg[static_cast<std::size_t>(i)] > 0) append(TAP_COMMENTS[i]);
  append(TAP_COMMENTS[10]);
  auto& random = engine::Random::instance();
  // A Fisher-Yates shuffle from the front: set p trades places with one of sets 0 to p, itself
  // included. With three sets, p = 1 picks j from 0 to 1 and p = 2 from 0 to 2; a lone general set
  // skips the loop and draws no number.
  for (std::size_t p = 1; p < sets.size(); ++p) {
    const std::size_t j = static_cast<std::size_t>(random.next48()) % (p + 1);
    std::swap(sets[p], sets[j]);
  }
  return sets;
}

namespace {

// Entry k of the `key` array of debtor `area` in "CharacterData.plist".
std::string charaText(int area, const char* key, int k) {
  const engine::Value* file = GameData::file("CharacterData.plist");
  if (!file) return {};
  // The file counts its areas from 1, so area 0 reads "Area1".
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

}  // namespace

std::string GameTexts::getCharaName(int area, int k) { return charaText(area, "Name", k); }

std::string GameTexts::getCharaDescript(int area, int k) { return charaText(area, "Descript", k); }

// The table of the save file's keys: each key's name, the values it may hold and its field.
#include "state/SaveFormat.h"

#include "engine/base/Clock.h"
#include "state/DataManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

namespace {

// Builds, on the first call of keys(), one table tying each key name to its kind, its range and
// two accessors, one for a writable state and one for a const one. The small helpers inside keys()
// all end in add, which appends one row, so the order of their calls is the order in which the
// file is read. A getter lambda picks the field, and fieldOf turns that reference into a Field
// with the one pointer matching its type set. The clamped clock and the number parser below share
// no state with the table.
template <typename State, typename T>
SaveFormat::Field<State> fieldOf(T& value) {
  using Plain = std::remove_const_t<T>;
  SaveFormat::Field<State> f;
  if constexpr (std::is_same_v<Plain, int>) {
    f.number = &value;
  } else if constexpr (std::is_same_v<Plain, std::int64_t>) {
    f.time = &value;
  } else {
    static_assert(std::is_same_v<Plain, Money>, "a saved field is an int, a moment or an amount");
    f.text = &value;
  }
  return f;
}

}  // namespace

// The field of a state a key is saved from; for a table field, its entry at the key's index.
#define SAVED(field) [](auto& s, std::size_t) -> auto& { return s.field; }
// The getters capture nothing, so their type alone is enough to recreate them; add relies on that.
#define SAVED_ENTRY(table) [](auto& s, std::size_t i) -> auto& { return s.table[i]; }

const std::vector<SaveFormat::Key>& SaveFormat::keys() {
  constexpr std::int64_t INT_LO = std::numeric_limits<int>::min();
  constexpr std::int64_t INT_HI = std::numeric_limits<int>::max();
  // Built once, even if threads race to the first call, and never deleted, so references to the
  // keys stay valid until the process ends.
  static const std::vector<Key>* table = [] {
    auto* k = new std::vector<Key>;
    auto add = [k]<typename Get>(std::string name, Kind kind, std::int64_t min, std::int64_t max, Get,
                                 std::size_t index) {
      Key key{std::move(name), kind, min, max};
      // Get{} makes the getter anew from its type, which leaves this lambda without captures and
      // lets it convert to the plain function pointer in Key. A getter with a capture would not
      // compile here.
      key.field = [](DataManager& s, std::size_t i) { return fieldOf<DataManager>(Get{}(s, i)); };
      key.constField = [](const DataManager& s, std::size_t i) { return fieldOf<const DataManager>(Get{}(s, i)); };
      key.index = index;
      k->push_back(std::move(key));
    };
    // The zeros are fillers, not a range: an amount may be any 64-bit value.
    auto amount = [&add](std::string name, auto get) { add(std::move(name), Kind::Amount, 0, 0, get, 0); };
    auto integer = [&add](std::string name, std::int64_t min, std::int64_t max, auto get, std::size_t index = 0) {
      add(std::move(name), Kind::Integer, min, max, get, index);
    };
    auto flag = [&integer](std::string name, auto get, std::size_t index = 0) {
      integer(std::move(name), 0, 1, get, index);
    };
    auto moment = [&integer](std::string name, auto get) { integer(std::move(name), -MOMENT_LIMIT, MOMENT_LIMIT, get); };
    // The range keeps the value within an int, which 20241231 fits easily; it does not prove that
    // the digits form a real date.
    auto date = [&integer](std::string name, auto get, std::size_t index = 0) {  // yyyymmdd, 0 none
      integer(std::move(name), 0, INT_HI, get, index);
    };
    auto count = [&integer](std::string name, auto get) { integer(std::move(name), 0, INT_HI, get); };
    auto stock = [&integer](std::string name, auto get) { integer(std::move(name), 0, 9, get); };
    // A count held at its ceiling by play.
    auto capped = [k](auto add) {
      // Must append exactly one row, since only the last one is marked.
      add();
      k->back().capped = true;
    };
    amount("_money", SAVED(money));
    // A stored 7 reads as 5, but 0 is below the minimum, which the ceiling does not cover.
    capped([&] { integer("_tapLv", 1, 5, SAVED(tapLv)); });
    amount("_totalTaped", SAVED(totalTaped));
    for (std::size_t n = 0; n < 10; ++n) {
      const std::string digit = std::to_string(n);
      flag("_areaUnlockFlg" + digit, SAVED_ENTRY(areaUnlockFlg), n);
      capped([&] { integer("_areaNum" + digit, 0, 1000, SAVED_ENTRY(areaNum), n); });
      // The range 0 to 1111 also spans numbers such as 25, so the kind is what carries the rule
      // that each digit is 0 or 1.
      add("_areaLv" + digit, Kind::OfficeLevels, 0, 1111, SAVED_ENTRY(areaLv), n);
    }
    moment("_endTime", SAVED(endTime));
    date("_lastLoginBonusTime", SAVED(lastLoginBonusTime));
    capped([&] { stock("_feverNum", SAVED(feverItem)); });
    capped([&] { stock("_miniFeverNum", SAVED(miniFeverItem)); });
    capped([&] { stock("_defenceNum", SAVED(defenceItem)); });
    capped([&] { stock("_miniDefenceNum", SAVED(miniDefenceItem)); });
    integer("_feverTime", 0, 60, SAVED(feverTime));
    integer("_miniFeverTime", 0, 60, SAVED(miniFeverTime));
    moment("_lastImpedimentTime", SAVED(impedimentTime));
    flag("_impedimentState", SAVED(impedimentState));
    flag("_shieldState", SAVED(defenceState));
    flag("_miniShieldState", SAVED(miniDefenceState));
    capped([&] { integer("_tutorialState", 0, DataManager::TUTORIAL_DONE_STATE, SAVED(tutorialState)); });
    count("_reviewVersion", SAVED(reviewVersion));
    integer("_adVisible", INT_LO, INT_HI, SAVED(adVisible));  // whatever the catalogue announced
    capped([&] { integer("_title", 0, 6, SAVED(title)); });
    amount("_totalMoney", SAVED(totalMoney));
    amount("_maxMoney", SAVED(maxMoney));
    count("_shutterSuccessNum", SAVED(shutterSuccessNum));
    count("_impedimentCrushNum", SAVED(impedimentCrushNum));
    amount("_impedimentMoney", SAVED(impedimentTotalMoney));
    for (std::size_t n = 0; n < 25; ++n) flag("_achivment" + std::to_string(n), SAVED_ENTRY(achivement), n);
    for (std::size_t n = 0; n < 24; ++n) date("_openDate" + std::to_string(n), SAVED_ENTRY(openDate), n);
    flag("_reviewFlg", SAVED(reviewFlg));
    moment("_snsItemTime", SAVED(snsItemTime));
    flag("_opFlg", SAVED(opFlg));
    return k;
  }();
  return *table;
}

#undef SAVED
#undef SAVED_ENTRY

// A clock beyond the limit is held at it, so the result always lies in the range the moment keys
// declare.
std::int64_t SaveFormat::now() { return std::clamp(engine::Clock::current().now(), -MOMENT_LIMIT, MOMENT_LIMIT); }

unsigned long long SaveFormat::stoull(const std::string& text, std::size_t* index, int base) {
  const char* begin = text.c_str();
  char* end = nullptr;
  const int savedErrno = errno;
  // strtoull reports overflow only through errno and leaves it alone on success, so a stale ERANGE
  // would look like a failure. The caller's value is put back afterwards.
  errno = 0;
  const unsigned long long value = std::strtoull(begin, &end, base);
  const int error = errno;
  errno = savedErrno;
  // True for empty text or "abc"; "12ab" passes, giving 12 with index 2, so a caller that wants
  // the whole text used must compare index with its length.
  if (end == begin) throw std::invalid_argument("stoull");
  if (error == ERANGE) throw std::out_of_range("stoull");
  if (index) *index = static_cast<std::size_t>(end - begin);
  return value;
}

// The save file "data.plist": every saved key in the order the file is read, the values the game
// can hold in it and the field of the game state that holds it, in one table.
#pragma once

#include "state/Money.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class DataManager;

class SaveFormat {
 public:
  // Any second within 2^62 of the epoch is a moment a save may hold: far beyond any clock, and
  // the schedules' sums of a few hours on top of it still fit in 64 bits.
  static constexpr std::int64_t MOMENT_LIMIT = std::int64_t{1} << 62;
  // The current time as the game holds it: whole seconds since the epoch, held within the range
  // a saved moment may take, so that sums and differences of moments always fit.
  static std::int64_t now();

  // The C library's unsigned 64-bit conversion, as amounts are read: a leading minus negates
  // modulo 2^64. Throws std::invalid_argument("stoull") when no digit is read and
  // std::out_of_range("stoull") when the value does not fit; `index` receives the number of
  // characters consumed.
  static unsigned long long stoull(const std::string& text, std::size_t* index = nullptr, int base = 10);

  // Amounts are 64-bit values written as "%lld" text; office levels are decimal digit flags, each
  // digit 0 or 1; every other key holds an integer from min to max.
  enum class Kind { Amount, Integer, OfficeLevels };

  // The field of a state (const or not) that holds a key's value: exactly one is set.
  template <typename State>
  struct Field {
    using Int = std::conditional_t<std::is_const_v<State>, const int, int>;
    using Time = std::conditional_t<std::is_const_v<State>, const std::int64_t, std::int64_t>;
    using Amount = std::conditional_t<std::is_const_v<State>, const Money, Money>;
    Int* number = nullptr;  // an integer entry, or
    Time* time = nullptr;   // a 64-bit integer entry (a moment), or
    Amount* text = nullptr; // a 64-bit value held as "%lld" text
  };

  struct Key {
    std::string name;
    Kind kind;
    std::int64_t min = 0;
    std::int64_t max = 0;
    // A count that play holds at its ceiling (loans, the tap level, items, the tutorial's step,
    // the title count): a value above max means the ceiling was passed, and reads as max.
    bool capped = false;
    // Where the value lives in a state.
    Field<DataManager> in(DataManager& state) const { return field(state, index); }
    Field<const DataManager> in(const DataManager& state) const { return constField(state, index); }

    Field<DataManager> (*field)(DataManager&, std::size_t) = nullptr;
    Field<const DataManager> (*constField)(const DataManager&, std::size_t) = nullptr;
    std::size_t index = 0;  // of the field's entry, for the fields that are tables
  };

  // Every saved key, in the order the file is read.
  static const std::vector<Key>& keys();
};

// Conversions of the dynamically typed Value.
#include "engine/base/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

// Reads what a Value holds as the type a caller asks for, with zero, false or an empty result
// where no conversion applies. The conversions switch on type(), which is the variant's index, so
// each std::get names the alternative actually stored. Integer reads pass through asInt64, which
// clamps reals and parses strings by their leading digits. Const container access falls back to
// shared empty containers, while mutable access overwrites a value of another type.
std::int64_t clampDouble(double d) {
  // NaN compares false with everything, so it would slip past both limits and reach the cast,
  // which is undefined for it.
  if (std::isnan(d)) return 0;
  constexpr double kMax = 9223372036854775807.0;  // rounds to 2^63
  if (d >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (d <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);
}

std::int64_t leadingDecimal(const std::string& s) {
  errno = 0;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);  // 0 if no digits, held on overflow
  return v;
}

const Value::Array kEmptyArray;
const Value::Dictionary kEmptyDictionary;

}  // namespace

std::int64_t Value::asInt64() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1 : 0;
    case Type::Integer: return std::get<std::int64_t>(data_);
    case Type::Real: return clampDouble(std::get<double>(data_));
    case Type::String: return leadingDecimal(std::get<std::string>(data_));
    default: return 0;
  }
}

int Value::asInt() const {
  const std::int64_t v = asInt64();
  // Held rather than cast, as a cast would wrap: 3000000000 gives 2147483647.
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

double Value::asDouble() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(std::get<std::int64_t>(data_));
    case Type::Real: return std::get<double>(data_);
    case Type::String: return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
    default: return 0.0;
  }
}

bool Value::asBool() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_);
    case Type::Integer: return std::get<std::int64_t>(data_) != 0;
    case Type::Real: return std::get<double>(data_) != 0.0;
    case Type::String: {
      const auto& s = std::get<std::string>(data_);
      // Only these exact texts are false; "0.0", "no" and "False" all read as true.
      return !(s.empty() || s == "0" || s == "false");
    }
    default: return false;
  }
}

std::string Value::asString() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(data_) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<std::int64_t>(data_));
    case Type::Real: {
      char buf[32];
      // 17 significant digits bring the same double back when parsed, at the price of 0.1 becoming
      // "0.10000000000000001". The longest result, about 24 characters, fits the buffer.
      std::snprintf(buf, sizeof buf, "%.17g", std::get<double>(data_));
      return buf;
    }
    case Type::String: return std::get<std::string>(data_);
    default: return {};
  }
}

const Value::Array& Value::array() const {
  return isArray() ? std::get<Array>(data_) : kEmptyArray;
}

Value::Array& Value::array() {
  // The old content is lost here, so calling this on a string value discards the string.
  if (!isArray()) data_ = Array{};
  return std::get<Array>(data_);
}

const Value::Dictionary& Value::dict() const {
  return isDictionary() ? std::get<Dictionary>(data_) : kEmptyDictionary;
}

Value::Dictionary& Value::dict() {
  if (!isDictionary()) data_ = Dictionary{};
  return std::get<Dictionary>(data_);
}

const Value* Value::find(const std::string& key) const {
  if (!isDictionary()) return nullptr;
  const auto& d = std::get<Dictionary>(data_);
  const auto it = d.find(key);
  // The pointer leads into the map itself and holds until that entry is erased or this value is
  // replaced.
  return it == d.end() ? nullptr : &it->second;
}

const Value* Value::at(std::size_t index) const {
  if (!isArray()) return nullptr;
  const auto& a = std::get<Array>(data_);
  return index < a.size() ? &a[index] : nullptr;
}

}  // namespace engine

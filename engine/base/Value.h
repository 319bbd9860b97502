// A dynamically typed value: null, bool, 64-bit integer, double, string, array or dictionary.
// Property lists, the key-value store and the game's data files are read into Values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value {
 public:
  enum class Type { Null, Bool, Integer, Real, String, Array, Dictionary };
  using Array = std::vector<Value>;
  using Dictionary = std::map<std::string, Value>;

  Value() = default;
  Value(bool b) : data_(b) {}
  Value(int i) : data_(static_cast<std::int64_t>(i)) {}
  Value(long i) : data_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : data_(static_cast<std::int64_t>(i)) {}
  Value(double d) : data_(d) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Dictionary d) : data_(std::move(d)) {}

  Type type() const { return static_cast<Type>(data_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isDictionary() const { return type() == Type::Dictionary; }

  // The value-to-integer conversion: an integer as is; a real truncated toward zero (held at the
  // 64-bit limits); a text read as a leading decimal number after optional white space and sign
  // (0 if there is none, held at the limits); true 1, false 0; anything else 0.
  std::int64_t asInt64() const;
  // The same conversion held at the limits of a signed 32-bit integer.
  int asInt() const;
  double asDouble() const;
  bool asBool() const;
  // Text as is; numbers and booleans written out; anything else empty.
  std::string asString() const;

  // Typed access. The const forms give an empty container for a value of another type;
  // the mutable forms turn the value into that type first.
  const Array& array() const;
  Array& array();
  const Dictionary& dict() const;
  Dictionary& dict();

  // Dictionary lookup; null when this is not a dictionary or the key is absent.
  const Value* find(const std::string& key) const;
  // Array element; null when this is not an array or the index is out of range.
  const Value* at(std::size_t index) const;

  bool operator==(const Value& other) const = default;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Dictionary> data_;
};

}  // namespace engine

// XML property lists (dictionary, array, string, integer, real, true, false) read into and
// written from Values, as any conforming reader and writer of the format would: line ends in
// text read as LF (a CR kept only when written "&#13;", as we write it), a text split by a
// comment or CDATA read whole, <date> and <data> refused (we never write them). UTF-8 text
// round-trips exactly; what XML 1.0 cannot hold (control characters other than tab, LF and CR,
// U+FFFE, U+FFFF, bytes that are not UTF-8) is written as U+FFFD, with a log line.
#pragma once

#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Plist {
 public:
  // Deepest nesting of values a property list may have (the root value is level 1). Our own files
  // need five levels at most; anything deeper is refused rather than read on recursion that a
  // crafted file could drive off the end of the stack.
  static constexpr int kMaxDepth = 32;

  // Parses XML property-list text. Nothing when the text is not a well-formed property list or
  // is nested deeper than kMaxDepth, or holds a <date> or <data>; `error` then says why.
  static std::optional<Value> parse(std::string_view xml, std::string* error = nullptr);
  // Reads and parses a file (the name resolved through the search paths).
  static std::optional<Value> readFile(const std::string& name, std::string* error = nullptr);
  // The XML text of a value. Null values are written as empty strings.
  static std::string serialize(const Value& value);
  // Writes the value to the path atomically. False if the file could not be written.
  static bool writeFile(const std::string& path, const Value& value);

  // Convenience: the root dictionary of a file, or an empty one when it cannot be read.
  static Value::Dictionary readDictionary(const std::string& name);
};

}  // namespace engine

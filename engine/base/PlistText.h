// Property lists read and written by our own small XML code, for builds without an XML library
// (the browser build): the same values from the same text as Plist's reader over pugixml, and
// byte for byte the same text written. Elements, attributes (skipped), character data and CDATA
// (line ends read as LF), the five named entities and numeric character references; the
// declaration, comments, processing instructions and the document type are passed over.
#pragma once

#include "engine/base/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PlistText {
 public:
  // Parses property-list XML; nothing and the reason when it is not a well-formed property list
  // or is nested deeper than Plist::kMaxDepth.
  static std::optional<Value> parse(std::string_view xml, std::string* error = nullptr);
  // The XML text of a value, indented by four spaces a level. Null values are empty strings.
  static std::string serialize(const Value& value);

  // Whether an element is a single value: string, integer, real, true, false, or the <date> and
  // <data> both readers refuse (our files never hold them); which of them are read from their
  // text (string, integer, real).
  static bool isLeaf(std::string_view name);
  static bool leafHasText(std::string_view name);
  // Such an element's value from its text (an integer is decimal with spaces around it allowed,
  // values past the signed range up to 2^64 - 1 keeping their bits); false and the reason for a
  // bad integer or real, or a <date> or <data>. Shared by both readers.
  static bool parseLeaf(std::string_view name, const std::string& text, Value& out, std::string& error);
  // Text as XML character data: markup characters and CR as references, what XML 1.0 cannot hold
  // (control characters other than tab, LF and CR, U+FFFE, U+FFFF, bytes that are not UTF-8) as
  // U+FFFD, counted in `replaced`. Shared by both writers.
  static std::string escape(const std::string& text, int& replaced);
  // A dictionary's entries in the order they are written, each key as it will read back: what
  // XML cannot hold replaced by U+FFFD (counted in `replaced`) before the keys are ordered, so
  // that what is written reads back in the same order. Keys that become equal are merged into
  // one, the one already written as it was (else the first) kept, and counted in `merged`.
  // Shared by both writers, so that what they write is a fixed point.
  static std::vector<std::pair<std::string, const Value*>> writtenEntries(const Value::Dictionary& dict,
                                                                          int& replaced, int& merged);
  // The log line of what writtenEntries and escape replaced and merged in one write.
  static void logReplaced(int replaced, int merged);
  // The text of a <real> as it is written (the shortest form that reads back the same double).
  static std::string formatReal(double value);
};

}  // namespace engine

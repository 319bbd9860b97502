// A small XML reader and writer for property lists.
#include "engine/base/PlistText.h"

#include "engine/base/Log.h"
#include "engine/base/Plist.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace engine {

namespace {

// What the value builder needs of the XML: elements with their children, and character data.
struct XmlNode {
  bool element = false;
  bool cdata = false;
  std::string name;  // elements
  std::string text;  // character data and CDATA
  // Holds the node's own type while that type is still incomplete, which std::vector allows since
  // C++17.
  std::vector<XmlNode> children;

  // All character data and CDATA among the children, joined, as a key's or a value's text; an
  // element inside is an error.
  bool textOf(std::string& out, std::string& error) const {
    // Text split by a comment arrives as several nodes, so "ab" may be stored as "a" and "b" and
    // is joined again here. After a failure `out` may hold the part before the offending element.
    out.clear();
    for (const auto& c : children) {
      if (c.element) {
        error = "unexpected <" + c.name + "> inside <" + name + ">";
        return false;
      }
      out += c.text;
    }
    return true;
  }
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isNameChar(char c) {
  // A name runs up to whitespace or a markup delimiter, so bytes of non-ASCII characters count as
  // part of it.
  return !isSpace(c) && c != '/' && c != '>' && c != '=' && c != '<' && c != '"' && c != '\'' && c != '\0';
}

// Picks the sequence length by the size of the code point and spreads its bits six to a byte from
// the low end: 0x20AC takes the three-byte branch and gives E2 82 AC. There is no upper check
// here; decodeText refuses anything above 0x10FFFF before calling.
void appendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Line ends as XML reads them: CR LF and a lone CR become LF.
std::string normaliseLineEnds(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\r') {
      out.push_back(raw[i]);
      continue;
    }
    out.push_back('\n');
    // The LF of a CR LF pair is skipped because the CR has already produced one, so "a\r\n\rb"
    // becomes "a\n\nb".
    if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
  }
  return out;
}

// Character data with its line ends normalised and its references decoded (a CR written as
// "&#13;" stays); a reference we do not know stays as written.
std::string decodeText(std::string_view rawText) {
  // Line ends must be normalised before references are decoded. In the other order the CR made
  // from "&#13;" would be turned into LF, and text written by escape would not read back the same.
  const std::string normalised = normaliseLineEnds(rawText);
  const std::string_view raw = normalised;
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out.push_back(raw[i]);
      continue;
    }
    const std::size_t semi = raw.find(';', i);
    // With no semicolon left in the text `ref` is empty, matches none of the cases below, and the
    // ampersand is kept as a plain character.
    const std::string_view ref = semi == std::string_view::npos ? std::string_view() : raw.substr(i + 1, semi - i - 1);
    bool done = true;
    if (ref == "lt") out.push_back('<');
    else if (ref == "gt") out.push_back('>');
    else if (ref == "amp") out.push_back('&');
    else if (ref == "apos") out.push_back('\'');
    else if (ref == "quot") out.push_back('"');
    else if (ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string digits(ref.substr(hex ? 2 : 1));
      char* end = nullptr;
      const unsigned long cp = digits.empty() ? 0 : std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      // The whole reference must be digits, so "&#12a;" stays as written. A number too large for
      // strtoul comes back as ULONG_MAX, which the range check turns away too.
      if (!digits.empty() && end && *end == '\0' && cp <= 0x10FFFF) appendUtf8(out, cp);
      else done = false;
    } else {
      done = false;
    }
    // A decoded reference jumps to its semicolon and the loop steps past it. Otherwise only the
    // ampersand is copied and scanning resumes right after it, so in "a & b &lt; c" the first
    // ampersand stays and the later "&lt;" is still decoded.
    if (done) i = semi;
    else out.push_back('&');
  }
  return out;
}

// A single forward pass over the text that builds the XmlNode tree. `pos_` is the only cursor:
// each helper starts at it and, on success, leaves it just past what it consumed. A failure ends
// the parse, so nothing is rewound.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  bool document(XmlNode& root, std::string& error) {
    root.element = true;
    // The chain of elements still open, innermost last. The document node stays at the bottom, so
    // a size of 1 means the reader is outside every element.
    std::vector<XmlNode*> open{&root};
    while (pos_ < s_.size()) {
      if (s_[pos_] != '<') {
        const std::size_t next = s_.find('<', pos_);
        const std::size_t end = next == std::string_view::npos ? s_.size() : next;
        addText(*open.back(), decodeText(s_.substr(pos_, end - pos_)), open.size() == 1);
        pos_ = end;
        continue;
      }
      // The longer prefixes are tested first: a comment and a CDATA section also start with "<!",
      // and skipDeclaration would take them for a declaration.
      if (startsWith("<!--")) {
        if (!skipPast("-->", error, "unclosed comment")) return false;
      } else if (startsWith("<![CDATA[")) {
        // The opening marker is nine characters long, so the content starts at pos_ + 9. It gets
        // its line ends normalised but no references decoded: "&lt;" inside CDATA stays four
        // characters.
        const std::size_t end = s_.find("]]>", pos_ + 9);
        if (end == std::string_view::npos) return fail(error, "unclosed CDATA section");
        if (open.size() == 1) return fail(error, "CDATA outside the root element");
        XmlNode data;
        data.cdata = true;
        data.text = normaliseLineEnds(s_.substr(pos_ + 9, end - pos_ - 9));
        open.back()->children.push_back(std::move(data));
        pos_ = end + 3;
      } else if (startsWith("<?")) {
        if (!skipPast("?>", error, "unclosed processing instruction")) return false;
      } else if (startsWith("<!")) {
        if (!skipDeclaration(error)) return false;
      } else if (startsWith("</")) {
        pos_ += 2;
        const std::string name = readName();
        skipSpaces();
        if (pos_ >= s_.size() || s_[pos_] != '>') return fail(error, "bad end tag");
        ++pos_;
        // The size check comes first because the document node has an empty name, which a stray
        // "</>" would otherwise match and pop.
        if (open.size() == 1 || open.back()->name != name) return fail(error, "mismatched end tag </" + name + ">");
        open.pop_back();
      } else {
        ++pos_;
        XmlNode element;
        element.element = true;
        element.name = readName();
        if (element.name.empty()) return fail(error, "bad start tag");
        bool selfClosing = false;
        if (!skipAttributes(selfClosing, error)) return false;
        auto& siblings = open.back()->children;
        siblings.push_back(std::move(element));
        // A self-closed element has no end tag to wait for, so it never joins the open chain and
        // also passes by the depth check below; buildValue catches it if it lies too deep.
        if (selfClosing) continue;
        // The document and <plist> hold the root value; deeper nesting is refused here, before
        // the tree grows past what the value builder would read.
        if (open.size() >= static_cast<std::size_t>(Plist::kMaxDepth) + 2)
          return fail(error, "nested deeper than " + std::to_string(Plist::kMaxDepth) + " levels");
        // This pointer stays valid although vectors move their contents when they grow: while the
        // child is open new nodes go into it or its descendants, and its parent's list grows again
        // only after the child is popped.
        open.push_back(&siblings.back());
      }
    }
    if (open.size() != 1) return fail(error, "unclosed element <" + open.back()->name + ">");
    return true;
  }

 private:
  static bool fail(std::string& error, std::string why) {
    error = "XML error: " + why;
    return false;
  }
  // Needs pos_ to be no greater than the text's length, since substr throws beyond that. Near the
  // end substr returns a shorter piece, which simply does not match.
  bool startsWith(std::string_view prefix) const { return s_.substr(pos_, prefix.size()) == prefix; }
  bool skipPast(std::string_view end, std::string& error, const char* why) {
    const std::size_t at = s_.find(end, pos_);
    if (at == std::string_view::npos) return fail(error, why);
    pos_ = at + end.size();
    return true;
  }
  // <!DOCTYPE ...> with an optional [internal subset], or another declaration.
  bool skipDeclaration(std::string& error) {
    // A '>' ends the declaration only outside brackets and quotes. In <!DOCTYPE plist [<!ENTITY a
    // "x>y">]> the first '>' is jumped over with its quoted string, the second is met with
    // `brackets` at 1, and the last one ends it.
    int brackets = 0;
    for (std::size_t i = pos_ + 2; i < s_.size(); ++i) {
      const char c = s_[i];
      if (c == '"' || c == '\'') {
        const std::size_t close = s_.find(c, i + 1);
        if (close == std::string_view::npos) break;
        i = close;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        pos_ = i + 1;
        return true;
      }
    }
    return fail(error, "unclosed declaration");
  }
  void skipSpaces() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
  }
  std::string readName() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }
  bool skipAttributes(bool& selfClosing, std::string& error) {
    while (true) {
      skipSpaces();
      if (pos_ >= s_.size()) return fail(error, "unclosed start tag");
      if (s_[pos_] == '>') {
        ++pos_;
        return true;
      }
      if (startsWith("/>")) {
        pos_ += 2;
        selfClosing = true;
        return true;
      }
      // An empty name means the next character cannot start an attribute, such as a '/' not
      // followed by '>'. Stopping here also guarantees that each round of the loop moves forward.
      if (readName().empty()) return fail(error, "bad attribute");
      skipSpaces();
      if (pos_ >= s_.size() || s_[pos_] != '=') return fail(error, "attribute without a value");
      ++pos_;
      skipSpaces();
      if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return fail(error, "attribute value not quoted");
      // Looks for the same quote character that opened the value, so the other kind may appear
      // inside it.
      const std::size_t close = s_.find(s_[pos_], pos_ + 1);
      if (close == std::string_view::npos) return fail(error, "unclosed attribute value");
      pos_ = close + 1;
    }
  }
  // Character data inside the root element.
  static void addText(XmlNode& parent, std::string text, bool topLevel) {
    // Text outside every element, such as the line breaks around <plist>, is dropped without an
    // error.
    if (topLevel) return;
    XmlNode data;
    data.text = std::move(text);
    parent.children.push_back(std::move(data));
  }

  // A view, not a copy: the text given to the constructor must outlive the reader. The nodes hold
  // their own strings, so the tree does not depend on it.
  std::string_view s_;
  std::size_t pos_ = 0;
};

// Declared ahead because buildDict and buildValue call each other.
bool buildValue(const XmlNode& node, Value& out, std::string& error, int depth);

bool buildDict(const XmlNode& node, Value& out, std::string& error, int depth) {
  Value::Dictionary dict;
  const auto& kids = node.children;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    // Text between the entries, normally just indentation, is passed over.
    if (!kids[i].element) continue;
    if (kids[i].name != "key") {
      error = "expected <key> in <dict>, found <" + kids[i].name + ">";
      return false;
    }
    std::string key;
    if (!kids[i].textOf(key, error)) return false;
    // The value is the next element after the key, whatever its name. Two keys in a row therefore
    // fail in buildValue, which knows no <key> element.
    std::size_t v = i + 1;
    while (v < kids.size() && !kids[v].element) ++v;
    if (v >= kids.size()) {
      error = "key \"" + key + "\" has no value";
      return false;
    }
    Value value;
    if (!buildValue(kids[v], value, error, depth + 1)) return false;
    // When a key occurs twice, the later value replaces the earlier one.
    dict[key] = std::move(value);
    // Moves to the value just read; the loop's own increment then goes on to the next key.
    i = v;
  }
  out = Value(std::move(dict));
  return true;
}

bool buildValue(const XmlNode& node, Value& out, std::string& error, int depth) {
  // The reader has already refused deeper elements that have an end tag, but not self-closed ones:
  // an <array/> at level 33 gets as far as this check.
  if (depth > Plist::kMaxDepth) {
    error = "nested deeper than " + std::to_string(Plist::kMaxDepth) + " levels";
    return false;
  }
  const std::string& name = node.name;
  if (name == "dict") return buildDict(node, out, error, depth);
  if (name == "array") {
    Value::Array arr;
    for (const auto& child : node.children) {
      if (!child.element) continue;
      Value v;
      if (!buildValue(child, v, error, depth + 1)) return false;
      arr.push_back(std::move(v));
    }
    out = Value(std::move(arr));
    return true;
  }
  if (PlistText::isLeaf(name)) {
    std::string content;
    // For true, false, date and data the content stays empty and their children are not looked at.
    if (PlistText::leafHasText(name) && !node.textOf(content, error)) return false;
    return PlistText::parseLeaf(name, content, out, error);
  }
  error = "unknown element <" + name + ">";
  return false;
}

// The UTF-8 sequence at `i`: its length, and whether it is a character XML 1.0 allows. A byte
// that starts no well-formed sequence counts alone.
struct Sequence {
  std::size_t length;
  bool allowed;
};

// Expects `i` to be inside the string. The length returned is at least 1, which keeps the callers'
// loops moving forward on malformed bytes.
Sequence sequenceAt(const std::string& s, std::size_t i) {
  const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return {1, b >= 0x20 || b == '\t' || b == '\n' || b == '\r'};
  std::size_t length;
  char32_t c;
  // Two-byte sequences start at C2 because C0 and C1 could only encode overlong forms of ASCII.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    c = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    c = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    c = b & 0x07;
  } else {
    return {1, false};
  }
  // A sequence cut off by the end of the string is not read past it; its first byte counts alone
  // and the rest are judged one by one.
  if (i + length > s.size()) return {1, false};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {1, false};
    // Each continuation byte adds six bits: for E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Indexed by sequence length, so the first two entries only fill places. A value below the
  // smallest for its length is an overlong form: E0 80 80 decodes to 0, under 0x800.
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, code points past Unicode and surrogates are not UTF-8 at all.
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {1, false};
  // U+FFFE and U+FFFF are well formed, so they keep their length of 3 and are replaced as one
  // character, while malformed input is replaced byte by byte.
  return {length, c != 0xFFFE && c != 0xFFFF};
}

// Text as XML character data. Markup characters and CR become references (a raw CR would read
// back as LF); what XML 1.0 cannot hold at all (control characters other than tab, LF and CR,
// U+FFFE, U+FFFF, bytes that are not UTF-8) becomes U+FFFD, counted in `replaced`.
}  // namespace

std::string PlistText::escape(const std::string& s, int& replaced) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Sequence seq = sequenceAt(s, i);
    if (!seq.allowed) {
      out += "\xEF\xBF\xBD";
      ++replaced;
    } else {
      // Looking at the first byte is enough, because each character that needs a reference is
      // ASCII and no byte of a longer sequence is below 0x80.
      switch (s[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        // Escaping '>' also keeps "]]>" out of the text, which XML does not allow in character
        // data.
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out.append(s, i, seq.length);
      }
    }
    i += seq.length;
  }
  return out;
}

std::vector<std::pair<std::string, const Value*>> PlistText::writtenEntries(const Value::Dictionary& dict,
                                                                             int& replaced, int& merged) {
  // The map sorts by the cleaned key, which gives the order of writing. It holds pointers into
  // `dict`, as does the returned list, so the dictionary must outlive both and stay unchanged
  // meanwhile.
  std::map<std::string, std::pair<const Value*, bool>> entries;  // key as read back: value, key unchanged
  for (const auto& [key, value] : dict) {
    std::string clean;
    clean.reserve(key.size());
    for (std::size_t i = 0; i < key.size();) {
      const Sequence seq = sequenceAt(key, i);
      if (seq.allowed) {
        clean.append(key, i, seq.length);
      } else {
        clean += "\xEF\xBF\xBD";
        ++replaced;
      }
      i += seq.length;
    }
    const bool unchanged = clean == key;
    // The comparison above has to come before this line, since `clean` is moved into the map when
    // it is added. Keys "a\x01" and "a\x02" both clean to "a" plus U+FFFD, so the second is not
    // added and counts as merged.
    auto [at, added] = entries.try_emplace(std::move(clean), &value, unchanged);
    if (added) continue;
    ++merged;
    // A key that needed no cleaning takes the place over from one that did, even if the other was
    // met first.
    if (unchanged) at->second = {&value, true};
  }
  std::vector<std::pair<std::string, const Value*>> out;
  out.reserve(entries.size());
  for (auto& [key, entry] : entries) out.emplace_back(key, entry.first);
  return out;
}

namespace {

void indent(std::string& out, int depth) {
  for (int i = 0; i < depth; ++i) out += "    ";
}

// A null `text` writes a self-closed element; otherwise the text is escaped between the tags with
// no space added, because spaces inside a <string> or <key> would read back as part of it.
void element(std::string& out, int depth, const char* name, const std::string* text, int& replaced) {
  indent(out, depth);
  out += '<';
  out += name;
  if (!text) {
    out += " />\n";
    return;
  }
  out += '>';
  out += PlistText::escape(*text, replaced);
  out += "</";
  out += name;
  out += ">\n";
}

void writeValue(std::string& out, const Value& v, int depth, int& replaced, int& merged) {
  switch (v.type()) {
    case Value::Type::Dictionary:
    case Value::Type::Array: {
      const char* name = v.type() == Value::Type::Dictionary ? "dict" : "array";
      const bool empty = v.type() == Value::Type::Dictionary ? v.dict().empty() : v.array().empty();
      if (empty) {
        // An empty container takes one self-closed line, which reads back as a container without
        // children.
        element(out, depth, name, nullptr, replaced);
        break;
      }
      indent(out, depth);
      out += std::string("<") + name + ">\n";
      if (v.type() == Value::Type::Dictionary) {
        for (const auto& [key, child] : PlistText::writtenEntries(v.dict(), replaced, merged)) {
          // An empty key becomes a self-closed <key />, which textOf reads back as an empty
          // string, so the entry survives.
          element(out, depth + 1, "key", key.empty() ? nullptr : &key, replaced);
          writeValue(out, *child, depth + 1, replaced, merged);
        }
      } else {
        for (const auto& child : v.array()) writeValue(out, child, depth + 1, replaced, merged);
      }
      indent(out, depth);
      out += std::string("</") + name + ">\n";
      break;
    }
    case Value::Type::Integer: {
      const std::string text = std::to_string(v.asInt64());
      element(out, depth, "integer", &text, replaced);
      break;
    }
    case Value::Type::Real: {
      const std::string text = PlistText::formatReal(v.asDouble());
      element(out, depth, "real", &text, replaced);
      break;
    }
    // The value is the element's name itself, with no text.
    case Value::Type::Bool: element(out, depth, v.asBool() ? "true" : "false", nullptr, replaced); break;
    case Value::Type::String: {
      const std::string text = v.asString();
      element(out, depth, "string", text.empty() ? nullptr : &text, replaced);
      break;
    }
    // A null has no form of its own in a property list, so it reads back as an empty string and
    // not as null.
    case Value::Type::Null: element(out, depth, "string", nullptr, replaced); break;
  }
}

}  // namespace

bool PlistText::isLeaf(std::string_view name) {
  // The refused types count as leaves so that they reach parseLeaf and its own error, instead of
  // ending as unknown elements in buildValue.
  return name == "string" || name == "integer" || name == "real" || name == "true" || name == "false" ||
         name == "date" || name == "data";
}

bool PlistText::leafHasText(std::string_view name) { return name == "string" || name == "integer" || name == "real"; }

bool PlistText::parseLeaf(std::string_view name, const std::string& content, Value& out, std::string& error) {
  if (name == "date" || name == "data") {
    // Our files never hold them, and reading them as text would hand back something else.
    error = "refused a <" + std::string(name) + "> value";
    // Logged as well as returned, because a caller such as Plist::readDictionary passes no error
    // string and would lose the reason.
    log("property list: %s", error.c_str());
    return false;
  }
  if (name == "true" || name == "false") {
    out = Value(name == "true");
    return true;
  }
  if (name == "string") {
    out = Value(content);
    return true;
  }
  const char* text = content.c_str();
  if (name == "real") {
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    // strtod leaves `end` at the start when it converts nothing, as with empty content.
    if (end == text) {
      error = std::string("bad real \"") + text + "\"";
      return false;
    }
    out = Value(d);
    return true;
  }
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would be
  // taken for this number's.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
  // Trailing whitespace has been stepped over, so anything left, as in "12a" or "0x10", makes the
  // integer bad.
  if (end == text || (end && *end != '\0')) {
    error = std::string("bad integer \"") + text + "\"";
    return false;
  }
  if (errno == ERANGE) {
    // Values past the signed range (up to 2^64 - 1) keep their bits.
    errno = 0;
    // The signed conversion stops at its limit, so the digits are read again as unsigned:
    // 18446744073709551615 fits, while one more sets ERANGE again and is refused.
    const unsigned long long u = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE || text[0] == '-') {
      error = std::string("integer out of range \"") + text + "\"";
      return false;
    }
    // The cast keeps the 64 bits and not the numeric value: 18446744073709551615 becomes -1.
    out = Value(static_cast<long long>(u));
    return true;
  }
  out = Value(v);
  return true;
}

void PlistText::logReplaced(int replaced, int merged) {
  // One line with the total for a whole write, however many characters were replaced; a count of
  // zero logs nothing.
  if (replaced > 0) log("property list: %d characters that XML cannot hold were written as U+FFFD", replaced);
  if (merged > 0) log("property list: %d keys that became equal so were written once", merged);
}

std::string PlistText::formatReal(double value) {
  char buf[40];
  // Seventeen significant digits are enough for any finite double to read back exactly; 0.1 is
  // written as 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return buf;
}

std::optional<Value> PlistText::parse(std::string_view xml, std::string* error) {
  std::string err;
  XmlNode document;
  if (Reader(xml).document(document, err)) {
    // The document node may hold other elements beside <plist>; the first <plist> is taken and the
    // rest are ignored.
    const XmlNode* root = nullptr;
    for (const auto& c : document.children)
      if (c.element && c.name == "plist") {
        root = &c;
        break;
      }
    if (!root) {
      err = "no <plist> element";
    } else {
      // Only the first element inside <plist> becomes the root value; text and later elements are
      // not read.
      const XmlNode* first = nullptr;
      for (const auto& c : root->children)
        if (c.element) {
          first = &c;
          break;
        }
      if (!first) {
        err = "empty <plist>";
      } else {
        Value v;
        // The root value is level 1, the same count kMaxDepth uses.
        if (buildValue(*first, v, err, 1)) return v;
      }
    }
  }
  // Reached on every failure and on no success, so the caller's string is left untouched when a
  // value is returned.
  if (error) *error = err;
  return std::nullopt;
}

std::string PlistText::serialize(const Value& value) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n";
  int replaced = 0;
  int merged = 0;
  // Starts at depth 1, so the root value stands four spaces in while the <plist> tags stay at the
  // margin. Both counters run through the whole recursion and are logged once afterwards.
  writeValue(out, value, 1, replaced, merged);
  PlistText::logReplaced(replaced, merged);
  out += "</plist>\n";
  return out;
}

}  // namespace engine

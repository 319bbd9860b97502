// Property-list reading and writing over pugixml.
#include "engine/base/Plist.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {

namespace {

// Line ends inside text read as XML says (CR LF and a lone CR become LF; a CR written as "&#13;"
// stays); whitespace-only text is kept, also beside a CDATA section or a comment.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// The text of a key or a value element: all of its character data and CDATA sections joined
// (a comment may split them); an element inside it is an error.
bool textOf(const pugi::xml_node& node, std::string& out, std::string& error) {
  out.clear();
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      error = std::string("unexpected <") + child.name() + "> inside <" + node.name() + ">";
      return false;
    }
  }
  return true;
}

bool parseNode(const pugi::xml_node& node, Value& out, std::string& error, int depth);

bool parseInteger(const std::string& textString, Value& out, std::string& error) {
  const char* text = textString.c_str();
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
  if (end == text || (end && *end != '\0')) {
    error = std::string("bad integer \"") + text + "\"";
    return false;
  }
  if (errno == ERANGE) {
    // Values past the signed range (up to 2^64 - 1) keep their bits.
    errno = 0;
    const unsigned long long u = std::strtoull(text, nullptr, 10);
    if (errno == ERANGE || text[0] == '-') {
      error = std::string("integer out of range \"") + text + "\"";
      return false;
    }
    out = Value(static_cast<long long>(u));
    return true;
  }
  out = Value(v);
  return true;
}

bool parseDict(const pugi::xml_node& node, Value& out, std::string& error, int depth) {
  Value::Dictionary dict;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) != "key") {
      error = std::string("expected <key> in <dict>, found <") + child.name() + ">";
      return false;
    }
    std::string key;
    if (!textOf(child, key, error)) return false;
    pugi::xml_node valueNode = child.next_sibling();
    while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
    if (!valueNode) {
      error = "key \"" + key + "\" has no value";
      return false;
    }
    Value v;
    if (!parseNode(valueNode, v, error, depth + 1)) return false;
    dict[key] = std::move(v);
    child = valueNode;
  }
  out = Value(std::move(dict));
  return true;
}

// `depth` counts the containers around the node, the root value being at depth 1.
bool parseNode(const pugi::xml_node& node, Value& out, std::string& error, int depth) {
  if (depth > Plist::kMaxDepth) {
    error = "nested deeper than " + std::to_string(Plist::kMaxDepth) + " levels";
    return false;
  }
  const std::string_view name = node.name();
  if (name == "dict") return parseDict(node, out, error, depth);
  if (name == "array") {
    Value::Array arr;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
      if (child.type() != pugi::node_element) continue;
      Value v;
      if (!parseNode(child, v, error, depth + 1)) return false;
      arr.push_back(std::move(v));
    }
    out = Value(std::move(arr));
    return true;
  }
  if (name == "date" || name == "data") {
    // Our files never hold them, and reading them as text would hand back something else.
    error = std::string("refused a <") + node.name() + "> value";
    log("property list: %s", error.c_str());
    return false;
  }
  std::string content;
  if ((name == "string" || name == "integer" || name == "real") && !textOf(node, content, error)) return false;
  if (name == "string") {
    out = Value(std::move(content));
    return true;
  }
  if (name == "integer") return parseInteger(content, out, error);
  if (name == "real") {
    const char* text = content.c_str();
    char* end = nullptr;
    const double d = std::strtod(text, &end);
    if (end == text) {
      error = std::string("bad real \"") + text + "\"";
      return false;
    }
    out = Value(d);
    return true;
  }
  if (name == "true") {
    out = Value(true);
    return true;
  }
  if (name == "false") {
    out = Value(false);
    return true;
  }
  error = "unknown element <" + std::string(name) + ">";
  return false;
}

// The UTF-8 sequence at `i`: its length, and whether it is a character XML 1.0 allows. A byte
// that starts no well-formed sequence counts alone.
struct Sequence {
  std::size_t length;
  bool allowed;
};

Sequence sequenceAt(const std::string& s, std::size_t i) {
  const auto byte = [&s](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return {1, b >= 0x20 || b == '\t' || b == '\n' || b == '\r'};
  std::size_t length;
  char32_t c;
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
  if (i + length > s.size()) return {1, false};
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {1, false};
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms, code points past Unicode and surrogates are not UTF-8 at all.
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {1, false};
  return {length, c != 0xFFFE && c != 0xFFFF};
}

// Text as XML character data. Markup characters and CR become references (a raw CR would read
// back as LF); what XML 1.0 cannot hold at all (control characters other than tab, LF and CR,
// U+FFFE, U+FFFF, bytes that are not UTF-8) becomes U+FFFD, counted in `replaced`.
std::string escapeText(const std::string& s, int& replaced) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Sequence seq = sequenceAt(s, i);
    if (!seq.allowed) {
      out += "\xEF\xBF\xBD";
      ++replaced;
    } else {
      switch (s[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out.append(s, i, seq.length);
      }
    }
    i += seq.length;
  }
  return out;
}

void writeText(pugi::xml_node element, const std::string& text, int& replaced) {
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(escapeText(text, replaced).c_str());
}

void writeNode(pugi::xml_node parent, const Value& v, int& replaced) {
  switch (v.type()) {
    case Value::Type::Dictionary: {
      pugi::xml_node dict = parent.append_child("dict");
      for (const auto& [key, child] : v.dict()) {
        writeText(dict.append_child("key"), key, replaced);
        writeNode(dict, child, replaced);
      }
      break;
    }
    case Value::Type::Array: {
      pugi::xml_node arr = parent.append_child("array");
      for (const auto& child : v.array()) writeNode(arr, child, replaced);
      break;
    }
    case Value::Type::Integer:
      parent.append_child("integer").text().set(std::to_string(v.asInt64()).c_str());
      break;
    case Value::Type::Real: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
      parent.append_child("real").text().set(buf);
      break;
    }
    case Value::Type::Bool: parent.append_child(v.asBool() ? "true" : "false"); break;
    case Value::Type::String: writeText(parent.append_child("string"), v.asString(), replaced); break;
    case Value::Type::Null: parent.append_child("string"); break;
  }
}

}  // namespace

std::optional<Value> Plist::parse(std::string_view xml, std::string* error) {
  std::string err;
  pugi::xml_document doc;
  const pugi::xml_parse_result res = doc.load_buffer(xml.data(), xml.size(), kParseFlags, pugi::encoding_utf8);
  if (!res) {
    err = std::string("XML error: ") + res.description() + " at offset " + std::to_string(res.offset);
  } else {
    pugi::xml_node root = doc.child("plist");
    if (!root) {
      err = "no <plist> element";
    } else {
      pugi::xml_node first = root.first_child();
      while (first && first.type() != pugi::node_element) first = first.next_sibling();
      if (!first) {
        err = "empty <plist>";
      } else {
        Value v;
        if (parseNode(first, v, err, 1)) return v;
      }
    }
  }
  if (error) *error = err;
  return std::nullopt;
}

std::optional<Value> Plist::readFile(const std::string& name, std::string* error) {
  const auto contents = FileUtils::getInstance().getContents(name);
  if (!contents) {
    if (error) *error = "cannot read " + name;
    return std::nullopt;
  }
  return parse(*contents, error);
}

std::string Plist::serialize(const Value& value) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  int replaced = 0;
  writeNode(plist, value, replaced);
  if (replaced > 0) log("property list: %d characters that XML cannot hold were written as U+FFFD", replaced);
  std::ostringstream out;
  // The text is escaped above, where CR and the characters XML cannot hold are taken care of.
  doc.save(out, "    ", pugi::format_default | pugi::format_no_escapes, pugi::encoding_utf8);
  return out.str();
}

bool Plist::writeFile(const std::string& path, const Value& value) {
  return FileUtils::getInstance().writeFileAtomic(path, serialize(value));
}

Value::Dictionary Plist::readDictionary(const std::string& name) {
  auto v = readFile(name);
  if (!v || !v->isDictionary()) return {};
  return v->dict();
}

}  // namespace engine

// Property-list reading and writing over pugixml, on the desktop.
#include "engine/base/Plist.h"

#include "engine/base/PlistText.h"

#include <pugixml.hpp>

#include <sstream>

namespace engine {

namespace {

// Line ends inside text read as XML says (CR LF and a lone CR become LF; a CR written as "&#13;"
// stays); whitespace-only text is kept, also beside a CDATA section or a comment.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_ws_pcdata;

// The text of a key or a value element: all of its character data and CDATA sections joined
// (a comment may split them); an element inside it is an error.
bool textOf(const pugi::xml_node& node, std::string& out, std::string& error) {
  // Works on direct children only, appending in document order: "a" followed by a CDATA section
  // holding "b" gives "ab". An element without children gives an empty string and still succeeds.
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

// Reads the children as key and value pairs. Each value goes back through parseNode, so
// dictionaries and arrays nest by mutual recursion. `out` is assigned only once every pair has
// been read, so a failure leaves it as it was.
bool parseDict(const pugi::xml_node& node, Value& out, std::string& error, int depth) {
  Value::Dictionary dict;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    // The parse flags keep whitespace between elements as text nodes, so anything that is not an
    // element is passed over here and in the search for the value.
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
    // A repeated key overwrites the value read before it, so the last one wins.
    dict[key] = std::move(v);
    // Moves on to the value just read, and the loop's own step then goes past it. With key a,
    // integer 1, key b, the next round starts at key b, not at the integer.
    child = valueNode;
  }
  out = Value(std::move(dict));
  return true;
}

// `depth` counts the containers around the node, the root value being at depth 1.
bool parseNode(const pugi::xml_node& node, Value& out, std::string& error, int depth) {
  // Checked before going down any further, which bounds the recursion for hostile or broken input.
  // The root arrives with 1 and an item of a root array with 2, so a value at exactly kMaxDepth is
  // still read.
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
      // The first bad item fails the whole array, and its error text is passed up unchanged.
      if (!parseNode(child, v, error, depth + 1)) return false;
      arr.push_back(std::move(v));
    }
    out = Value(std::move(arr));
    return true;
  }
  if (PlistText::isLeaf(name)) {
    std::string content;
    // Leaves that carry no text skip textOf, so parseLeaf gets an empty string for them and
    // whatever they contain is ignored.
    if (PlistText::leafHasText(name) && !textOf(node, content, error)) return false;
    return PlistText::parseLeaf(name, content, out, error);
  }
  error = "unknown element <" + std::string(name) + ">";
  return false;
}

// Empty text adds no child node, leaving the element itself empty. The text must be escaped here
// because the document is saved with pugixml's own escaping turned off.
void writeText(pugi::xml_node element, const std::string& text, int& replaced) {
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(PlistText::escape(text, replaced).c_str());
}

// Appends the value under `parent` and recurses into containers. The two counters are handed down
// by reference, so the whole tree adds to one total that is logged once at the end.
void writeNode(pugi::xml_node parent, const Value& v, int& replaced, int& merged) {
  switch (v.type()) {
    case Value::Type::Dictionary: {
      pugi::xml_node dict = parent.append_child("dict");
      for (const auto& [key, child] : PlistText::writtenEntries(v.dict(), replaced, merged)) {
        // The key element must come directly before its value, since parseDict pairs them by order
        // alone.
        writeText(dict.append_child("key"), key, replaced);
        writeNode(dict, *child, replaced, merged);
      }
      break;
    }
    case Value::Type::Array: {
      pugi::xml_node arr = parent.append_child("array");
      for (const auto& child : v.array()) writeNode(arr, child, replaced, merged);
      break;
    }
    case Value::Type::Integer:
      // Set as ready-made text, like the real below, so the number's form does not depend on
      // pugixml's own conversion.
      parent.append_child("integer").text().set(std::to_string(v.asInt64()).c_str());
      break;
    case Value::Type::Real:
      parent.append_child("real").text().set(PlistText::formatReal(v.asDouble()).c_str());
      break;
    case Value::Type::Bool: parent.append_child(v.asBool() ? "true" : "false"); break;
    case Value::Type::String: writeText(parent.append_child("string"), v.asString(), replaced); break;
    // Null has no element of its own here: it is written as an empty string element, and the
    // output cannot tell the two apart.
    case Value::Type::Null: parent.append_child("string"); break;
  }
}

}  // namespace

// Parsing problems and structural ones both end up in `err`, which is copied out only on failure.
// On success the caller's `error` is left untouched.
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
      // The first element under plist is the root value; whitespace before it is skipped, and
      // siblings after it are not looked at.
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

std::string Plist::serialize(const Value& value) {
  // Nodes are saved in the order they are appended, so the declaration and the doctype have to be
  // added before the plist element.
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  int replaced = 0;
  int merged = 0;
  writeNode(plist, value, replaced, merged);
  PlistText::logReplaced(replaced, merged);
  std::ostringstream out;
  // The text is escaped above, where CR and the characters XML cannot hold are taken care of.
  doc.save(out, "    ", pugi::format_default | pugi::format_no_escapes, pugi::encoding_utf8);
  return out.str();
}


}  // namespace engine

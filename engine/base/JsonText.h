// JSON text for the engine's reports (the node tree of a headless run, the page's answers to
// its test hook): a string written as a JSON string literal.
//
//   out += "\"name\": " + engine::jsonQuoted(node->getName());   // "\"Tap\\nBtn\""
#pragma once

#include <string>

namespace engine {

// `text` between double quotes, with the quote and the backslash escaped, line feed, carriage
// return and tab written \n, \r and \t, any other control character as \u00XX; every other byte
// (UTF-8 included) as it is.
std::string jsonQuoted(const std::string& text);

}  // namespace engine

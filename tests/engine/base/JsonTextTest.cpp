// JSON string literals: what must be escaped is, and every other byte, UTF-8 text included,
// passes unchanged (a signed comparison would take the bytes of 钱 for control characters).
#include "engine/base/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonTextTest, EscapesQuotesBackslashesAndControlCharactersOnly) {
  const struct {
    std::string text;
    const char* json;
  } cases[] = {
      {"", R"("")"},
      {"TapBtn", R"("TapBtn")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"two\nlines\r\tend", R"("two\nlines\r\tend")"},
      {std::string("\x01\x1f", 2) + std::string(1, '\0'), R"("\u0001\u001f\u0000")"},
      {"\x7f 钱庄 ~", "\"\x7f 钱庄 ~\""},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::jsonQuoted(c.text), c.json) << c.json;
}

}  // namespace

// Our own property-list reader and writer (the browser build's) against the desktop's reader over
// pugixml: the same values, or both refusing, from the same text; byte for byte the same text
// written; and every property list of the game read alike.
#include "engine/base/Plist.h"
#include "engine/base/PlistText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::Plist;
using engine::PlistText;
using engine::Value;

// Sets PlistText against Plist on the same input, so the cases carry no expected results. Both
// readers must give equal values or both must refuse, though their reasons may be worded
// differently; both writers must produce identical text. This helper supplies the declaration,
// DOCTYPE and root around a table entry, while texts with an unusual start or root are passed
// whole. The last test applies the same reading check to the property lists found under two
// folders.
std::string wrap(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">" +
         body + "</plist>";
}

// A failed ASSERT leaves only this helper, so the caller goes on with its remaining inputs.
void expectSameReading(const std::string& xml) {
  std::string ours, theirs;
  const auto a = PlistText::parse(xml, &ours);
  const auto b = Plist::parse(xml, &theirs);
  ASSERT_EQ(a.has_value(), b.has_value()) << xml << "\nours: " << ours << "\npugixml: " << theirs;
  // Both readers agree by this point, so a value in one means the other can be dereferenced too.
  if (a) {
    EXPECT_EQ(*a, *b) << xml;
  }
}

TEST(PlistTextTest, ReadsAsTheDesktopReader) {
  // Valid and broken bodies are mixed without saying which is which; agreement is what counts.
  // Some sit on a boundary, such as 18446744073709551615, the largest unsigned 64-bit number, and
  // the number after it.
  const char* const bodies[] = {
      "<dict><key>a</key><integer>1</integer><key>b</key><string>text</string></dict>",
      "<dict>\n  <key>k</key>\n  <string>  spaces kept  </string>\n</dict>",
      "<dict><key>k</key><string>   </string><key>e</key><string/><key>f</key><string></string></dict>",
      "<array><true/><false /><real>1.5</real><real>-2e-3</real><integer> 42 </integer></array>",
      "<array><integer>18446744073709551615</integer><integer>-9223372036854775808</integer></array>",
      "<array><integer>18446744073709551616</integer></array>",
      "<array><integer>12x</integer></array>",
      "<array><real>x</real></array>",
      "<dict><key>&lt;&amp;&gt;&quot;&apos;</key><string>&#20013;&#x6587; &amp;amp; &unknown; &#xZZ;</string></dict>",
      "<array><string><![CDATA[<not markup> & ]]></string><string><![CDATA[  ]]></string></array>",
      "<array><!-- a comment --><string>a<!-- inside -->b</string><?pi here?></array>",
      "<array><string>line\r\nbreaks\r</string></array>",
      "<dict><key>k</key></dict>",
      "<dict><string>no key</string></dict>",
      "<array><unknown/></array>",
      "<array><string>unclosed</array>",
      "<array><string attr=\"1\" other='2'>attributes</string></array>",
      "<array><date>2026-01-05T00:00:00Z</date><data>AAEC</data></array>",
      "",
      "<dict/>",
      "<array></array>",
      "\xE4\xB8\xAD<array><string>\xE4\xB8\xAD\xE6\x96\x87</string></array>",
  };
  for (const char* body : bodies) expectSameReading(wrap(body));
  expectSameReading("<plist><array/></plist>");
  expectSameReading("<notplist><array/></notplist>");
  expectSameReading("not xml at all");
  // The DOCTYPE holds a declaration of its own, so a reader that skipped to the first closing
  // angle bracket would stop inside it.
  expectSameReading("<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY x \"y\">]><plist><string>a</string></plist>");
}

TEST(PlistTextTest, WritesTheSameText) {
  Value::Dictionary inner;
  inner["empty dict"] = Value(Value::Dictionary{});
  inner["empty array"] = Value(Value::Array{});
  // An empty key is still a key, and both writers have to put it out alike.
  inner[""] = Value(std::string("empty key"));
  Value::Array list{Value(1LL), Value(-7LL), Value(0.1), Value(1e300), Value(true), Value(false), Value(std::string()),
                    Value(), Value(std::string("<&>\"'\t\n\r\x01\x1f")), Value(std::string("钱庄风云"))};
  Value::Dictionary root;
  root["inner"] = Value(inner);
  root["list"] = Value(list);
  // This is 2^53 + 1, the first positive integer a double cannot hold; a writer that went through
  // double would print a number ending in 992.
  root["money"] = Value(static_cast<long long>(9007199254740993LL));
  // Strings and empty dictionaries are tried as the top value too, not only filled containers.
  for (const Value& v : {Value(root), Value(list), Value(std::string("top")), Value(Value::Dictionary{})})
    EXPECT_EQ(PlistText::serialize(v), Plist::serialize(v));
}

TEST(PlistTextTest, ReadsEveryPropertyListOfTheGameAlike) {
  int files = 0;
  for (const char* dir : {LOAN_OFFICE_FIXTURES, LOAN_OFFICE_TEST_RESOURCES}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".plist") continue;
      // Binary mode hands line ends to both readers exactly as stored.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      SCOPED_TRACE(entry.path().string());
      expectSameReading(text.str());
      ++files;
    }
  }
  // Guards against passing because the walk found next to nothing to compare.
  EXPECT_GT(files, 10);
}

}  // namespace

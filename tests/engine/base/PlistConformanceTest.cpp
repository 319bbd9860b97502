// Property lists read and written as a conforming reader of the format reads them: line ends,
// text in pieces, value types we do not read, and characters XML cannot hold raw.
#include "engine/base/Log.h"
#include "engine/base/Plist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Runs tables of small inputs through the property-list reader and writer. This helper adds the
// XML declaration and the root element, so a reading case states only the part under test. Reading
// compares the parsed value or, on refusal, asks for a reason. Writing puts the same text into a
// key and a value, inspects the raw output, parses it back and counts the lines logged meanwhile.
std::string plist(const std::string& body) { return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>"; }

TEST(PlistConformanceTest, ReadingSmallInputs) {
  // Raw CR LF and a lone CR both become LF, also in keys and CDATA. A CR given as a character
  // reference is not a raw line end and stays. Comments and CDATA borders do not split text, so 1
  // and 2 around a comment read as 12.
  const struct Case {
    const char* what;
    std::string body;
    bool readable;
    // Compared only when the case is readable; refused cases leave it null.
    Value expected;
  } cases[] = {
      {"CR LF in a string", "<string>a\r\nb</string>", true, Value("a\nb")},
      {"lone CR in a string", "<string>a\rb</string>", true, Value("a\nb")},
      {"CR as a reference", "<string>a&#13;b&#13;&#10;c</string>", true, Value("a\rb\r\nc")},
      {"CR LF in a key", "<dict><key>k\r\n1</key><integer>1</integer></dict>", true,
       Value(Value::Dictionary{{"k\n1", Value(1)}})},
      {"CR LF in CDATA", "<string><![CDATA[a\r\nb]]></string>", true, Value("a\nb")},
      {"string split by a comment", "<string>ab<!-- note -->cd</string>", true, Value("abcd")},
      {"string split by CDATA", "<string>ab<![CDATA[<&>]]>cd</string>", true, Value("ab<&>cd")},
      {"spaces around CDATA", "<string> <![CDATA[x]]> </string>", true, Value(" x ")},
      {"key split by a comment", "<dict><key>a<!--c-->b</key><true/></dict>", true,
       Value(Value::Dictionary{{"ab", Value(true)}})},
      {"integer split by a comment", "<integer>1<!--c-->2</integer>", true, Value(12)},
      {"only spaces", "<string>   </string>", true, Value("   ")},
      {"a date", "<date>2020-01-01T00:00:00Z</date>", false, Value()},
      {"data", "<data>AAAA</data>", false, Value()},
      {"a date in a dictionary", "<dict><key>d</key><date>2020-01-01T00:00:00Z</date></dict>", false, Value()},
      {"an element inside a string", "<string>a<b/>c</string>", false, Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto value = Plist::parse(plist(c.body), &error);
    ASSERT_EQ(value.has_value(), c.readable) << error;
    if (value) {
      EXPECT_EQ(*value, c.expected);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(PlistConformanceTest, WritingSmallInputs) {
  const std::string replacement = "\xEF\xBF\xBD";
  // Ill-formed UTF-8 is replaced byte by byte: the three bytes of a surrogate give three
  // replacements. U+FFFE is well-formed but not allowed in XML, so its three bytes give one. The
  // NUL case passes its length because a plain literal would end at the NUL.
  const struct Case {
    const char* what;
    std::string text;
    std::string readsBack;
    bool logged;  // a character had to be replaced
  } cases[] = {
      {"lone CR", "a\rb", "a\rb", false},
      {"CR LF", "a\r\nb\n", "a\r\nb\n", false},
      {"markup", "<&>\"' ]]> <!-- -->", "<&>\"' ]]> <!-- -->", false},
      {"Chinese, tab and spaces", " 钱庄风云\t円 ", " 钱庄风云\t円 ", false},
      {"a control character", "x\x01y\x1Fz", "x" + replacement + "y" + replacement + "z", true},
      {"NUL", std::string("a\0b", 3), "a" + replacement + "b", true},
      {"a byte that is not UTF-8", "a\xFF" "b", "a" + replacement + "b", true},
      {"a cut sequence", "a\xE9\x92", "a" + replacement + replacement, true},
      {"an overlong slash", "\xC0\xAF", replacement + replacement, true},
      {"U+FFFE", "\xEF\xBF\xBE", replacement, true},
      {"a surrogate", "\xED\xA0\x80", replacement + replacement + replacement, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    const int sink = Log::addSink([&log](const std::string& line) { log.push_back(line); });
    const std::string xml = Plist::serialize(Value(Value::Dictionary{{"k" + c.text, Value(c.text)}}));
    // Removed before parsing, so only lines logged by serialize are counted.
    Log::removeSink(sink);
    for (char ch : xml) {
      // Without the cast, bytes above 0x7F could be negative where char is signed, and Chinese
      // text would fail the test. CR is not in the accepted set, so it must be written as a
      // reference.
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte >= 0x20 || byte == '\n' || byte == '\t') << "raw byte " << int(byte) << " in\n" << xml;
    }
    const auto back = Plist::parse(xml);
    ASSERT_TRUE(back.has_value()) << xml;
    EXPECT_EQ(*back, Value(Value::Dictionary{{"k" + c.readsBack, Value(c.readsBack)}})) << xml;
    // One line per serialize call, not per character: the control-character case replaces two in
    // the key and two in the value, yet expects one line.
    EXPECT_EQ(log.size(), c.logged ? 1u : 0u);
  }
}

}  // namespace
}  // namespace engine

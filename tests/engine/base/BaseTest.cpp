// Value conversions, property lists, atomic files, the settings store, clocks and random draws.
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Plist.h"
#include "engine/base/Random.h"
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

namespace engine {
namespace {

// One row pairs an input of some type with the result `asInt64` must give for it.
struct IntCase {
  Value value;
  std::int64_t expected;
};

TEST(ValueTest, IntegerConversionFollowsTheRules) {
  // Fractions are cut toward zero, so -3.99 gives -3. Text is read as far as its leading number
  // goes, after optional blanks, and gives 0 without one. Numbers too large for 64 bits stop at
  // the maximum, and empty values and arrays count as 0.
  const IntCase cases[] = {
      {Value(42), 42},
      {Value(-7), -7},
      {Value(3.99), 3},
      {Value(-3.99), -3},
      {Value(1e300), std::numeric_limits<std::int64_t>::max()},
      {Value("123abc"), 123},
      {Value("  -45"), -45},
      {Value("abc"), 0},
      {Value(""), 0},
      {Value("99999999999999999999"), std::numeric_limits<std::int64_t>::max()},
      {Value(true), 1},
      {Value(false), 0},
      {Value(), 0},
      {Value(Value::Array{Value(1)}), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.asInt64(), c.expected) << c.value.asString();
  // The narrower conversion clamps too: cutting 5000000000 down to its low 32 bits would give
  // 705032704 instead.
  EXPECT_EQ(Value(5000000000LL).asInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(Value("-5000000000").asInt(), std::numeric_limits<int>::min());
}

TEST(PlistTest, EveryTypeRoundTripsExactly) {
  Value::Dictionary d;
  // XML readers turn a literal CR LF into a single LF, so the carriage return survives only if the
  // writer escapes it or the parser leaves it alone.
  d["text"] = Value("钱庄风云 \"<&>\" 円\n第二行\r\n  ");
  d["spaces"] = Value("   ");
  d["empty"] = Value("");
  // The smallest 64-bit integer is written as a subtraction because 9223372036854775808 by itself
  // does not fit a signed literal.
  d["int"] = Value(-9223372036854775807LL - 1);
  // This value needs all 17 significant digits; printed with the usual six it would come back as
  // 0.1.
  d["real"] = Value(0.10000000149011612);
  d["yes"] = Value(true);
  d["no"] = Value(false);
  d["list"] = Value(Value::Array{Value(1), Value("two"), Value(Value::Dictionary{{"k", Value(3.5)}})});
  const Value original(d);
  const std::string xml = Plist::serialize(original);
  const auto back = Plist::parse(xml);
  ASSERT_TRUE(back.has_value()) << xml;
  EXPECT_EQ(*back, original) << xml;
}

TEST(PlistTest, MalformedInputIsRejectedWithAReason) {
  const char* bad[] = {
      "",
      "<plist><dict><key>a</key>",                       // truncated
      "<notplist/>",                                     // wrong root
      "<plist version=\"1.0\"><dict><integer>1</integer></dict></plist>",  // value without key
      "<plist><dict><key>a</key><integer>x1</integer></dict></plist>",      // bad number
      "<plist><dict><key>a</key><blob/></dict></plist>",                     // unknown element
  };
  for (const char* xml : bad) {
    // Declared afresh for each input, so a reason left by the previous one cannot satisfy the
    // check below.
    std::string error;
    EXPECT_FALSE(Plist::parse(xml, &error).has_value()) << xml;
    EXPECT_FALSE(error.empty()) << xml;
  }
}

TEST(PlistTest, ReadsIntegersAboveTheSignedRangeBitForBit) {
  const auto v = Plist::parse("<plist><integer>18446744073709551615</integer></plist>");
  ASSERT_TRUE(v);
  // The value is 2^64 - 1, whose bits read as -1 when signed; casting back recovers it, whereas a
  // clamping parser would yield 2^63 - 1.
  EXPECT_EQ(static_cast<std::uint64_t>(v->asInt64()), std::numeric_limits<std::uint64_t>::max());
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself, emptied first, so files from an earlier run
    // cannot disturb the entry count or the lookups.
    dir_ = FileUtils::getInstance().getWritablePath() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
    std::filesystem::remove_all(dir_);
    FileUtils::getInstance().createDirectories(dir_);
  }
  std::string dir_;
};

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporaries) {
  auto& files = FileUtils::getInstance();
  const std::string path = dir_ + "a.txt";
  ASSERT_TRUE(files.writeFileAtomic(path, "first version, rather long"));
  // The second text is shorter than the first, so overwriting in place without truncating would
  // leave a visible tail.
  ASSERT_TRUE(files.writeFileAtomic(path, "second"));
  EXPECT_EQ(files.getContents(path).value_or(""), "second");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(files.writeFileAtomic("/proc/no-such-dir/x", "y"));
}

TEST_F(FilesTest, ContentsComeWholeByteForByte) {
  auto& files = FileUtils::getInstance();
  // Seven bytes past a mebibyte, so reading in power-of-two blocks ends on a partial one.
  std::string binary(1024 * 1024 + 7, '\0');
  // The pattern repeats every 251 bytes, out of step with such blocks, so a lost or repeated block
  // shows; it also contains zero bytes.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7 % 251);
  ASSERT_TRUE(files.writeFileAtomic(dir_ + "big.bin", binary));
  ASSERT_TRUE(files.writeFileAtomic(dir_ + "empty", ""));
  EXPECT_TRUE(files.getContents(dir_ + "big.bin") == binary);
  // An empty file gives an empty string, distinct from the `nullopt` of a missing one.
  EXPECT_EQ(files.getContents(dir_ + "empty"), std::optional<std::string>(""));
  EXPECT_EQ(files.getContents(dir_ + "missing"), std::nullopt);
  // A file of no known size (the kernel's files say 0) is read to its end all the same.
  EXPECT_EQ(files.getContents("/proc/self/status").value_or("").rfind("Name:", 0), 0u);
}

TEST_F(FilesTest, FullPathLooksThroughTheSearchPathsInOrder) {
  auto& files = FileUtils::getInstance();
  // The search paths belong to the shared instance, so they are put back at the end for the tests
  // that follow.
  const auto saved = files.getSearchPaths();
  FileUtils::getInstance().createDirectories(dir_ + "one");
  FileUtils::getInstance().createDirectories(dir_ + "two");
  files.writeFileAtomic(dir_ + "two/x.plist", "2");
  files.writeFileAtomic(dir_ + "one/y.plist", "1");
  files.writeFileAtomic(dir_ + "two/y.plist", "2");
  files.setSearchPaths({dir_ + "one", dir_ + "two"});
  EXPECT_EQ(files.fullPathForFilename("x.plist"), dir_ + "two/x.plist");
  // Both folders hold this name, and the one listed first wins.
  EXPECT_EQ(files.fullPathForFilename("y.plist"), dir_ + "one/y.plist");
  // A name found nowhere comes back unchanged.
  EXPECT_EQ(files.fullPathForFilename("missing.plist"), "missing.plist");
  EXPECT_EQ(files.fullPathForFilename("/abs/path"), "/abs/path");
  files.setSearchPaths(saved);
}

TEST_F(FilesTest, SettingsStorePersistsAndSurvivesDamage) {
  const std::string path = dir_ + "settings.plist";
  {
    KeyValueStore store(path);
    EXPECT_EQ(store.getIntegerForKey("bgmKey", 1), 1);
    store.setIntegerForKey("bgmKey", 0);
    store.setStringForKey("name", "钱庄");
    ASSERT_TRUE(store.flush());
  }
  KeyValueStore again(path);
  // The stored 0 must win over the default of 1, so a zero is not mistaken for a missing key.
  EXPECT_EQ(again.getIntegerForKey("bgmKey", 1), 0);
  EXPECT_EQ(again.getStringForKey("name"), "钱庄");

  FileUtils::getInstance().writeFileAtomic(path, "<plist><dict><key>bgm");
  std::vector<std::string> lines;
  // The sink is in place only while the store is constructed, so the damage has to be reported
  // there and not at the first read.
  const int sink = Log::addSink([&](const std::string& l) { lines.push_back(l); });
  KeyValueStore damaged(path);
  Log::removeSink(sink);
  EXPECT_EQ(damaged.getIntegerForKey("bgmKey", 1), 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("damaged"), std::string::npos);
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
  auto clock = std::make_shared<ManualClock>(1000);
  Clock::setCurrent(clock);
  EXPECT_EQ(Clock::current().now(), 1000);
  // 59 steps of 1/60 add up to about 0.983 s, short of a full second; the next 2/60 bring it to
  // about 1.017, clear of rounding error.
  for (int i = 0; i < 59; ++i) clock->advance(1.0 / 60);
  EXPECT_EQ(Clock::current().now(), 1000);
  clock->advance(1.0 / 30);
  EXPECT_EQ(Clock::current().now(), 1001);
  clock->set(1420416000);  // 2015-01-05 00:00 UTC
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The date is packed as yyyymmdd. The instant is exactly midnight UTC, so a zone west of it
  // would still give 20150104.
  EXPECT_EQ(Clock::localDate(), 20150105);
  Clock::setCurrent(nullptr);
}

TEST(RandomTest, SeededDrawsRepeatAndShuffleDrawsMatchTheCLibrary) {
  auto& r = Random::instance();
  r.seed(12345);
  const std::uint32_t a = r.next32();
  const long b = r.next48();
  // One seed must restart both generators, so the two draws are repeated in the same order.
  r.seed(12345);
  EXPECT_EQ(r.next32(), a);
  EXPECT_EQ(r.next48(), b);

  r.seed(777);
  ::srand48(777);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(r.next48(), ::lrand48());

  int buckets[4] = {};
  for (int i = 0; i < 40000; ++i) ++buckets[r.next32() % 4];
  // A quarter of 40000 draws is 10000 with a standard deviation near 87, so 500 is a wide margin,
  // and the fixed seed makes the counts repeatable.
  for (int n : buckets) EXPECT_NEAR(n, 10000, 500);
  // The generator is shared, so later tests should not continue this fixed sequence.
  r.seedFromEntropy();
}

}  // namespace
}  // namespace engine

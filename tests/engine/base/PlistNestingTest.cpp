// Property lists nested deeper than any file of ours needs are refused with a reason, never read
// on a recursion that runs off the stack.
#include "engine/base/Plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Plist;

// A property list of `levels` containers one inside the other (arrays, or dictionaries whose one
// key holds the next), with an integer at the bottom.
std::string nested(int levels, bool dictionaries) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += dictionaries ? "<dict><key>k</key>" : "<array>";
    close += dictionaries ? "</dict>" : "</array>";
  }
  return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + open + "<integer>7</integer>" + close + "</plist>";
}

TEST(PlistNestingTest, DeepNestingIsRefusedAtEveryDepthPastTheLimit) {
  const struct {
    int levels;
    bool dictionaries;
    bool readable;
  } cases[] = {
      {Plist::kMaxDepth - 1, false, true},  // the integer at the bottom is the last level allowed
      {Plist::kMaxDepth - 1, true, true},
      {Plist::kMaxDepth, false, false},
      {Plist::kMaxDepth, true, false},
      {5000, false, false},
      {30000, false, false},
      {30000, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + (c.dictionaries ? " dictionaries" : " arrays"));
    std::string error;
    const auto v = Plist::parse(nested(c.levels, c.dictionaries), &error);
    EXPECT_EQ(v.has_value(), c.readable);
    if (!c.readable) {
      EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    }
  }
}

TEST(PlistNestingTest, TheValueAtTheLimitReadsBackWhole) {
  const auto v = Plist::parse(nested(Plist::kMaxDepth - 1, false));
  ASSERT_TRUE(v);
  const engine::Value* p = &*v;
  for (int i = 0; i < Plist::kMaxDepth - 1; ++i) {
    ASSERT_TRUE(p->isArray()) << i;
    p = p->at(0);
    ASSERT_NE(p, nullptr) << i;
  }
  EXPECT_EQ(p->asInt(), 7);
}

}  // namespace

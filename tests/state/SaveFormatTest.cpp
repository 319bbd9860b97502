// The save file's table: every key once, each with a field of its own that can hold its values.
#include "state/SaveFormat.h"

#include "state/DataManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(SaveFormatTest, EachKeyOnceWithAFieldOfItsOwnThatHoldsItsValues) {
  DataManager dm;
  const DataManager& view = dm;
  std::set<std::string> names;
  std::set<const void*> fields;
  auto address = [](const auto& field) -> const void* {
    if (field.number) return field.number;
    if (field.time) return field.time;
    return field.text;
  };
  for (const SaveFormat::Key& key : SaveFormat::keys()) {
    EXPECT_TRUE(names.insert(key.name).second) << key.name << " is listed twice";
    const auto f = key.in(dm);
    ASSERT_EQ((f.number != nullptr) + (f.time != nullptr) + (f.text != nullptr), 1) << key.name;
    const void* where = address(f);
    EXPECT_EQ(where, address(key.in(view))) << key.name;
    EXPECT_TRUE(fields.insert(where).second) << key.name << " shares its field with another key";
    // Amounts live in 64-bit amount fields, moments in 64-bit time fields, the rest in ints.
    EXPECT_EQ(key.kind == SaveFormat::Kind::Amount, f.text != nullptr) << key.name;
    EXPECT_EQ(key.max == SaveFormat::MOMENT_LIMIT, f.time != nullptr) << key.name;
  }
  EXPECT_EQ(names.size(), 106u);
}

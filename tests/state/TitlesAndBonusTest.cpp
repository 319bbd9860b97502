// Medals, the title they earn, and the daily login bonus with its item draw.
#include "state/DataManager.h"
#include "state/LoginBonus.h"
#include "tests/state/StateTestSupport.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using state_test::ClockScope;
using state_test::LogCapture;

// Noon of a local calendar date, as seconds since the epoch.
std::int64_t localNoon(int year, int month, int day) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from zero, so 31 January 2015 is stored as 115, 0,
  // 31.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  // A negative value lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&tm));
}

TEST(MedalTest, AMedalIsAwardedOnce) {
  DataManager dm;
  EXPECT_EQ(dm.setAchivement(7), 1);
  EXPECT_TRUE(dm.isAchivementFlg(7));
  EXPECT_EQ(dm.setAchivement(7), 0);
  EXPECT_EQ(dm.getAchivementNum(), 1);
  EXPECT_EQ(dm.getTitleCount(), 1);
}

TEST(MedalTest, TheTitleFollowsTheMedalCount) {
  // The pairs 4/5 and 24/25 pin the exact medal counts at which the title changes.
  const struct {
    int medals;
    int title;
    const char* name;
  } cases[] = {{0, 0, "街边金融店"},   {4, 0, "街边金融店"},   {5, 1, "不仁慈的金融店"}, {9, 1, "不仁慈的金融店"},
               {12, 2, "历战金融店"},  {15, 3, "暗之金融店"},  {24, 4, "暗金的帝王"},     {25, 5, "超级暗金王"}};
  for (const auto& c : cases) {
    // A fresh manager keeps one case's medals out of the next, and the ids are distinct because a
    // repeated award would not count.
    DataManager dm;
    for (int i = 0; i < c.medals; ++i) dm.setAchivement(i);
    EXPECT_EQ(dm.getAchivementNum(), c.medals);
    EXPECT_EQ(dm.getTitle(), c.title) << c.medals;
    EXPECT_EQ(dm.getTitleName(), c.name) << c.medals;
    // This count stops at 6 and differs from the title index: 5 medals give title 1 but a count of
    // 5, and 9 medals give 6.
    EXPECT_EQ(dm.getTitleCount(), std::min(c.medals, 6)) << c.medals;
  }
}

// The tests share the DataManager singleton, so it is reset on both sides of each one to keep item
// stock and the last bonus date from leaking.
class LoginBonusTest : public ::testing::Test {
 protected:
  void SetUp() override { DataManager::resetForTests(); }
  void TearDown() override { DataManager::resetForTests(); }
};

TEST_F(LoginBonusTest, OncePerLocalDateAcrossAMonthEnd) {
  ClockScope clock(localNoon(2015, 1, 31));
  LoginBonus* bonus = LoginBonus::getInstance();
  EXPECT_EQ(LoginBonus::today(), 20150131);
  EXPECT_TRUE(bonus->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));
  // Granting the item also records today's date, which is what turns the next check false.
  bonus->addItem(*DataManager::getInstance());
  EXPECT_EQ(DataManager::getInstance()->getLastLoginBonusTime(), 20150131);
  clock.advance(3 * 3600);  // the same day
  EXPECT_FALSE(bonus->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));

  // The day of the month drops from 31 to 1, yet the date number still rises from 20150131 to
  // 20150201.
  clock.set(localNoon(2015, 2, 1));
  EXPECT_EQ(LoginBonus::today(), 20150201);
  EXPECT_TRUE(bonus->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));

  // No bonus was taken on 1 February, so the stored date is still 20150131; 20150115 differs from
  // it but is earlier, and that must not earn a bonus.
  clock.set(localNoon(2015, 1, 15));  // the device date set back
  EXPECT_FALSE(bonus->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));
}

// Each draw's logged number decides the item (0-59 half guard, 60-94 full guard, 95-99 x3
// boost); over many draws the kinds come out 60 : 35 : 5.
TEST_F(LoginBonusTest, ItemKindsFollowTheDraw) {
  // Seeded once, outside the loop: seeding on each pass would repeat the same draw.
  engine::Random::instance().seed(20150105);
  ClockScope clock(localNoon(2015, 1, 5));
  int counts[3] = {};
  const int draws = 10000;
  for (int n = 0; n < draws; ++n) {
    // Starting from empty stock lets the checks below expect exactly one item of the drawn kind
    // and none of the others.
    DataManager::resetForTests();
    LogCapture log;
    const int kind = LoginBonus::getInstance()->addItem(*DataManager::getInstance());
    // A fatal check, because the lines are indexed below.
    ASSERT_EQ(log.lines().size(), 2u);
    int r = -1;
    ASSERT_EQ(std::sscanf(log.lines()[0].c_str(), "rand = %d", &r), 1);
    ASSERT_TRUE(r >= 0 && r < 100) << r;
    const int expected = r < 60 ? 0 : r < 95 ? 1 : 2;
    ASSERT_EQ(kind, expected) << "rand " << r;
    const char* const lines[3] = {"50%防御道具", "防御道具", "迷你狂热"};
    ASSERT_EQ(log.lines()[1], lines[kind]);
    const DataManager* dm = DataManager::getInstance();
    ASSERT_EQ(dm->getMiniDefenceItem(), kind == 0 ? 1 : 0);
    ASSERT_EQ(dm->getDefenceItem(), kind == 1 ? 1 : 0);
    ASSERT_EQ(dm->getMiniFeverItem(), kind == 2 ? 1 : 0);
    ASSERT_EQ(dm->getLastLoginBonusTime(), 20150105);
    ++counts[kind];
  }
  // The expected counts are 6000, 3500 and 500; each tolerance is over four standard deviations
  // wide.
  EXPECT_NEAR(counts[0], draws * 60 / 100, 250);
  EXPECT_NEAR(counts[1], draws * 35 / 100, 250);
  EXPECT_NEAR(counts[2], draws * 5 / 100, 100);
}

TEST_F(LoginBonusTest, AFullStockStaysAtNine) {
  ClockScope clock(localNoon(2015, 1, 5));
  DataManager* dm = DataManager::getInstance();
  // All three kinds are filled, so the test holds whichever one is drawn.
  for (int i = 0; i < 9; ++i) {
    dm->addMiniDefenceItem();
    dm->addDefenceItem();
    dm->addMiniFeverItem();
  }
  LoginBonus::getInstance()->addItem(*DataManager::getInstance());
  EXPECT_EQ(dm->getMiniDefenceItem(), 9);
  EXPECT_EQ(dm->getDefenceItem(), 9);
  EXPECT_EQ(dm->getMiniFeverItem(), 9);
  // The day's bonus is used up even when the stock had no room for the item.
  EXPECT_FALSE(LoginBonus::getInstance()->isLoginBonus(DataManager::getInstance()->getLastLoginBonusTime()));
}

}  // namespace

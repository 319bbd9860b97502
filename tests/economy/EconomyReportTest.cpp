// The report's files: durations and amounts as the tables write them, the milestone CSV, the
// Markdown's key figures, and the chart as a PNG.
#include "tests/economy/EconomyTestSupport.h"
#include "tools/economy/EconomyChart.h"
#include "tools/economy/EconomyReport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Seconds are shown below one hour only, and dropped, not rounded up, above it: 86399 is 23 h 59
// min. 90061 is 86400 + 3600 + 60 + 1. Amounts lose their fraction. The largest literal has no
// exact double and becomes 2^64, hence the final 616, which no longer fits an unsigned 64-bit
// integer.
TEST(EconomyReport, FormatsDurationsAndAmounts) {
  const struct {
    double seconds;
    const char* text;
  } durations[] = {
      {0, "0 s"},          {59.4, "59 s"},           {60, "1 min 00 s"},          {3599, "59 min 59 s"},
      {3600, "1 h 00 min"}, {86399, "23 h 59 min"},  {86400, "1 d 00 h 00 min"},  {90061, "1 d 01 h 01 min"},
  };
  for (const auto& d : durations) EXPECT_EQ(EconomyReport::formatDuration(d.seconds), d.text) << d.seconds;
  const struct {
    double yen;
    const char* text;
  } amounts[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567.9, "1,234,567"}, {-45000, "-45,000"},
                 {18446744073709551615.0, "18,446,744,073,709,551,616"}};
  for (const auto& a : amounts) EXPECT_EQ(EconomyReport::formatYen(a.yen), a.text) << a.yen;
}

// One simulated day is shared by the tests of this suite, which only read it. simulate hands over
// a smart pointer. release passes the ownership to sim_, and TearDownTestSuite deletes it.
class EconomyReportFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sim_ = economy_test::simulate(economy_test::player(1)).release(); }
  static void TearDownTestSuite() { delete sim_; }
  static EconomySimulation* sim_;
};
EconomySimulation* EconomyReportFiles::sim_ = nullptr;

TEST_F(EconomyReportFiles, MilestoneCsvHasEveryMilestoneReachedOrNot) {
  std::istringstream csv(EconomyReport(*sim_).milestonesCsv());
  std::string line;
  std::getline(csv, line);
  EXPECT_EQ(line, "key,label,kind,reached,play_seconds,calendar_seconds");
  int rows = 0;
  bool sawReached = false, sawOpen = false;
  while (std::getline(csv, line)) {
    ++rows;
    // rfind with position 0 tests for a prefix, and the comma in it keeps debtor-1 from matching
    // debtor-10.
    if (line.rfind("debtor-1,", 0) == 0) {
      EXPECT_EQ(line, "debtor-1,Debtor 1 unlocked (自由职业者),debtor,1,5.00,5.00");
      sawReached = true;
    }
    if (line.rfind("medal-24,", 0) == 0) {
      // A milestone that was not reached keeps its row, with 0 and two empty time fields.
      EXPECT_EQ(line, "medal-24,Medal 24: 回收停止,medal,0,,");
      sawOpen = true;
    }
  }
  EXPECT_EQ(rows, static_cast<int>(sim_->milestones().size()));
  // The checks inside the loop run only if their row turns up, so the flags make a missing row
  // fail.
  EXPECT_TRUE(sawReached);
  EXPECT_TRUE(sawOpen);
}

TEST_F(EconomyReportFiles, MarkdownLeadsWithTheKeyFigures) {
  const std::string md = EconomyReport(*sim_).markdown("chart.png");
  // The two columns are play time and calendar time, equal here because the milestone falls in the
  // first session.
  EXPECT_NE(md.find("| Second office (tap level 2) | 2 min 12 s | 2 min 12 s |"), std::string::npos) << md;
  EXPECT_NE(md.find("| First debtor at office level 4 | not reached | not reached |"), std::string::npos);
  EXPECT_NE(md.find("![Balance and income per second](chart.png)"), std::string::npos);
}

TEST_F(EconomyReportFiles, ChartIsAPngOfItsSize) {
  const std::string path = economy_test::saveFolder() + "chart.png";
  // The folder has to exist first, since writePng does not create it, as the last check of this
  // test shows.
  std::filesystem::create_directories(economy_test::saveFolder());
  std::string error;
  ASSERT_TRUE(EconomyChart(sim_->samples(), sim_->milestones(), 86400.0, "test").writePng(path, &error)) << error;
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // cairo reports a failed read through the status of the surface it returns, not through a null
  // pointer.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), EconomyChart::WIDTH);
  EXPECT_EQ(cairo_image_surface_get_height(png), EconomyChart::HEIGHT);
  cairo_surface_destroy(png);

  EXPECT_FALSE(EconomyChart(sim_->samples(), sim_->milestones(), 86400.0, "test")
                   .writePng(economy_test::saveFolder() + "no/such/folder/chart.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

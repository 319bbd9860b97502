// The browser's host and ad networks, with the page's side recorded: which share each call asks
// the page for and with what fallback address, which addresses open in a tab, that a completed
// rewarded share reaches the game only on the main thread, and that the absent services log once.
#include "bridge/DesktopHost.h"
#include "bridge/NativeLauncher.h"
#include "bridge/NoAdNetwork.h"
#include "bridge/WebHost.h"
#include "config/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Puts a real WebHost behind NativeLauncher and stands three lambdas in for the page, so a test
// calls the game's static functions and then compares what arrived in `shares`, `tabs` and `log`.
// NativeLauncher's host and network are static state shared with later tests, hence the undoing in
// TearDown.
class WebHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WebHost::Page page;
    page.share = [this](const WebHost::Share& s) { shares.push_back(s); };
    page.openTab = [this](const std::string& url) { tabs.push_back(url); };
    // Reads the member at call time, not a copy, so a test can change `ratio` after SetUp and the
    // same host sees the new value.
    page.pixelRatio = [this] { return ratio; };
    host = std::make_shared<WebHost>(page);
    NativeLauncher::setHost(host);
    NativeLauncher::setAdNetwork(std::make_shared<NoAdNetwork>("in the browser"));
    NativeLauncher::resetCachedValues();
    sink = engine::Log::addSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // The sink and the page lambdas hold `this`, and the fixture is destroyed right after
    // TearDown; a sink left behind would push into a dead `log`.
    engine::Log::removeSink(sink);
    NativeLauncher::setHost(nullptr);
    NativeLauncher::setAdNetwork(nullptr);
    NativeLauncher::resetCachedValues();
  }
  // Counts lines, not occurrences: a line holding `part` twice adds one, and an empty `part`
  // matches each line.
  int linesWith(const std::string& part) const {
    int n = 0;
    for (const auto& l : log) n += l.find(part) != std::string::npos;
    return n;
  }

  std::shared_ptr<WebHost> host;
  std::vector<WebHost::Share> shares;
  std::vector<std::string> tabs;
  std::vector<std::string> log;
  float ratio = 3;
  int sink = 0;
};

TEST_F(WebHostTest, SharesGoToThePageWithTheServicesAddressAsFallback) {
  const std::string store = settings::STORE_PAGE_URL;
  const std::string facebook = "https://www.facebook.com/sharer/sharer.php?u=" + DesktopHost::urlEncode(store);
  struct Case {
    std::function<void()> call;
    // Rows give the service, text, address to share, picture, fallback address and a flag that is
    // true only for the WithItem calls. Facebook rows carry the store address and drop the text
    // and picture passed in.
    WebHost::Share share;
  } cases[] = {
      {[] { NativeLauncher::openTweetDialog("钱庄 #1", "/resources/sns.jpg"); },
       {"twitter", "钱庄 #1", "", "/resources/sns.jpg", "https://twitter.com/intent/tweet?text=%E9%92%B1%E5%BA%84%20%231",
        false}},
      {[] { NativeLauncher::openTweetDialogWithItem("a&b", "/resources/sns.jpg"); },
       {"twitter", "a&b", "", "/resources/sns.jpg", "https://twitter.com/intent/tweet?text=a%26b", true}},
      {[] { NativeLauncher::openFacebookDialog("ignored", "/resources/sns.jpg"); },
       {"facebook", "", store, "", facebook, false}},
      {[] { NativeLauncher::openFacebookDialogWithItem("ignored", "/resources/sns.jpg"); },
       {"facebook", "", store, "", facebook, true}},
      {[] { NativeLauncher::openLineDialog("x y", "/resources/sns.jpg"); },
       {"line", "x y", "", "", "https://social-plugins.line.me/lineit/share?text=x%20y", false}},
  };
  // Clearing first lets each call be judged alone. ASSERT leaves the test on a wrong count, so
  // `shares[0]` is never read from an empty vector. `tabs` is not cleared, so the check after the
  // loop covers all five calls.
  for (const auto& c : cases) {
    shares.clear();
    c.call();
    ASSERT_EQ(shares.size(), 1u) << c.share.fallback;
    EXPECT_EQ(shares[0], c.share) << c.share.fallback;
  }
  EXPECT_TRUE(tabs.empty());
}

TEST_F(WebHostTest, StorePagesAndAddressesOpenInATabOnlyForWebAddresses) {
  struct Case {
    std::function<void()> call;
    const char* tab;  // "" = refused
  } cases[] = {
      {[] { NativeLauncher::showReview("com.example.loanoffice"); },
       "https://play.google.com/store/apps/details?id=com.example.loanoffice"},
      {[] { NativeLauncher::openAdUrl("market://details?id=com.example.b"); },
       "https://play.google.com/store/apps/details?id=com.example.b"},
      {[] { NativeLauncher::openAdUrl("https://example.com/a?b=c"); }, "https://example.com/a?b=c"},
      {[] { NativeLauncher::openAdUrl("javascript:alert(1)"); }, ""},
      {[] { NativeLauncher::openAdUrl("file:///etc/passwd"); }, ""},
  };
  for (const auto& c : cases) {
    tabs.clear();
    c.call();
    // Tests the first character: "" starts with the terminating zero and so takes the refusal
    // branch.
    if (*c.tab) {
      ASSERT_EQ(tabs.size(), 1u) << c.tab;
      EXPECT_EQ(tabs[0], c.tab);
    } else {
      // The streamed message is evaluated only when the expectation fails, that is when `tabs` has
      // an element, so `front()` is valid there.
      EXPECT_TRUE(tabs.empty()) << tabs.front();
    }
  }
  EXPECT_EQ(linesWith("refused to open address: javascript:alert(1)"), 1);
  EXPECT_TRUE(shares.empty());
}

TEST_F(WebHostTest, BuildSettingsStayOutOfTheLog) {
  NativeLauncher::openFacebookDialogWithItem("t", "i");
  NativeLauncher::showReview(settings::APP_PACKAGE_ID);
  // Proves both calls reached the page; otherwise a log without the settings could just mean that
  // nothing ran.
  ASSERT_EQ(tabs.size(), 1u);
  ASSERT_EQ(shares.size(), 1u);
  for (const auto& line : log) {
    EXPECT_EQ(line.find(settings::APP_PACKAGE_ID), std::string::npos) << line;
    EXPECT_EQ(line.find(settings::STORE_PAGE_URL), std::string::npos) << line;
  }
}

TEST_F(WebHostTest, ACompletedShareIsRewardedOnTheMainThread) {
  DataManager::resetForTests();
  auto clock = std::make_shared<engine::ManualClock>(1700000000);
  engine::Clock::setCurrent(clock);
  DataManager* data = DataManager::getInstance();
  // The reward is checked as a difference from this count, so the test does not depend on what a
  // fresh state starts with.
  const int before = data->getMiniFeverItem();

  WebHost::shareCompleted();  // the page's promise settles between two frames
  EXPECT_EQ(data->getMiniFeverItem(), before);
  // One queued task is expected, and the item count may change only once it has run here: `before`
  // ahead of the drain, `before + 1` after it.
  EXPECT_EQ(engine::MainThread::drain(), 1);
  EXPECT_EQ(data->getMiniFeverItem(), before + 1);
  EXPECT_EQ(data->getSnsItemTime(), 1700000000);
  EXPECT_EQ(linesWith("sns callback"), 1);

  // The clock is global, so later tests would otherwise keep the fixed time. The checks above are
  // EXPECTs, so this clean-up runs even when one fails.
  engine::Clock::setCurrent(nullptr);
  DataManager::resetForTests();
}

TEST_F(WebHostTest, AbsentServicesAreLoggedOnceAndAnswerNothing) {
  for (int i = 0; i < 3; ++i) {
    NativeLauncher::setLocalNotification("凶恶犯出现中！请迅速击退。", 600, 1);
    NativeLauncher::cancelLocalNotification(1);
    NativeLauncher::showGoodAd();
    NativeLauncher::showAdMobInter();
    NativeLauncher::initNendAdIcon();
    NativeLauncher::showNendAdIcon();
    NativeLauncher::showNendAdInter();
    NativeLauncher::registerSpotInline("p", "m", "s");
  }
  // Eight calls made three times give 24 requests, yet each of the eight services may leave just
  // one line.
  for (const char* what : {"setLocalNotification", "cancelLocalNotification", "goodAdShowInter", "adMobShowInter",
                           "ads: icon loader", "ads: icon show", "ads: interstitial show", "ads: inline spot"}) {
    EXPECT_EQ(linesWith(what), 1) << what;
  }
  EXPECT_FALSE(NativeLauncher::isInstalled("com.example.loanoffice"));
  EXPECT_TRUE(shares.empty());
  EXPECT_TRUE(tabs.empty());
}

TEST_F(WebHostTest, InlineAdsStillPairShowAndHideByViewId) {
  NativeLauncher::showImobileIcon();
  NativeLauncher::showNendAdBanner();
  EXPECT_NE(NativeLauncher::imobileIconViewId(), 0);
  EXPECT_NE(NativeLauncher::imobileBannerViewId(), NativeLauncher::imobileIconViewId());
}

TEST_F(WebHostTest, DensityIsThePixelRatioAndOneWhenThePageCannotTell) {
  struct Case {
    // NaN needs its own row because it compares false with everything, so a plain `ratio <= 0`
    // check would let it through. 2.625 is exact in binary, which makes the equality test sound.
    float ratio;
    float density;
  } cases[] = {{3, 3}, {2.625f, 2.625f}, {0, 1}, {-1, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const auto& c : cases) {
    ratio = c.ratio;
    EXPECT_EQ(host->getDeviceDensity(), c.density) << c.ratio;
  }
}

}  // namespace

// The bridge's call rules against a recording host and ad network: what each call passes, the
// once-only inline ads, the banner placement, the density cache and the share reward.
#include "app/LoanOfficeIdentity.h"
#include "bridge/NativeLauncher.h"
#include "bridge/RecordingAdNetwork.h"
#include "bridge/RecordingHost.h"
#include "config/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Plist.h"
#include "engine/runtime/Director.h"
#include "state/DataManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Call = RecordingHost::Call;

// Each test gets its own host and ad network, as gtest builds a new fixture object per test. The
// launcher's state is static and outlives them, so it is reset on both sides of a test.
class NativeLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NativeLauncher::setHost(host);
    NativeLauncher::setAdNetwork(ads);
    // The density and the inline view ids survive from one test to the next. With an old banner id
    // still held, a first show would only change visibility instead of requesting the ad.
    NativeLauncher::resetCachedValues();
  }
  void TearDown() override {
    NativeLauncher::setHost(nullptr);
    NativeLauncher::setAdNetwork(nullptr);
    // Without a source the launcher falls back to the director's view, which one test below
    // depends on.
    NativeLauncher::setScreenMetricsSource(nullptr);
    NativeLauncher::resetCachedValues();
  }
  void setScreen(float w, float h, float windowHeight = 1136) {
    // Captured by value, because the launcher calls the source after this function has returned
    // and its parameters are gone.
    NativeLauncher::setScreenMetricsSource([=] { return NativeLauncher::ScreenMetrics{{w, h}, windowHeight}; });
  }

  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  std::shared_ptr<RecordingAdNetwork> ads = std::make_shared<RecordingAdNetwork>();
};

TEST_F(NativeLauncherTest, HostCallsPassTheirMethodSignatureAndArguments) {
  const std::string text = "休息完了吗？差不多要在事务所露脸了吧？";
  const std::string store = settings::STORE_PAGE_URL;
  const std::string s1 = "(Ljava/lang/String;)V";
  const std::string s2 = "(Ljava/lang/String;Ljava/lang/String;)V";
  // Comparing the whole Call covers method name, signature and arguments together. The two
  // Facebook calls hand over the store address in place of text and picture, and the LINE call
  // hands over the text alone.
  struct Case {
    std::function<void()> call;
    Call expected;
  } cases[] = {
      {[&] { NativeLauncher::setLocalNotification(text, 345600, 2); },
       {"setLocalNotification", "(Ljava/lang/String;II)V", {text, 345600, 2}}},
      {[] { NativeLauncher::cancelLocalNotification(1); }, {"cancelLocalNotification", "(I)V", {1}}},
      {[] { NativeLauncher::openTweetDialog("msg", "/w/sns.jpg"); }, {"openTweetDialog", s2, {"msg", "/w/sns.jpg"}}},
      {[] { NativeLauncher::openTweetDialogWithItem("msg", "/w/sns.jpg"); },
       {"openTweetDialogWithItem", s2, {"msg", "/w/sns.jpg"}}},
      {[] { NativeLauncher::openFacebookDialog("msg", "/w/sns.jpg"); }, {"openFacebookDialog", s1, {store}}},
      {[] { NativeLauncher::openFacebookDialogWithItem("msg", "/w/sns.jpg"); },
       {"openFacebookDialogWithItem", s1, {store}}},
      {[] { NativeLauncher::openLineDialog("msg", "/w/sns.jpg"); }, {"openLineDialog", s1, {"msg"}}},
      {[] { NativeLauncher::showReview("com.example.loanoffice"); }, {"openReview", s1, {"com.example.loanoffice"}}},
      {[] { NativeLauncher::openAdUrl("market://details?id=x.y"); }, {"openUrl", s1, {"market://details?id=x.y"}}},
      {[] { NativeLauncher::sendScreen("GameScene_x.y"); }, {"sendView", s1, {"GameScene_x.y"}}},
      {[] { NativeLauncher::showGoodAd(); }, {"goodAdShowInter", "()V", {}}},
      {[] { NativeLauncher::showAdMobInter(); }, {"adMobShowInter", "()V", {}}},
      {[] { NativeLauncher::isInstalled("x.y"); }, {"isInstalled", "(Ljava/lang/String;)Z", {"x.y"}}},
  };
  for (const auto& c : cases) {
    host->calls.clear();
    c.call();
    ASSERT_EQ(host->calls.size(), 1u) << c.expected.method;
    EXPECT_EQ(host->calls[0], c.expected) << c.expected.method;
  }
}

TEST_F(NativeLauncherTest, IsInstalledIsTheHostsAnswerAndFalseWithoutTheMethod) {
  host->installed = {"com.example.have"};
  EXPECT_TRUE(NativeLauncher::isInstalled("com.example.have"));
  EXPECT_FALSE(NativeLauncher::isInstalled("com.example.other"));
  // The app is still listed as installed here, so the false answer can come only from the method
  // being absent.
  host->missing = {"isInstalled"};
  EXPECT_FALSE(NativeLauncher::isInstalled("com.example.have"));
}

// The icon's calls keep their order among themselves (made before it is loaded, and the last of
// hide and show is what the player sees), and so do the interstitial's; how the two interleave is
// no part of the behaviour.
TEST_F(NativeLauncherTest, IconAndInterstitialNetworkCalls) {
  // The window height of 1136 decides the icon's place: it is expected at 5,1026, which is 110
  // less than that height.
  setScreen(1080, 1920, 1136);
  NativeLauncher::initNendAdIcon();
  NativeLauncher::hiddenNendAdIcon();
  NativeLauncher::initNendAdInter();
  NativeLauncher::showNendAdIcon();
  NativeLauncher::showNendAdInter();
  const std::vector<std::string> icon = {
      std::string("createIconLoader ") + settings::NEND_ICON_API_KEY + " " + settings::NEND_ICON_SPOT_ID,
      "createIconView 5,1026",
      "loadIcon",
      "hideIconView",
      "showIconView",
  };
  const std::vector<std::string> interstitial = {
      std::string("createInterstitial ") + settings::NEND_INTER_API_KEY + " " + settings::NEND_INTER_SPOT_ID,
      "showInterstitial",
  };
  // Both interstitial operations have this word in their name and the icon operations don't, so it
  // is enough to tell them apart.
  const auto isInterstitial = [](const std::string& op) { return op.find("Interstitial") != std::string::npos; };
  std::vector<std::string> iconOps, interstitialOps;
  // Splitting keeps the order inside each list, and that order is all the two comparisons check.
  for (const auto& op : ads->ops) (isInterstitial(op) ? interstitialOps : iconOps).push_back(op);
  EXPECT_EQ(iconOps, icon);
  EXPECT_EQ(interstitialOps, interstitial);
  // These ads go to the ad network directly, without a call to the host.
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(NativeLauncherTest, InlineIconIsCreatedOnceWithItsLookThenOnlyShownAndHidden) {
  NativeLauncher::registerSpotInline("12345", "654321", "111111");
  NativeLauncher::showImobileIcon();
  NativeLauncher::hiddenImobileAdIcon();
  NativeLauncher::showImobileIcon();
  const std::string spot = settings::IMOBILE_ICON_SPOT_ID;
  // The first show creates the view and gets id 101 from the recording network. Hiding and showing
  // again reuse that id, so no second showInlineAd appears.
  const std::vector<std::string> expected = {
      "registerSpotInline 12345 654321 111111",
      "showInlineAd 0 " + spot + " 0,100",
      "setInlineViewVisibility 101 false",
      "setInlineViewVisibility 101 true",
  };
  EXPECT_EQ(ads->ops, expected);
  ASSERT_EQ(ads->inlineParams.size(), 1u);
  // Compared as a whole, so a change to any one value of the icon's look fails the test.
  const InlineIconParams look{4, -1, -1, false, -1, "#FFFFFF", -1, true, "#000000", -1, -1};
  EXPECT_EQ(ads->inlineParams[0], look);
  EXPECT_EQ(NativeLauncher::imobileIconViewId(), 101);
}

TEST_F(NativeLauncherTest, BannerIsPlacedFromTheFrameInPointsWithIntegerArithmetic) {
  // The frame is divided by the density and cut to whole points; then x is width / 4 - 60 and y is
  // height / 2 - 140. For 1080x1920 at density 3 this gives 360x640, so x = 90 - 60 = 30 and y =
  // 320 - 140 = 180. Each division drops its fraction before the subtraction, as the uneven cases
  // show.
  struct Case {
    float w, h, density;
    const char* at;
  } cases[] = {
      {1080, 1920, 3, "30,180"},
      {720, 1280, 2, "30,180"},
      {1080, 1920, 2.625f, "42,225"},  // 411.4 -> 411 / 4 = 102; 731.4 -> 731 / 2 = 365
      {600, 999, 1.5f, "40,193"},      // 400 / 4 = 100; 666 / 2 = 333
      {200, 200, 1, "-10,-40"},        // small screens give negative offsets, not wrapped ones
  };
  const std::string spot = settings::IMOBILE_BANNER_SPOT_ID;
  for (const auto& c : cases) {
    // Needed in each round: otherwise the density of the first case would be kept, and the banner
    // would be shown by its id rather than placed again.
    NativeLauncher::resetCachedValues();
    ads->ops.clear();
    host->density = c.density;
    setScreen(c.w, c.h);
    NativeLauncher::showNendAdBanner();
    ASSERT_EQ(ads->ops.size(), 1u);
    EXPECT_EQ(ads->ops[0], "showInlineAd 3 " + spot + " " + c.at) << c.w << "x" << c.h << " d=" << c.density;
    // The banner is requested without look parameters, unlike the icon. The last entry is read
    // because this list is not cleared between cases.
    EXPECT_FALSE(ads->inlineParams.back().has_value());
  }
}

TEST_F(NativeLauncherTest, WithoutAMetricsSourceTheDirectorsViewIsUsed) {
  engine::Director* director = engine::Director::getInstance();
  // The director is shared by the whole process, so its frame size is remembered here and put back
  // below.
  const engine::Size oldFrame = director->getFrameSize();
  director->setFrameSize(1080, 1920);
  const engine::Size design = LOAN_OFFICE_IDENTITY.designSize;
  director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
  host->density = 3;
  NativeLauncher::initNendAdIcon();
  NativeLauncher::showNendAdBanner();
  // Restored ahead of the assertions, since a failing ASSERT leaves the test at once and would
  // skip it.
  director->setFrameSize(oldFrame.width, oldFrame.height);
  // Three operations belong to the icon (loader, view, load) and the fourth is the banner, hence
  // the indices 1 and 3. Both positions equal those the tests with an explicit metrics source
  // expect.
  ASSERT_EQ(ads->ops.size(), 4u);
  EXPECT_EQ(ads->ops[1], "createIconView 5,1026");
  EXPECT_EQ(ads->ops[3], "showInlineAd 3 " + std::string(settings::IMOBILE_BANNER_SPOT_ID) + " 30,180");
}

TEST_F(NativeLauncherTest, BannerIsRequestedOnceAndHiddenByItsViewId) {
  setScreen(1080, 1920);
  host->density = 3;
  NativeLauncher::hiddenNendAdBanner();  // never shown: view id 0 passed as it is
  NativeLauncher::showNendAdBanner();
  NativeLauncher::hiddenNendAdBanner();
  NativeLauncher::showNendAdBanner();
  const std::vector<std::string> expected = {
      "setInlineViewVisibility 0 false",
      "showInlineAd 3 " + std::string(settings::IMOBILE_BANNER_SPOT_ID) + " 30,180",
      "setInlineViewVisibility 101 false",
      "setInlineViewVisibility 101 true",
  };
  EXPECT_EQ(ads->ops, expected);
  // Only the placing needs the density, so hiding and showing again by id add no queries.
  EXPECT_EQ(host->densityQueries, 1);
}

TEST_F(NativeLauncherTest, DensityIsAskedAgainUntilKnownThenKept) {
  host->density = 0;
  EXPECT_EQ(NativeLauncher::getDeviceDensity(), 0.0f);
  EXPECT_EQ(NativeLauncher::getDeviceDensity(), 0.0f);
  host->density = 3;
  EXPECT_EQ(NativeLauncher::getDeviceDensity(), 3.0f);
  host->density = 2;
  EXPECT_EQ(NativeLauncher::getDeviceDensity(), 3.0f);
  // The two answers of 0 count as unknown and are not kept, which costs two queries. The third
  // returns 3 and is kept, so the fourth call neither asks the host nor sees the 2.
  EXPECT_EQ(host->densityQueries, 3);
}

TEST_F(NativeLauncherTest, UnknownDensityPlacesTheBannerAtDensityOne) {
  host->density = 0;
  setScreen(640, 1136);
  NativeLauncher::showNendAdBanner();
  ASSERT_EQ(ads->ops.size(), 1u);
  // With density 1 the frame stays 640x1136, so x = 160 - 60 = 100 and y = 568 - 140 = 428.
  EXPECT_EQ(ads->ops[0], "showInlineAd 3 " + std::string(settings::IMOBILE_BANNER_SPOT_ID) + " 100,428");
  EXPECT_EQ(NativeLauncher::cachedDeviceDensity(), 0.0f);
}

TEST_F(NativeLauncherTest, ShareRewardAddsABoostStampsTheTimeAndSaves) {
  DataManager::resetForTests();
  auto clock = std::make_shared<engine::ManualClock>(1700000000);
  engine::Clock::setCurrent(clock);
  DataManager* data = DataManager::getInstance();
  // Eight boosts leave room for exactly one more, so the first reward reaches 9 and the second
  // meets the limit.
  for (int i = 0; i < 8; ++i) data->addMiniFeverItem();

  NativeLauncher::snsCallBack();
  EXPECT_EQ(data->getMiniFeverItem(), 9);
  EXPECT_EQ(data->getSnsItemTime(), 1700000000);
  // Saving may still be in progress when the callback returns, so the file is read only after this
  // wait.
  DataManager::waitForSaves();
  const auto saved = engine::Plist::readDictionary(DataManager::getSavePath());
  // Stops the test if the key is absent, because at() below would throw.
  ASSERT_TRUE(saved.count("_snsItemTime"));
  EXPECT_EQ(saved.at("_snsItemTime").asInt64(), 1700000000);
  EXPECT_EQ(saved.at("_miniFeverNum").asInt(), 9);

  clock->advance(14400);
  // At the limit the count stays at 9, yet the time is stamped again: 1700000000 + 14400 =
  // 1700014400.
  NativeLauncher::snsCallBack();
  EXPECT_EQ(data->getMiniFeverItem(), 9);
  EXPECT_EQ(data->getSnsItemTime(), 1700014400);
  // The clock is shared by the process, so later tests would otherwise run on this fixed time.
  engine::Clock::setCurrent(nullptr);
  DataManager::resetForTests();
}

}  // namespace

// The desktop host: which addresses it opens for each call (http and https only), how share
// texts are encoded, the kept notifications, that it follows the running platform rather than
// the environment, and that programs start without a shell.
#include "bridge/DesktopHost.h"
#include "bridge/NativeLauncher.h"
#include "config/BuildSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/WebView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

TEST(DesktopHostAddress, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* in;
    const char* out;  // "" = refused
  } cases[] = {
      {"market://details?id=com.example.a", "https://play.google.com/store/apps/details?id=com.example.a"},
      {"https://example.com/a?b=c", "https://example.com/a?b=c"},
      {"HTTP://example.com/", "HTTP://example.com/"},
      {"market://search?q=loan", ""},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"ftp://example.com/", ""},
      {"https://", ""},
      {"https:example.com", ""},
      {"--help", ""},
      {"https://example.com/\n--x", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopHost::browserAddress(c.in), c.out) << c.in;
}

TEST(DesktopHostAddress, UrlEncodingKeepsOnlyUnreservedCharacters) {
  // Encoding works on UTF-8 bytes, so 中 (E4 B8 AD) becomes three escapes. The slash is escaped as
  // well, and a space becomes %20 rather than a plus sign, which lets the result stand inside a
  // query value.
  EXPECT_EQ(DesktopHost::urlEncode("a b&c=d/中~._-"), "a%20b%26c%3Dd%2F%E4%B8%AD~._-");
}

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The function passed in takes the place of opening a browser, so the tests see the addresses
    // without a window appearing. It captures the fixture, hence the launcher must let go of the
    // host in TearDown.
    host = std::make_shared<DesktopHost>([this](const std::string& url) { opened.push_back(url); });
    NativeLauncher::setHost(host);
    sink = engine::Log::addSink([this](const std::string& line) { log.push_back(line); });
  }
  void TearDown() override {
    // The sink writes into this fixture's log. Left registered, it would write to a destroyed
    // object on the next logged line.
    engine::Log::removeSink(sink);
    NativeLauncher::setHost(nullptr);
  }
  bool logged(const std::string& part) const {
    for (const auto& l : log) {
      if (l.find(part) != std::string::npos) return true;
    }
    return false;
  }

  std::shared_ptr<DesktopHost> host;
  std::vector<std::string> opened;
  std::vector<std::string> log;
  int sink = 0;
};

TEST_F(DesktopHostTest, CallsOpenTheMatchingWebPages) {
  // The share page takes the store address as the value of its u parameter, so the address itself
  // has to be encoded before it is appended.
  const std::string store = DesktopHost::urlEncode(settings::STORE_PAGE_URL);
  struct Case {
    std::function<void()> call;
    std::string address;
  } cases[] = {
      {[] { NativeLauncher::openTweetDialog("钱庄 #1", "/w/sns.jpg"); },
       "https://twitter.com/intent/tweet?text=%E9%92%B1%E5%BA%84%20%231"},
      {[] { NativeLauncher::openTweetDialogWithItem("a&b", "/w/sns.jpg"); }, "https://twitter.com/intent/tweet?text=a%26b"},
      {[] { NativeLauncher::openFacebookDialog("ignored", "/w/sns.jpg"); },
       "https://www.facebook.com/sharer/sharer.php?u=" + store},
      {[] { NativeLauncher::openLineDialog("x y", "/w/sns.jpg"); },
       "https://social-plugins.line.me/lineit/share?text=x%20y"},
      {[] { NativeLauncher::showReview("com.example.loanoffice"); },
       "https://play.google.com/store/apps/details?id=com.example.loanoffice"},
      {[] { NativeLauncher::openAdUrl("market://details?id=com.example.b"); },
       "https://play.google.com/store/apps/details?id=com.example.b"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so that the size check below proves one call opens exactly one
    // address.
    opened.clear();
    c.call();
    ASSERT_EQ(opened.size(), 1u) << c.address;
    EXPECT_EQ(opened[0], c.address);
  }
}

TEST_F(DesktopHostTest, RefusedAddressesAreLoggedAndNotOpened) {
  // Neither text is a web address: the first has a file scheme, the second has no scheme at all.
  // The refusal is logged with the address as it was given.
  NativeLauncher::openAdUrl("file:///home/user/.ssh/id_rsa");
  NativeLauncher::openAdUrl("$(rm -rf ~)");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(logged("refused to open address: file:///home/user/.ssh/id_rsa"));
}

TEST_F(DesktopHostTest, BuildSettingsStayOutOfTheLog) {
  NativeLauncher::openFacebookDialog("t", "i");
  NativeLauncher::showReview(settings::APP_PACKAGE_ID);
  // Two opened addresses prove that both calls did their work. Without this check the loop below
  // could pass simply because nothing had happened.
  ASSERT_EQ(opened.size(), 2u);
  for (const auto& line : log) {
    EXPECT_EQ(line.find(settings::APP_PACKAGE_ID), std::string::npos) << line;
  }
}

TEST_F(DesktopHostTest, NotificationsAreKeptUntilCancelledAndOtherCallsLogged) {
  NativeLauncher::setLocalNotification("凶恶犯出现中！请迅速击退。", 600, 1);
  NativeLauncher::setLocalNotification("a", 345600, 2);
  // Same id as the line before, so this replaces the earlier entry. After id 1 is cancelled, a
  // single entry is left, with the text "b".
  NativeLauncher::setLocalNotification("b", 30, 2);
  NativeLauncher::cancelLocalNotification(1);
  // Fatal on purpose, because at(2) below throws if the entry is absent.
  ASSERT_EQ(host->notifications().size(), 1u);
  EXPECT_EQ(host->notifications().at(2).text, "b");
  EXPECT_TRUE(logged("notification 1 in 600 s: 凶恶犯出现中！请迅速击退。"));
  EXPECT_TRUE(logged("notification 1 cancelled"));

  NativeLauncher::sendScreen("ShopScene");
  NativeLauncher::showAdMobInter();
  EXPECT_TRUE(logged("screen view: ShopScene"));
  EXPECT_TRUE(logged("adMobShowInter: no ad network"));
  EXPECT_FALSE(NativeLauncher::isInstalled("com.example.loanoffice"));
  EXPECT_TRUE(opened.empty());
}

// The host of the game as it runs: whether a browser opens is the platform's to say.
TEST(DesktopHostPlatform, AHeadlessRunOpensNoBrowserEvenWithADisplayInTheEnvironment) {
  const char* display = std::getenv("DISPLAY");
  // Copied before setenv, which may invalidate the pointer from getenv. The pointer is used later
  // only to tell an unset variable from an empty one.
  const std::string saved = display ? display : "";
  ::setenv("DISPLAY", ":0", 1);
  ::unsetenv("LOAN_OFFICE_HEADLESS");
  std::vector<std::string> log;
  const int sink = engine::Log::addSink([&](const std::string& line) { log.push_back(line); });
  auto* director = engine::Director::getInstance();
  for (auto kind : {engine::PlatformKind::HEADLESS, engine::PlatformKind::NONE}) {
    director->setPlatform(kind, false);
    // Built without an opener, so the call takes the host's own way to a browser. DISPLAY is set
    // at this point, which shows that the platform kind decides.
    DesktopHost().callStaticVoid("openUrl", "(Ljava/lang/String;)V", {std::string("https://example.com/a")});
  }
  director->setPlatform(engine::PlatformKind::NONE, false);
  engine::Log::removeSink(sink);
  if (display) ::setenv("DISPLAY", saved.c_str(), 1); else ::unsetenv("DISPLAY");
  // Two lines for each of the two platform kinds. Comparing the whole log also catches an extra
  // line, such as one from an attempt to start a browser.
  const std::vector<std::string> expected = {
      "open https://example.com/a", "web view: no browser on this platform; the page stays closed",
      "open https://example.com/a", "web view: no browser on this platform; the page stays closed"};
  EXPECT_EQ(log, expected);
}

TEST(DesktopHostSpawn, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(engine::FileUtils::getInstance().getWritablePath()) / "spawn";
  fs::create_directories(dir);
  // A shell would end the command at the semicolon and run the part inside $( ). Handed over as
  // one argument, the whole text is simply a file name.
  const std::string name = "a;touch b $(touch c)";
  const int pid = engine::WebView::spawnProcess({"touch", (dir / name).string()});
  // Must stop here on failure, since waitpid with -1 would wait for any child instead of this one.
  ASSERT_GT(pid, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(fs::exists(dir / name));
  EXPECT_FALSE(fs::exists(dir / "b"));
  EXPECT_FALSE(fs::exists("c"));
  // A program that can't be started is reported to the caller at once as -1, not as the id of a
  // child that fails later.
  EXPECT_EQ(engine::WebView::spawnProcess({"loan-office-no-such-program"}), -1);
}

}  // namespace

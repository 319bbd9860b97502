// The cross-promotion catalogue against a loopback server that serves the catalogue and its
// pictures and records what was asked: parsing and the two control values, installed icons,
// the picture cache (also across restarts), the checks with their shuffles, and file names from
// the network that must never reach the player's own files.
#include "promo/KestoAdManager.h"

#include "bridge/NativeLauncher.h"
#include "bridge/RecordingHost.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "state/DataManager.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include "tests/support/LoopbackServer.h"

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Serves "/info.php" and pictures under "/img/"; remembers every path asked and its headers.
class CatalogueServer {
 public:
  // Both handlers are registered before the listening thread starts, and the constructor returns
  // once the server reports that it is running, so a test may send requests straight away. The
  // handlers run on the server's own threads, which is why the state they share with the tests
  // sits behind mutex_.
  CatalogueServer() {
    server_.Get("/info.php", [this](const httplib::Request& req, httplib::Response& res) {
      // record() takes mutex_ itself and must finish before the lock below is taken. The mutex is
      // not recursive, so calling it under that lock would block the handler for good.
      record(req);
      std::lock_guard<std::mutex> lock(mutex_);
      res.status = infoStatus_;
      res.set_content(info_, "application/json");
    });
    server_.Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      record(req);
      std::lock_guard<std::mutex> lock(mutex_);
      // The key is whatever follows "/img/", inner slashes included, so "x/same.png" and
      // "y/same.png" are two different pictures here although they end in the same file name.
      const auto it = files_.find(req.matches[1]);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "image/png");
    });
    // The system picks a free port, so runs side by side do not collide. The port is known before
    // the thread starts, and url() depends on it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = test_support::listenInBackground(server_);
    while (!server_.is_running()) std::this_thread::yield();
  }
  // Stopping makes the listening call return, and only then can the join finish. Without the join,
  // destroying a thread that is still joinable would end the whole test program.
  ~CatalogueServer() {
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void setInfo(std::string body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    info_ = std::move(body);
    infoStatus_ = status;
  }
  void addFile(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
  }
  // Gives a copy made under the lock, so a test can walk the list while handlers may still be
  // adding to it.
  std::vector<std::string> asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }
  std::vector<std::string> contentTypes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return contentTypes_;
  }

 private:
  void record(const httplib::Request& req) {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back(req.path);
    // A missing header is recorded as an empty string, which keeps this list in step with asked_
    // and makes a request without the header fail the comparison in the header test.
    contentTypes_.push_back(req.get_header_value("Content-Type"));
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::string info_ = "{}";
  int infoStatus_ = 200;
  std::map<std::string, std::string> files_;
  std::vector<std::string> asked_;
  std::vector<std::string> contentTypes_;
};

// Every byte gets the same value, so pictures are told apart by their size alone: a test that
// reads back 4 by 3 knows it got the a.png of SetUp.
std::string png(int w, int h) {
  engine::Image image(w, h);
  for (auto& byte : image.pixels) byte = 200;
  return *image.encodePng();
}

// Runs network completions until nothing is in flight.
void pump() {
  // One round is not enough, because a completion can start new requests: the catalogue's answer
  // runs on the main thread and asks for the pictures. The loop ends after a round that drained
  // nothing and left nothing pending. The limit of 100 rounds turns an endless chain of requests
  // into a test failure instead of a hang.
  auto& http = engine::HttpClient::getInstance();
  for (int i = 0; i < 100; ++i) {
    http.waitAll();
    if (engine::MainThread::drain() == 0 && http.pendingCount() == 0) return;
  }
  FAIL() << "network completions did not settle";
}

class KestoAdManagerTest : public ::testing::Test {
 protected:
  // Each test gets its own writable directory, named after suite and test, and what an earlier run
  // left there is deleted first. Otherwise a picture cached by that run would keep the manager
  // from asking the server and upset the request counts. The fixed seed makes the draws of the
  // engine's generator repeat from run to run.
  void SetUp() override {
    auto& files = engine::FileUtils::getInstance();
    oldWritable = files.getWritablePath();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    writable = oldWritable + "promo-" + info->test_suite_name() + "-" + info->name() + "/";
    fs::remove_all(writable);
    files.setWritablePath(writable);
    DataManager::resetForTests();
    NativeLauncher::setHost(host);
    engine::Random::instance().seed(7);
    server.addFile("a.png", png(4, 3));
    server.addFile("b.png", png(2, 2));
    server.addFile("c.png", png(1, 1));
  }
  // Outstanding answers are run first, while the test's directory and host are still in place. If
  // the old path were restored before that, a late picture could be written outside the test's
  // directory.
  void TearDown() override {
    pump();
    NativeLauncher::setHost(nullptr);
    engine::FileUtils::getInstance().setWritablePath(oldWritable);
    DataManager::resetForTests();
  }

  // Asks the server's catalogue with a fresh manager and waits for every download.
  std::unique_ptr<KestoAdManager> load(const std::string& catalogue) {
    server.setInfo(catalogue);
    // The manager is handed over by pointer so that a test can destroy it and load again, which
    // stands for a restart of the game.
    auto manager = std::make_unique<KestoAdManager>();
    manager->setInfoUrl(server.url("/info.php"));
    manager->requestInfo();
    pump();
    return manager;
  }
  std::string img(const std::string& name) const { return server.url("/img/" + name); }
  // A catalogue of icons, one per (package, picture name).
  std::string icons(const std::vector<std::pair<std::string, std::string>>& entries) const {
    // Scheme and address go into the JSON text unescaped, so entries must not contain quotes or
    // backslashes. An empty list gives a valid catalogue with an empty icon array.
    std::string json = R"({"kestoadicon":[)";
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (i) json += ",";
      json += R"({"iosurlschemes":")" + entries[i].first + R"(","imageurl":")" + img(entries[i].second) + R"("})";
    }
    return json + "]}";
  }
  int askedCount(const std::string& path) const {
    int n = 0;
    for (const auto& p : server.asked()) n += p == path;
    return n;
  }

  CatalogueServer server;
  // Stands in for the native side. Schemes a test puts in its installed list count as apps already
  // on the device.
  std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
  std::string oldWritable;
  std::string writable;
};

TEST_F(KestoAdManagerTest, CataloguesThatChangeNothing) {
  struct Case {
    const char* body;
    int status;
  } cases[] = {
      {"{}", 200},
      {"", 200},
      {"{\"review_version\": 9", 200},
      {"[{\"review_version\": 9}]", 200},
      {"\"text\"", 200},
      {"{\"review_version\": 1e999, \"ad_visible\": 0}", 200},  // a number past double's range
      {"{\"review_version\": 9, \"ad_visible\": 0}", 500},
      {"{\"kestoad\": {}, \"kestoadbanner\": \"x\", \"kestoadicon\": 3}", 200},
      // One member nested a level deeper than the catalogue allows.
      {"{\"review_version\": 9, \"ad_visible\": 0, \"x\": [[[[[[[{}]]]]]]]}", 200},
  };
  // The starting values 5 and 1 differ from the 9 and 0 used in the bodies, so any value that
  // slips through shows. The 1e999 case also expects ad_visible to stay 1: one unreadable number
  // discards the whole catalogue, not just its own member. The checks answer false because all
  // three lists stay empty.
  for (const auto& c : cases) {
    DataManager* data = DataManager::getInstance();
    data->setReviewVersion(5);
    data->setAdVisible(1);
    server.setInfo(c.body, c.status);
    KestoAdManager manager;
    manager.setInfoUrl(server.url("/info.php"));
    manager.requestInfo();
    pump();
    EXPECT_EQ(data->getReviewVersion(), 5) << c.body;
    EXPECT_EQ(data->getAdVisible(), 1) << c.body;
    EXPECT_FALSE(manager.checkKestoAd());
    EXPECT_FALSE(manager.checkKestoAdBanner());
    EXPECT_FALSE(manager.checkKestoAdIcon());
    EXPECT_TRUE(manager.getKestoAd().empty());
  }
  for (const auto& path : server.asked()) EXPECT_EQ(path, "/info.php");

  // A catalogue answer larger than the limit is not read, however well formed.
  const std::string padded = R"({"review_version": 9,)" + std::string(KestoAdManager::kMaxCatalogueBytes, ' ') + R"("ad_visible": 0})";
  // Spaces between members are legal JSON and the padding alone fills the limit, so size is the
  // one reason to refuse this body. The expected 5 and 1 are still those set by the last round of
  // the loop above.
  KestoAdManager manager;
  manager.setInfoUrl(server.url("/info.php"));
  server.setInfo(padded);
  manager.requestInfo();
  pump();
  EXPECT_EQ(DataManager::getInstance()->getReviewVersion(), 5);
  EXPECT_EQ(DataManager::getInstance()->getAdVisible(), 1);
}

// `levels` containers one inside the other under the root's "x", objects or arrays.
std::string nestedCatalogue(int levels, bool objects) {
  std::string text = R"({"review_version": 9, "x": )";
  // The loop starts at 1 because the root object counts as the first level. With levels = 3 and
  // arrays the result is {"review_version": 9, "x": [[0]]}, the root and two arrays.
  for (int i = 1; i < levels; ++i) text += objects ? R"({"a":)" : "[";
  text += "0";
  for (int i = 1; i < levels; ++i) text += objects ? "}" : "]";
  return text + "}";
}

TEST_F(KestoAdManagerTest, NestingDeeperThanTheCatalogueNeedsIsRefusedUnread) {
  const int limit = KestoAdManager::kMaxJsonDepth;
  const struct Case {
    const char* what;
    std::string body;
    bool read;
  } cases[] = {
      {"objects at the limit", nestedCatalogue(limit, true), true},
      {"arrays at the limit", nestedCatalogue(limit, false), true},
      {"objects past the limit", nestedCatalogue(limit + 1, true), false},
      {"arrays past the limit", nestedCatalogue(limit + 1, false), false},
      {"objects 100000 deep", nestedCatalogue(100000, true), false},  // ran the parser off the stack
      {"brackets inside strings", R"({"review_version": 9, "x": "[[[[{{{{[[[[{{{{\"[[[[{{{{"})", true},
  };
  // The return value and the stored version are checked together: a refused body must also leave
  // the 5 alone. In the string case the escaped quote does not end the string, so the brackets
  // after it must not be counted as nesting either.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataManager::getInstance()->setReviewVersion(5);
    KestoAdManager manager;
    EXPECT_EQ(manager.readInfo(c.body), c.read);
    EXPECT_EQ(DataManager::getInstance()->getReviewVersion(), c.read ? 9 : 5);
  }
}

TEST_F(KestoAdManagerTest, EachListKeepsItsFirstEntriesAndAsksOnlyTheirPictures) {
  std::vector<std::pair<std::string, std::string>> many;
  // None of these pictures is on the server, so each request ends in a 404, but it is still
  // recorded, and counting requests is all this test needs. It needs kMaxEntries below 299, or no
  // entry would be cut off.
  for (int i = 0; i < 300; ++i) many.emplace_back("s" + std::to_string(i), "icon" + std::to_string(i) + ".png");
  host->installed = {"s0"};
  auto manager = load(icons(many));
  ASSERT_EQ(manager->getIcons().size(), KestoAdManager::kMaxEntries);
  EXPECT_EQ(manager->getIcons().front().urlScheme, "s1");  // the installed one makes no room
  EXPECT_EQ(manager->getIcons().back().urlScheme, "s" + std::to_string(KestoAdManager::kMaxEntries));
  // One request for the catalogue and one for each icon kept. Entries beyond the limit and the
  // installed one cost no request, and a failed picture is not asked for again within the same
  // load.
  EXPECT_EQ(server.asked().size(), 1 + KestoAdManager::kMaxEntries);
}

TEST_F(KestoAdManagerTest, ControlValuesFollowTheirRules) {
  // Starting from 5 and 1, the review version can only rise: 3 is ignored, 7 is taken. ad_visible
  // takes any number, also a lower one. Fractions are cut towards zero, so 7.9 gives 7 and -2.7
  // gives -2, and numbers outside the range of int stop at its ends. Strings, booleans and null
  // leave the old value.
  struct Case {
    const char* body;
    int reviewVersion, adVisible;
  } cases[] = {
      {R"({"review_version": 3})", 5, 1},
      {R"({"review_version": 7})", 7, 1},
      {R"({"review_version": "9"})", 5, 1},
      {R"({"ad_visible": 0})", 5, 0},
      {R"({"ad_visible": -2.7, "review_version": 7.9})", 7, -2},
      {R"({"review_version": 1e12, "ad_visible": -1e12})", INT_MAX, INT_MIN},
      {R"({"ad_visible": true, "review_version": null})", 5, 1},
  };
  for (const auto& c : cases) {
    DataManager* data = DataManager::getInstance();
    data->setReviewVersion(5);
    data->setAdVisible(1);
    KestoAdManager manager;
    manager.parseInfo(c.body);
    EXPECT_EQ(data->getReviewVersion(), c.reviewVersion) << c.body;
    EXPECT_EQ(data->getAdVisible(), c.adVisible) << c.body;
  }
}

TEST_F(KestoAdManagerTest, RequestsCarryTheOneHeaderLine) {
  load(icons({{"com.example.a", "a.png"}}));
  const std::vector<std::string> asked = {"/info.php", "/img/a.png"};
  // The whole list is compared, so the order counts too: the catalogue first, then the picture it
  // names, and nothing else.
  EXPECT_EQ(server.asked(), asked);
  for (const auto& type : server.contentTypes()) EXPECT_EQ(type, "application/json; charset=utf-8");
}

TEST_F(KestoAdManagerTest, EntriesTakeTheirMembersAndIgnoreWrongTypes) {
  // parseInfo also starts the picture downloads. The host "h" is just a placeholder, and the
  // expectations below look at the parsed entries alone, not at how those downloads end.
  KestoAdManager manager;
  manager.parseInfo(R"({
    "kestoad": [
      {"imageurl1": "http://h/p/ad1.png", "imageurl": "http://h/not-this.png", "iosurl": "L1", "iosurlschemes": "s1"},
      {"iosurl": 5, "iosurlschemes": ["s2"], "imageurl1": null},
      7
    ],
    "kestoadbanner": [{"imageurl": "http://h/p/ban.png", "imageurl1": "http://h/not-this.png", "iosurlschemes": "s3"}],
    "kestoadicon": [{"imageurl": "http://h/p/ico.png", "iosurl": "L4", "iosurlschemes": "s4"}, {}]
  })");
  // Ads take their picture from imageurl1, banners and icons from imageurl. The bare 7 is no
  // object and is dropped, so three items give two ads. An object whose members have the wrong
  // types stays in the list with those members empty, as does the empty object among the icons.
  const auto& ads = manager.getAds();
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0].imageUrls, std::vector<std::string>{"http://h/p/ad1.png"});
  EXPECT_EQ(ads[0].imagePaths, std::vector<std::string>{KestoAdManager::getCacheDirectory() + "ad1.png"});
  EXPECT_EQ(ads[0].linkUrl, "L1");
  EXPECT_EQ(ads[0].urlScheme, "s1");
  EXPECT_TRUE(ads[1].imageUrls.empty());
  EXPECT_TRUE(ads[1].linkUrl.empty());
  EXPECT_TRUE(ads[1].urlScheme.empty());
  ASSERT_EQ(manager.getBanners().size(), 1u);
  EXPECT_EQ(manager.getBanners()[0].imageUrls, std::vector<std::string>{"http://h/p/ban.png"});
  EXPECT_EQ(manager.getBanners()[0].urlScheme, "s3");
  ASSERT_EQ(manager.getIcons().size(), 2u);
  EXPECT_EQ(manager.getIcons()[0].imageUrl, "http://h/p/ico.png");
  EXPECT_EQ(manager.getIcons()[0].imagePath, KestoAdManager::getCacheDirectory() + "ico.png");
  EXPECT_EQ(manager.getIcons()[0].linkUrl, "L4");
  EXPECT_EQ(manager.getIcons()[1].imagePath, "");
}

TEST_F(KestoAdManagerTest, FileNameIsTheTextAfterTheLastSlash) {
  EXPECT_EQ(KestoAdManager::getFileName("http://h/dir/a.png"), "a.png");
  EXPECT_EQ(KestoAdManager::getFileName("a.png"), "a.png");
  // An empty name is a valid result here. The manager then leaves the icon's picture path empty,
  // as the test on file names from the network shows.
  EXPECT_EQ(KestoAdManager::getFileName("http://h/dir/"), "");
}

TEST_F(KestoAdManagerTest, InstalledIconsAreDroppedBeforeAnyPictureIsAsked) {
  host->installed = {"com.example.installed"};
  auto manager = load(icons({{"com.example.a", "a.png"}, {"com.example.installed", "b.png"}, {"com.example.c", "c.png"}}));
  ASSERT_EQ(manager->getIcons().size(), 2u);
  EXPECT_EQ(manager->getIcons()[0].urlScheme, "com.example.a");
  EXPECT_EQ(manager->getIcons()[1].urlScheme, "com.example.c");
  // b.png is on the server, so a count of zero means it was never asked for, not that the download
  // failed.
  EXPECT_EQ(askedCount("/img/b.png"), 0);
  EXPECT_EQ(askedCount("/img/a.png"), 1);
  EXPECT_FALSE(fs::exists(KestoAdManager::getCacheDirectory() + "b.png"));
}

TEST_F(KestoAdManagerTest, RemoveInstalledDropsAdsOfInstalledAppsInOrder) {
  host->installed = {"s2"};
  KestoAdManager manager;
  manager.parseInfo(R"({"kestoad": [{"iosurlschemes": "s1"}, {"iosurlschemes": "s2"}, {"iosurlschemes": "s3"}]})");
  ASSERT_EQ(manager.getAds().size(), 3u);  // ads are kept until asked
  // Unlike icons, which are filtered while the catalogue is read, ads of installed apps go only
  // with this call. The remaining ones keep their order.
  manager.removeInstalled();
  ASSERT_EQ(manager.getAds().size(), 2u);
  EXPECT_EQ(manager.getAds()[0].urlScheme, "s1");
  EXPECT_EQ(manager.getAds()[1].urlScheme, "s3");
}

TEST_F(KestoAdManagerTest, PicturesAreCachedOnceAlsoAcrossRestarts) {
  const std::string catalogue = R"({"kestoadbanner": [{"imageurl": ")" + img("a.png") + R"(", "iosurlschemes": "s"}]})";
  auto first = load(catalogue);
  const std::string path = KestoAdManager::getCacheDirectory() + "a.png";
  ASSERT_TRUE(first->checkKestoAdBanner());
  EXPECT_EQ(first->getKestoAdBanner().imagePaths, std::vector<std::string>{path});
  const auto cached = engine::Image::decode(*engine::FileUtils::getInstance().getContents(path));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->width, 4);
  EXPECT_EQ(cached->height, 3);
  // Destroying the first manager and loading with a second imitates a restart: what lives in
  // memory is gone, the cache directory stays.
  first.reset();

  std::vector<std::string> log;
  // The sink writes into the local log by reference, so it has to be removed before that vector
  // goes out of scope.
  const int sink = engine::Log::addSink([&](const std::string& line) { log.push_back(line); });
  auto second = load(catalogue);
  engine::Log::removeSink(sink);
  // The server keeps its record over both loads, so a count of 1 means the second load asked for
  // no picture. The log line checked next is compared as a whole, so rewording it in the manager
  // breaks this test.
  EXPECT_EQ(askedCount("/img/a.png"), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "fileあり"), log.end());
  EXPECT_TRUE(second->checkKestoAdBanner());
  EXPECT_EQ(second->getKestoAdBanner().imagePaths, std::vector<std::string>{path});
}

TEST_F(KestoAdManagerTest, AddressesWithTheSameFileNameShareOneFile) {
  server.addFile("x/same.png", png(3, 3));
  server.addFile("y/same.png", png(5, 5));
  auto manager = load(R"({"kestoad": [{"imageurl1": ")" + img("x/same.png") + R"("}, {"imageurl1": ")" +
                      img("y/same.png") + R"("}]})");
  const std::string path = KestoAdManager::getCacheDirectory() + "same.png";
  ASSERT_EQ(manager->getAds().size(), 2u);
  EXPECT_EQ(manager->getAds()[0].imagePaths, std::vector<std::string>{path});
  EXPECT_EQ(manager->getAds()[1].imagePaths, std::vector<std::string>{path});
  // Just one of the two addresses is asked for, and the sum leaves open which one. Both ads then
  // show the same picture, so a catalogue needs different file names for different pictures.
  EXPECT_EQ(askedCount("/img/x/same.png") + askedCount("/img/y/same.png"), 1);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(manager->checkKestoAd());
  EXPECT_EQ(manager->getKestoAd().size(), 2u);
}

TEST_F(KestoAdManagerTest, OneAdCanBeReadyYetGivesNoPair) {
  auto manager = load(R"({"kestoad": [{"imageurl1": ")" + img("a.png") + R"("}]})");
  // The check is content with the first ad, while the getter gives two ads or none. A caller
  // therefore has to test the getter's result for emptiness even after a true check.
  EXPECT_TRUE(manager->checkKestoAd());
  EXPECT_TRUE(manager->getKestoAd().empty());
}

TEST_F(KestoAdManagerTest, AnEntryWithoutPicturesIsReady) {
  KestoAdManager manager;
  manager.parseInfo(R"({"kestoad": [{"iosurlschemes": "s"}], "kestoadbanner": [{"iosurlschemes": "s"}]})");
  // With no picture to wait for, an entry counts as ready. That differs from an empty list, for
  // which the checks answer false.
  EXPECT_TRUE(manager.checkKestoAd());
  EXPECT_TRUE(manager.checkKestoAdBanner());
}

TEST_F(KestoAdManagerTest, PicturesThatCannotBeCachedLeaveNoFile) {
  server.addFile("junk.png", "not a picture");
  server.addFile("pic.gif", png(2, 2));  // a picture, but no writer for the name's extension
  // Pictures larger than a screen shows, though small on the wire.
  server.addFile("wide.png", engine::testing::blankPng(4000, 4000));
  // One pixel wide and one pixel too tall, so it is the side limit that refuses it and not the
  // number of pixels.
  server.addFile("tall.png", engine::testing::blankPng(1, KestoAdManager::kMaxPictureSide + 1));
  server.addFile("huge.jpg", engine::testing::jpegDeclaring(20000, 20000));
  // A picture the screen could show, but more bytes than a picture is allowed.
  server.addFile("heavy.png", *engine::testing::noisePicture(1000, 800).encodePng());
  struct Case {
    const char* name;
  } cases[] = {{"missing.png"}, {"junk.png"}, {"pic.gif"}, {"wide.png"}, {"tall.png"}, {"huge.jpg"}, {"heavy.png"}};
  // Exactly one request per name shows that the picture was refused after being asked for, without
  // a second try in the same load. No file may stay behind, since a later launch would take it for
  // a cached picture.
  for (const auto& c : cases) {
    auto manager = load(icons({{"s", c.name}}));
    EXPECT_EQ(askedCount(std::string("/img/") + c.name), 1) << c.name;
    EXPECT_FALSE(fs::exists(KestoAdManager::getCacheDirectory() + c.name)) << c.name;
    EXPECT_FALSE(manager->checkKestoAdIcon()) << c.name;
  }
  // Once the picture is there, a later launch fetches it and the check answers true.
  server.addFile("missing.png", png(2, 2));
  auto later = load(icons({{"s", "missing.png"}}));
  // One request from the loop above, answered with 404, and one from this load. The failure left
  // no mark that would stop the second attempt.
  EXPECT_EQ(askedCount("/img/missing.png"), 2);
  EXPECT_TRUE(later->checkKestoAdIcon());
}

TEST_F(KestoAdManagerTest, ACachedPictureLargerThanAScreenShowsIsReplaced) {
  const std::string path = KestoAdManager::getCacheDirectory() + "a.png";
  // SetUp has emptied the test's directory and no manager has run yet, so the cache directory must
  // be made by hand before a file can be planted in it.
  engine::FileUtils::getInstance().createDirectories(KestoAdManager::getCacheDirectory());
  ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomic(path, engine::testing::blankPng(4000, 4000)));
  auto manager = load(icons({{"s", "a.png"}}));
  // A file of the right name is already there, yet the server is asked, so a cached file is used
  // only if its size is acceptable too. The 4 by 3 found below is the server's picture in place of
  // the 4000 by 4000 one.
  EXPECT_EQ(askedCount("/img/a.png"), 1);
  const auto cached = engine::Image::declaredSize(*engine::FileUtils::getInstance().getContents(path));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->width, 4u);
  EXPECT_EQ(cached->height, 3u);
  EXPECT_TRUE(manager->checkKestoAdIcon());
}

TEST_F(KestoAdManagerTest, FileNamesFromTheNetworkNeverReachThePlayersFiles) {
  DataManager::getInstance()->setReviewVersion(4);
  DataManager::getInstance()->save();
  // The save has to be finished before its file is read, otherwise the copy to compare with could
  // be missing or out of date.
  DataManager::waitForSaves();
  const std::string savePath = DataManager::getSavePath();
  const auto before = engine::FileUtils::getInstance().getContents(savePath);
  ASSERT_TRUE(before);
  server.addFile("data.plist", png(2, 2));
  server.addFile("data.png", png(2, 2));

  // The length is given because the text holds a zero character, at which a plain C string would
  // end. It is 16: ten characters up to the "a", the zero, and the five of "b.png".
  const std::string nul("http://h/a\0b.png", 16);
  KestoAdManager manager;
  manager.parseInfo(R"({"kestoadicon": [{"imageurl": "http://h/img/.."}, {"imageurl": "http://h/img/."},
                        {"imageurl": "http://h/img/"}, {"imageurl": "http://h/img/a\\b.png"},
                        {"imageurl": "http://h/a\u0000b.png"}]})");
  ASSERT_EQ(manager.getIcons().size(), 5u);
  // The entries stay in the list and keep their address, but get no path. An icon with an address
  // and no path is never ready, so the check below is false whichever one comes first.
  for (const auto& icon : manager.getIcons()) EXPECT_EQ(icon.imagePath, "") << icon.imageUrl;
  EXPECT_EQ(manager.getIcons()[4].imageUrl, nul);
  EXPECT_FALSE(manager.checkKestoAdIcon());

  auto fetched = load(icons({{"s1", "data.plist"}, {"s2", "data.png"}}));
  // Names that look like the player's data are harmless because pictures go into the cache
  // directory alone: data.png lands there and not beside it, and data.plist is not written at all,
  // having no picture extension.
  EXPECT_EQ(engine::FileUtils::getInstance().getContents(savePath), before);
  EXPECT_FALSE(fs::exists(writable + "data.png"));
  EXPECT_TRUE(fs::exists(KestoAdManager::getCacheDirectory() + "data.png"));
  EXPECT_FALSE(fs::exists(KestoAdManager::getCacheDirectory() + "data.plist"));
}

TEST_F(KestoAdManagerTest, ChecksShuffleAndTheGetterGivesTheEntryChecked) {
  // b.png is served, missing.png is not: the check answers for whichever entry comes first.
  auto manager = load(R"({"kestoadbanner": [{"imageurl": ")" + img("b.png") + R"(", "iosurlschemes": "ready"},
                                           {"imageurl": ")" + img("missing.png") + R"(", "iosurlschemes": "absent"}]})");
  int ready = 0;
  for (int i = 0; i < 200; ++i) {
    // The check shuffles the list and answers for the entry now in front. The getter must return
    // that same entry without shuffling again, or the game could show a banner whose picture is
    // missing.
    const bool ok = manager->checkKestoAdBanner();
    EXPECT_EQ(manager->getKestoAdBanner().urlScheme, ok ? "ready" : "absent");
    ready += ok;
  }
  // A fair shuffle puts the served banner in front about 100 times out of 200, with a spread of
  // about 7. The bounds lie more than five spreads away, so they catch a biased or missing shuffle
  // and not ordinary chance.
  EXPECT_GT(ready, 60);
  EXPECT_LT(ready, 140);
}

TEST_F(KestoAdManagerTest, ShuffleReachesEveryOrderOfThree) {
  KestoAdManager manager;
  manager.parseInfo(R"({"kestoadicon": [{"iosurlschemes": "a"}, {"iosurlschemes": "b"}, {"iosurlschemes": "c"}]})");
  std::map<std::string, int> orders;
  // The check is called for its shuffle alone, so its answer is ignored. Six orders over 600
  // rounds give about 100 each, and the bound of 50 leaves wide room for chance.
  for (int i = 0; i < 600; ++i) {
    manager.checkKestoAdIcon();
    std::string order;
    for (const auto& icon : manager.getIcons()) order += icon.urlScheme;
    ++orders[order];
  }
  // Orders that never came up are absent from the map, not stored with a count of zero, so the
  // size has to be checked as well as the counts.
  ASSERT_EQ(orders.size(), 6u);
  for (const auto& [order, count] : orders) EXPECT_GT(count, 50) << order;
}

TEST_F(KestoAdManagerTest, AnswersArrivingAfterTheManagerIsGoneAreHarmless) {
  server.setInfo(icons({{"s", "a.png"}}));
  {
    KestoAdManager manager;
    manager.setInfoUrl(server.url("/info.php"));
    // The manager is destroyed with its catalogue request still open, so the answer that pump()
    // delivers must not touch it.
    manager.requestInfo();
  }
  pump();
  {
    KestoAdManager manager;
    // Here it is the picture download that outlives the manager. The file is still expected in the
    // cache afterwards, so writing it may not depend on the manager being alive.
    manager.parseInfo(icons({{"s", "c.png"}}));
  }
  pump();
  EXPECT_TRUE(fs::exists(KestoAdManager::getCacheDirectory() + "c.png"));
}

}  // namespace

// The HTTP client against a loopback server started by the test.
#include "engine/base/MainThread.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include "tests/support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace engine {
namespace {

// Checks the HTTP client end to end: real requests go to a small server on loopback, and the tests
// compare what the call-backs receive with what the server sent. The fixture registers the routes,
// binds a port chosen by the system, then listens on a background thread. A result reaches a test
// in two steps: waitAll lets the transfers finish, and MainThread::drain runs the call-backs on
// the test's own thread. TearDown goes through the same two steps before it stops the server and
// joins its thread.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    big_.resize(3 * 1024 * 1024);
    // The letters step by 15 (7919 % 26), giving a, p, e, t and so on through all 26, so
    // neighbouring bytes differ and misplaced data shows in the comparison even when the size is
    // right.
    for (std::size_t i = 0; i < big_.size(); ++i) big_[i] = static_cast<char>('a' + (i * 7919) % 26);
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(big_, "application/octet-stream");
    });
    server_.Get("/header", [this](const httplib::Request& req, httplib::Response& res) {
      seenHeader_ = req.get_header_value("Content-Type");
      res.set_content("{}", "application/json");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/header"); });
    server_.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("item " + req.matches[1].str(), "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = test_support::listenInBackground(server_);
  }
  void TearDown() override {
    HttpClient::getInstance().waitAll();
    MainThread::drain();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Starts one GET and returns its response once delivered.
  HttpResponse fetch(const std::string& address, const std::vector<std::string>& headers = {}) {
    HttpResponse got;
    bool delivered = false;
    // Capturing the locals by reference works because waitAll and drain both run before this
    // function returns.
    HttpClient::getInstance().get(address, headers, [&](const HttpResponse& r) {
      got = r;
      delivered = true;
    });
    HttpClient::getInstance().waitAll();
    MainThread::drain();
    EXPECT_TRUE(delivered);
    return got;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string big_;
  std::string seenHeader_;
};

// A loopback port with nothing listening on it.
int closedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0, so bind picks a free one and getsockname reads it back; closing the socket
  // leaves that port without a listener.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

TEST_F(HttpClientTest, OutcomesOfARequest) {
  const HttpResponse ok = fetch(url("/big"));
  EXPECT_TRUE(ok.succeeded);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body.size(), big_.size());
  EXPECT_TRUE(ok.body == big_);
  EXPECT_TRUE(ok.error.empty());

  const HttpResponse missing = fetch(url("/nothing-here"));
  EXPECT_FALSE(missing.succeeded);
  // An HTTP error is still an answer: the status is kept and error stays empty. Status 0 with an
  // error text, as below, means that no answer came.
  EXPECT_EQ(missing.status, 404);
  EXPECT_TRUE(missing.error.empty());

  const HttpResponse refused = fetch("http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
  EXPECT_FALSE(refused.succeeded);
  EXPECT_EQ(refused.status, 0);
  EXPECT_FALSE(refused.error.empty());

  // Only web addresses are fetched.
  const HttpResponse local = fetch("file:///etc/hostname");
  EXPECT_FALSE(local.succeeded);
  EXPECT_TRUE(local.body.empty());
}

TEST_F(HttpClientTest, SendsHeaderLinesAndFollowsRedirects) {
  // /moved records nothing, so a value in seenHeader_ proves that the header line was sent again
  // to the redirect's target.
  const HttpResponse r = fetch(url("/moved"), {"Content-Type: application/json; charset=utf-8"});
  EXPECT_TRUE(r.succeeded);
  EXPECT_EQ(r.body, "{}");
  EXPECT_EQ(seenHeader_, "application/json; charset=utf-8");
}

TEST_F(HttpClientTest, CompletionsArriveOnlyWhenTheMainThreadDrains) {
  constexpr int kCount = 8;
  std::vector<std::string> bodies(kCount);
  std::atomic<int> delivered{0};
  const auto mainThread = std::this_thread::get_id();
  for (int i = 0; i < kCount; ++i) {
    // i is captured by value because the call-back runs after the loop has ended; each one writes
    // its own slot, so the order of completion doesn't matter.
    HttpClient::getInstance().get(url("/n/" + std::to_string(i)), {}, [&, i](const HttpResponse& r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      bodies[static_cast<std::size_t>(i)] = r.body;
      ++delivered;
    });
  }
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), kCount);
  HttpClient::getInstance().waitAll();
  EXPECT_EQ(delivered.load(), 0);  // finished, but not delivered until drained
  // A request counts as pending until its call-back has run, so the count is still 8 after waitAll
  // and falls to 0 only with the drain.
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), kCount);
  MainThread::drain();
  EXPECT_EQ(delivered.load(), kCount);
  EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[static_cast<std::size_t>(i)], "item " + std::to_string(i));
}

}  // namespace
}  // namespace engine

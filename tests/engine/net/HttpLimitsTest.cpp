// What a server can do to the HTTP client: send more than a request takes (plainly, as a gzip
// bomb, without a declared length), never finish, or meet a device that cannot start another
// thread. Each ends as a failed request, with nothing kept, and the client keeps working.
#include "engine/base/MainThread.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include "support/Deflate.h"
#include "tests/support/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Runs a real HTTP server on the loopback address in a background thread, each route misbehaving
// in its own way, and sends it requests through the shared HttpClient. The handlers run on the
// server's threads, so the counters they share are atomic; plain_ is filled before the server
// listens and only read afterwards.
class HttpLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plain_.assign(3 * kMiB, 'x');
    server_.Get("/plain", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(plain_, "application/octet-stream");
    });
    server_.Get("/bomb", [](const httplib::Request&, httplib::Response& res) {
      // One MiB of zeros repeated 64 times, built on the first request and kept for later ones.
      static const std::string bomb = test_support::deflateRepeated(std::string(kMiB, '\0'), 64, true);
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb, "application/json");
    });
    // No declared length: only counting what arrives can stop it.
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // The provider is called again for as long as it returns true, so the answer ends only when
      // a write fails because the client has hung up.
      res.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(64 * 1024, 'y');
        return sink.write(chunk.data(), chunk.size());
      });
    });
    // A byte every 50 ms: fast enough for the low-speed limit, never done.
    server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      // With a timeout of 1 second about 20 bytes arrive, far below the 1 MiB limit, so only the
      // time can end this request.
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return sink.write("z", 1);
      });
    });
    server_.Get("/slowly", [this](const httplib::Request&, httplib::Response& res) {
      const int now = ++concurrent_;
      int seen = mostConcurrent_.load();
      // Raises the peak to this handler's count without losing a higher one. A failed exchange
      // reloads seen: with now 3 and seen 2, if another handler stores 4 first, seen becomes 4 and
      // the loop ends.
      while (now > seen && !mostConcurrent_.compare_exchange_weak(seen, now)) {
      }
      // The pause makes requests overlap, so that the peak means something. The count drops before
      // the answer goes out; otherwise a worker could start its next request while its last one
      // still counted, and the peak could pass the number of workers.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      --concurrent_;
      res.set_content("done", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = test_support::listenInBackground(server_);
  }
  void TearDown() override {
    HttpClient::setThreadStarterForTests(nullptr);
    // Requests are finished and their callbacks run while the server still answers; stop then ends
    // the listening thread, without which join would wait forever.
    HttpClient::getInstance().waitAll();
    MainThread::drain();
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // Queues every request before waiting for any, and returns the answers in the order of paths,
  // whichever finishes first. The callbacks write to locals by reference, so waitAll and drain
  // must both come before the return.
  std::vector<HttpResponse> fetchAll(const std::vector<std::string>& paths, const HttpRequestOptions& options) {
    std::vector<HttpResponse> got(paths.size());
    int delivered = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      HttpClient::getInstance().get(url(paths[i]), {}, options, [&got, &delivered, i](const HttpResponse& r) {
        got[i] = r;
        ++delivered;
      });
    }
    HttpClient::getInstance().waitAll();
    MainThread::drain();
    EXPECT_EQ(delivered, static_cast<int>(paths.size()));
    EXPECT_EQ(HttpClient::getInstance().pendingCount(), 0);
    return got;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string plain_;
  std::atomic<int> concurrent_{0};
  std::atomic<int> mostConcurrent_{0};
};

TEST_F(HttpLimitsTest, AnAnswerPastItsLimitsFailsWithNothingKept) {
  const struct Case {
    const char* path;
    std::size_t maxBodyBytes;
    int timeoutSeconds;
    bool succeeded;
    const char* error;  // part of the error text when it fails
  } cases[] = {
      {"/plain", 3 * kMiB, 60, true, ""},  // exactly at the limit
      {"/plain", 3 * kMiB - 1, 60, false, "larger than"},
      {"/bomb", kMiB, 60, false, "larger than"},  // 64 KB on the wire, 64 MB inflated
      {"/bomb", 64 * kMiB, 60, true, ""},
      {"/endless", kMiB, 60, false, "larger than"},
      {"/trickle", kMiB, 1, false, "gave up"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.maxBodyBytes));
    HttpRequestOptions options;
    options.maxBodyBytes = c.maxBodyBytes;
    options.timeoutSeconds = c.timeoutSeconds;
    const HttpResponse r = fetchAll({c.path}, options).front();
    EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
    if (c.succeeded) {
      // The bomb's body is measured inflated, so its 64 MiB just fit the limit of the second bomb
      // case.
      EXPECT_LE(r.body.size(), c.maxBodyBytes);
      EXPECT_FALSE(r.body.empty());
    } else {
      EXPECT_TRUE(r.body.empty());
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
  }
}

TEST_F(HttpLimitsTest, ManyRequestsShareAFewWorkers) {
  // More requests than workers, so some must wait for a worker to come free.
  const std::vector<std::string> paths(3 * HttpClient::kMaxWorkers + 1, "/slowly");
  for (const auto& r : fetchAll(paths, {})) {
    EXPECT_TRUE(r.succeeded) << r.error;
    EXPECT_EQ(r.body, "done");
  }
  EXPECT_LE(mostConcurrent_.load(), HttpClient::kMaxWorkers);
}

TEST_F(HttpLimitsTest, AWorkerThatCannotStartFailsTheRequestOnlyWhenNoneIsLeft) {
  const struct Case {
    int threadsAllowed;  // starts that work before every later one fails
    bool succeeded;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threadsAllowed);
    int started = 0;
    // Stands in for a device short of threads, throwing the error std::thread itself throws. It
    // holds started and c by reference, so it must be replaced before another request is made
    // outside this loop.
    HttpClient::setThreadStarterForTests([&started, &c](std::function<void()> work) {
      if (started >= c.threadsAllowed) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      ++started;
      std::thread(std::move(work)).detach();
    });
    // With one thread allowed, that single worker has to serve all of these; with none, each
    // request must still be answered, as a failure with a reason.
    const std::vector<std::string> paths(2 * HttpClient::kMaxWorkers, "/slowly");
    for (const auto& r : fetchAll(paths, {})) {
      EXPECT_EQ(r.succeeded, c.succeeded) << r.error;
      if (!c.succeeded) {
        EXPECT_FALSE(r.error.empty());
      }
    }
  }
  HttpClient::setThreadStarterForTests(nullptr);
  // Earlier failed starts must not stop the client from starting workers again.
  EXPECT_TRUE(fetchAll({"/slowly"}, {}).front().succeeded);
}

}  // namespace
}  // namespace engine

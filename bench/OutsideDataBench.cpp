// Memory that answers from outside can make the game take, each served by a loopback server in
// this process: a 2 MB gzip answer that inflates to 2 GB, a 300 MB answer, and a catalogue
// picture of 1.5 MB holding 20,000 x 20,000 pixels. peak_extra_MB is the highest resident
// size seen while the request ran, less the size before it; kept says whether anything arrived
// (the body, or the picture in the cache).
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/net/HttpClient.h"
#include "promo/KestoAdManager.h"
#include "support/TestPictures.h"
#include "support/Deflate.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / kMiB;
}

// Runs `work`, sampling the resident size every 2 ms; the peak above the start.
double peakExtraMiB(const std::function<void()>& work) {
  const double before = residentMiB();
  std::atomic<bool> done{false};
  std::atomic<double> peak{before};
  std::thread sampler([&] {
    while (!done) {
      const double now = residentMiB();
      if (now > peak) peak = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  work();
  done = true;
  sampler.join();
  return peak - before;
}

class Server {
 public:
  Server() {
    engine::Log::setStderrEnabled(false);
    bomb_ = test_support::deflateRepeated(std::string(kMiB, '\0'), 2048, true, Z_BEST_COMPRESSION);
    picture_ = engine::testing::blankPng(20000, 20000, UINT32_MAX, Z_BEST_COMPRESSION);
    server_.Get("/bomb", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "gzip");
      res.set_content(bomb_, "application/json");
    });
    server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(300 * kMiB, "application/octet-stream",
                               [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 static const std::string chunk(kMiB, 'x');
                                 (void)offset;
                                 return sink.write(chunk.data(), std::min(length, chunk.size()));
                               });
    });
    server_.Get("/huge.png", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(picture_, "image/png");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::size_t bombBytes() const { return bomb_.size(); }
  std::size_t pictureBytes() const { return picture_.size(); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string bomb_;
  std::string picture_;
};

Server& server() {
  static Server* s = new Server;
  return *s;
}

void settle() {
  auto& http = engine::HttpClient::getInstance();
  do {
    http.waitAll();
  } while (engine::MainThread::drain() > 0 || http.pendingCount() > 0);
}

// One answer through the HTTP client with the default limits.
void answer(benchmark::State& state, const char* path, std::size_t wireBytes) {
  server();
  for (auto _ : state) {
    bool kept = false;
    state.counters["peak_extra_MB"] = peakExtraMiB([&] {
      engine::HttpClient::getInstance().get(server().url(path), {},
                                            [&kept](const engine::HttpResponse& r) { kept = !r.body.empty(); });
      settle();
    });
    state.counters["kept"] = kept;
  }
  state.counters["wire_MB"] = static_cast<double>(wireBytes) / kMiB;
}

void BM_GzipBombAnswer(benchmark::State& state) { answer(state, "/bomb", server().bombBytes()); }
BENCHMARK(BM_GzipBombAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeAnswer(benchmark::State& state) { answer(state, "/large", 300 * kMiB); }
BENCHMARK(BM_LargeAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

// The picture as a catalogue icon: downloaded, checked, and cached or not.
void BM_CataloguePicture20000Square(benchmark::State& state) {
  server();
  auto& files = engine::FileUtils::getInstance();
  const std::string dir = std::filesystem::temp_directory_path().string() + "/loan-office-bench-" +
                          std::to_string(::getpid()) + "/";
  files.setWritablePath(dir);
  for (auto _ : state) {
    std::filesystem::remove_all(dir);
    KestoAdManager manager;
    state.counters["peak_extra_MB"] = peakExtraMiB([&] {
      manager.parseInfo(R"({"kestoadicon": [{"iosurlschemes": "s", "imageurl": ")" + server().url("/huge.png") + R"("}]})");
      settle();
    });
    state.counters["kept"] = files.isFileExist(KestoAdManager::getCacheDirectory() + "huge.png");
  }
  state.counters["wire_MB"] = static_cast<double>(server().pictureBytes()) / kMiB;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CataloguePicture20000Square)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

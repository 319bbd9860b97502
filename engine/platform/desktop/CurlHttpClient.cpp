// HTTP GET over libcurl: a queue served by at most kMaxWorkers threads, each transfer bounded in
// size and time; completions go to the main thread.
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <curl/curl.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

namespace {

struct Job {
  std::string url;
  std::vector<std::string> headers;
  HttpRequestOptions options;
  HttpClient::Callback done;
};

struct ClientState {
  std::mutex mutex;
  std::condition_variable settled;
  std::deque<Job> queue;
  int workers = 0;      // started and not yet ended; with none, the queue is empty
  int running = 0;      // asked for, not yet posted to the main thread
  int undelivered = 0;  // asked for, callback not yet run
  HttpClient::ThreadStarter starter;
};

ClientState& state() {
  static ClientState* s = new ClientState;  // never destroyed: workers may finish during exit
  return *s;
}

void initCurl() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log("http: curl_global_init failed");
  });
}

// The body as it arrives, decompressed, refused once it would pass the request's limit.
struct BodySink {
  std::string* body;
  std::size_t limit;
  bool overLimit = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const std::size_t bytes = size * count;
  if (bytes > sink->limit - sink->body->size()) {
    sink->overLimit = true;
    return 0;  // anything short of `bytes` makes libcurl end the transfer
  }
  sink->body->append(data, bytes);
  return bytes;
}

HttpResponse perform(const Job& job) {
  HttpResponse response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.error = "cannot start a transfer";
    return response;
  }
  curl_slist* list = nullptr;
  for (const auto& h : job.headers) list = curl_slist_append(list, h.c_str());
  char errorText[CURL_ERROR_SIZE] = {0};
  BodySink sink{&response.body, job.options.maxBodyBytes};

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Only the web: a catalogue entry must not make us read local files or talk other protocols.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A dead server fails the request instead of holding a worker forever; so does one that
  // trickles, and one that keeps sending.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  if (job.options.timeoutSeconds > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(job.options.timeoutSeconds));
  // A declared length past the limit is refused before any byte; the sink counts what a
  // compressed or undeclared answer really inflates to.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  curl_slist_free_all(list);
  if (rc != CURLE_OK) {
    if (sink.overLimit || rc == CURLE_FILESIZE_EXCEEDED) {
      response.error = "answer larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
      response.error = std::string("gave up: ") + (errorText[0] ? errorText : curl_easy_strerror(rc));
    } else {
      response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    }
    response.body.clear();
    response.body.shrink_to_fit();
  }
  response.succeeded = rc == CURLE_OK && response.status >= 200 && response.status < 300;
  return response;
}

// Hands the response to the main thread and counts the request as posted.
void finish(HttpResponse response, HttpClient::Callback done) {
  auto shared = std::make_shared<HttpResponse>(std::move(response));
  MainThread::post([shared, done = std::move(done)] {
    {
      std::lock_guard<std::mutex> lock(state().mutex);
      --state().undelivered;
    }
    if (done) done(*shared);
  });
  auto& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  --s.running;
  s.settled.notify_all();
}

// One worker: takes requests until the queue is empty, then ends.
void serveQueue() {
  auto& s = state();
  for (;;) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.queue.empty()) {
        --s.workers;
        s.settled.notify_all();
        return;
      }
      job = std::move(s.queue.front());
      s.queue.pop_front();
    }
    HttpResponse response = perform(job);
    finish(std::move(response), std::move(job.done));
  }
}

void startThread(std::function<void()> work) { std::thread(std::move(work)).detach(); }

}  // namespace

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, const HttpRequestOptions& options,
                     Callback done) {
  initCurl();
  auto& s = state();
  bool startWorker = false;
  ThreadStarter starter;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.running;
    ++s.undelivered;
    s.queue.push_back(Job{url, headers, options, std::move(done)});
    if (s.workers < kMaxWorkers) {
      ++s.workers;
      startWorker = true;
      starter = s.starter;
    }
  }
  if (!startWorker) return;  // a busy worker takes it when it is free
  try {
    if (starter) starter(serveQueue);
    else startThread(serveQueue);
    return;
  } catch (const std::exception& e) {
    log("http: cannot start a worker thread: %s", e.what());
  }
  // Without a worker nothing would ever serve the queue: its requests fail. With others
  // running, the request waits for one of them.
  std::deque<Job> failed;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    --s.workers;
    if (s.workers == 0) failed.swap(s.queue);
    s.settled.notify_all();
  }
  for (auto& job : failed) {
    HttpResponse response;
    response.error = "cannot start a worker thread";
    finish(std::move(response), std::move(job.done));
  }
}

int HttpClient::pendingCount() const {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().undelivered;
}

void HttpClient::waitAll() {
  auto& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.settled.wait(lock, [&s] { return s.running == 0 && s.workers == 0; });
}

void HttpClient::setThreadStarterForTests(ThreadStarter starter) {
  std::lock_guard<std::mutex> lock(state().mutex);
  state().starter = std::move(starter);
}

}  // namespace engine

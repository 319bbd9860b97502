// HTTP GET over libcurl, one worker thread per request; completions go to the main thread.
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <curl/curl.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// Runs each GET as a blocking libcurl transfer on a detached thread of its own and hands the
// result to the main thread. The caller's thread raises two counters before the worker starts. The
// worker lowers one after posting its result, which waitAll waits for, and the posted task lowers
// the other just before the callback, which pendingCount reports. One mutex guards both.
struct ClientState {
  std::mutex mutex;
  std::condition_variable allPosted;
  int running = 0;      // started, not yet posted to the main thread
  int undelivered = 0;  // started, callback not yet run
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

// libcurl calls this once per chunk, and the data has no terminating zero, so the length must be
// passed. Returning any other count than the one received would abort the transfer.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

HttpResponse perform(const std::string& url, const std::vector<std::string>& headers) {
  HttpResponse response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    response.error = "cannot start a transfer";
    return response;
  }
  // libcurl keeps only the pointer to this list, so it must stay alive until the transfer is over.
  curl_slist* list = nullptr;
  for (const auto& h : headers) list = curl_slist_append(list, h.c_str());
  char errorText[CURL_ERROR_SIZE] = {0};

  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  // Only the web: a catalogue entry must not make us read local files or talk other protocols.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are checked against this list, so a web address cannot lead on to another protocol.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  // Keeps libcurl from using signals for its timeouts, since they act on the whole process and not
  // on one worker.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // A dead server fails the request instead of holding a worker forever.
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Less than 1 byte a second for 60 seconds fails the request; a slow transfer that keeps moving
  // has no overall limit.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collectBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
  curl_slist_free_all(list);
  if (rc != CURLE_OK) {
    response.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    // Drops a partly received body. The status can still read 200 here if the connection broke
    // after the headers.
    response.body.clear();
  }
  // A 404 is no transport error: succeeded is false, but the body stays and the error is empty.
  response.succeeded = rc == CURLE_OK && response.status >= 200 && response.status < 300;
  return response;
}

}  // namespace

HttpClient& HttpClient::getInstance() {
  static HttpClient* client = new HttpClient;
  return *client;
}

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, Callback done) {
  initCurl();
  auto& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.running;
    ++s.undelivered;
  }
  std::thread([url, headers, done = std::move(done)]() mutable {
    auto response = std::make_shared<HttpResponse>(perform(url, headers));
    auto& st = state();
    MainThread::post([response, done = std::move(done)] {
      {
        // The lock ends before the callback runs, so the callback may itself call get or
        // pendingCount without deadlock.
        std::lock_guard<std::mutex> lock(state().mutex);
        --state().undelivered;
      }
      if (done) done(*response);
    });
    std::lock_guard<std::mutex> lock(st.mutex);
    --st.running;
    st.allPosted.notify_all();
  }).detach();
}

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, WeakRef<Ref> owner,
                     Callback done) {
  get(url, headers, [owner = std::move(owner), done = std::move(done)](const HttpResponse& response) {
    if (owner && done) done(response);
  });
}

int HttpClient::pendingCount() const {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().undelivered;
}

// Returning means the results are posted, not delivered: the callbacks still need the main thread
// to run its posted work.
void HttpClient::waitAll() {
  auto& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.allPosted.wait(lock, [&s] { return s.running == 0; });
}

}  // namespace engine

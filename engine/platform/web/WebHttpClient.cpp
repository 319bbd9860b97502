// HTTP GET in the browser through emscripten_fetch: the browser runs the request (no worker
// threads here), its answer is posted to the main-thread queue and so delivered inside
// Director::step, as on the desktop. An answer the browser refuses (no network, a cross-origin
// address without permission) arrives with status 0 and is a failed request; the request's limits
// hold as on the desktop (the whole request's time through the fetch's own timeout, the body's
// size once it has come).
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

struct Pending {
  HttpClient::Callback done;
  HttpRequestOptions options;
  std::vector<std::string> headerStore;  // the request's header names and values
  std::vector<const char*> headerList;   // pointers into headerStore, ending in null
};

int& inFlight() {
  static int n = 0;  // started, not yet posted (the browser is single-threaded here)
  return n;
}
int& undelivered() {
  static int n = 0;  // started, callback not yet run
  return n;
}

void finished(emscripten_fetch_t* fetch) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(fetch->userData));
  auto response = std::make_shared<HttpResponse>();
  response->status = fetch->status;
  if (fetch->status != 0 && fetch->data && fetch->numBytes > 0)
    response->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  response->succeeded = fetch->status >= 200 && fetch->status < 300;
  if (fetch->status == 0) response->error = "the browser refused the request or the network is unreachable";
  if (fetch->numBytes > pending->options.maxBodyBytes) {
    response->body.clear();
    response->succeeded = false;
    response->error = "answer larger than " + std::to_string(pending->options.maxBodyBytes) + " bytes";
  }
  emscripten_fetch_close(fetch);
  --inFlight();
  MainThread::post([response, done = std::move(pending->done)] {
    --undelivered();
    if (done) done(*response);
  });
}

}  // namespace

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, const HttpRequestOptions& options,
                     Callback done) {
  auto pending = std::make_unique<Pending>();
  pending->done = std::move(done);
  pending->options = options;
  for (const auto& line : headers) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    pending->headerStore.push_back(line.substr(0, colon));
    pending->headerStore.push_back(value);
  }
  for (const auto& s : pending->headerStore) pending->headerList.push_back(s.c_str());
  pending->headerList.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = pending->headerList.data();
  if (options.timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutSeconds) * 1000;
  attr.onsuccess = finished;
  attr.onerror = finished;
  attr.userData = pending.get();
  ++inFlight();
  ++undelivered();
  if (emscripten_fetch(&attr, url.c_str())) {
    pending.release();  // freed by finished()
    return;
  }
  --inFlight();
  log("http: the browser would not start a request");
  auto cb = std::move(pending->done);
  MainThread::post([cb = std::move(cb)] {
    --undelivered();
    HttpResponse failed;
    failed.error = "the request could not be started";
    if (cb) cb(failed);
  });
}

int HttpClient::pendingCount() const { return undelivered(); }

// The page's one thread cannot wait for the browser's answers: they come between frames. What has
// finished is already posted; what has not will be delivered by a later step.
void HttpClient::waitAll() {}

// No worker threads start in the page: the browser runs every request.
void HttpClient::setThreadStarterForTests(ThreadStarter) {}

}  // namespace engine

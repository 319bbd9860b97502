// Asynchronous HTTP GET over libcurl. Requests run on worker threads; each completion is posted
// to the main thread (MainThread) and so delivered inside Director::step. Any number in flight.
//
// A screen that asks gives itself as the owner: the completion is dropped if the screen was
// replaced or cleaned up before the answer came. Singletons use the form without an owner.
//
//   HttpClient::getInstance().get(url, {}, this, [this](const HttpResponse& r) { showIcon(r.body); });
#pragma once

#include "engine/base/WeakRef.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
  bool succeeded = false;  // transport worked and the status is 2xx
  long status = 0;         // HTTP status, 0 when no answer came
  std::string body;
  std::string error;       // transport error text, empty on success
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  static HttpClient& getInstance();

  // Starts a GET with the given header lines ("Name: value"). `done` runs on the main thread.
  void get(const std::string& url, const std::vector<std::string>& headers, Callback done);
  // The same, with `done` dropped unless `owner` is alive and not cleaned up at delivery.
  void get(const std::string& url, const std::vector<std::string>& headers, WeakRef<Ref> owner, Callback done);
  // Requests started and not yet delivered.
  int pendingCount() const;
  // Blocks until every started request has finished and been posted (tests and shutdown).
  void waitAll();
};

}  // namespace engine

// Asynchronous HTTP GET. Requests wait in a queue served by a few worker threads (never more
// than HttpClient::kMaxWorkers at once); each completion is posted to the main thread
// (MainThread) and so delivered inside Director::step.
//
// Every request carries its limits (HttpRequestOptions): the largest body it takes, counted
// after the transfer's compression is undone, and the longest it may take as a whole. A request
// past either fails cleanly: no body, an error text, nothing kept. Any client of this interface
// (libcurl on the desktop, the browser's fetch on the web) honours both.
//
// A screen that asks gives itself as the owner: the completion is dropped if the screen was
// replaced or cleaned up before the answer came. Singletons use the form without an owner.
//
//   HttpRequestOptions limits;
//   limits.maxBodyBytes = 64 * 1024;
//   HttpClient::getInstance().get(url, {}, limits, this, [this](const HttpResponse& r) { showIcon(r.body); });
#pragma once

#include "engine/base/WeakRef.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
  bool succeeded = false;  // transport worked, the status is 2xx and the limits held
  long status = 0;         // HTTP status, 0 when no answer came
  std::string body;        // the answer; empty when the transport failed or a limit was passed
  std::string error;       // transport or limit error text, empty on success
};

// The limits of one request.
struct HttpRequestOptions {
  // Largest body taken, in bytes after decompression; a longer answer fails the request.
  std::size_t maxBodyBytes = 16 * 1024 * 1024;
  // Longest the whole request may take, connection to last byte, in seconds.
  int timeoutSeconds = 120;
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  // Worker threads serving the queue at most.
  static constexpr int kMaxWorkers = 4;

  static HttpClient& getInstance();

  // Starts a GET with the given header lines ("Name: value"). `done` runs on the main thread,
  // also when the request could not be started (a failed response then says why).
  void get(const std::string& url, const std::vector<std::string>& headers, Callback done);
  void get(const std::string& url, const std::vector<std::string>& headers, const HttpRequestOptions& options,
           Callback done);
  // The same, with `done` dropped unless `owner` is alive and not cleaned up at delivery.
  void get(const std::string& url, const std::vector<std::string>& headers, WeakRef<Ref> owner, Callback done);
  void get(const std::string& url, const std::vector<std::string>& headers, const HttpRequestOptions& options,
           WeakRef<Ref> owner, Callback done);
  // Requests started and not yet delivered.
  int pendingCount() const;
  // Blocks until every started request has finished and been posted and every worker has
  // ended (tests and shutdown).
  void waitAll();

  // How workers are started: the function runs its argument on a new thread, or throws
  // std::system_error as std::thread does when none can be made. Tests replace it to see a
  // failed start; an empty function restores std::thread.
  using ThreadStarter = std::function<void(std::function<void()> work)>;
  static void setThreadStarterForTests(ThreadStarter starter);
};

}  // namespace engine

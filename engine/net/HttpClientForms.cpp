// What every backend of HttpClient shares: the one instance and the shorter forms of get, which
// all come down to the backend's get with options.
#include "engine/net/HttpClient.h"

#include <utility>

namespace engine {

HttpClient& HttpClient::getInstance() {
  static HttpClient* client = new HttpClient;
  return *client;
}

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, Callback done) {
  get(url, headers, HttpRequestOptions{}, std::move(done));
}

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, WeakRef<Ref> owner,
                     Callback done) {
  get(url, headers, HttpRequestOptions{}, std::move(owner), std::move(done));
}

void HttpClient::get(const std::string& url, const std::vector<std::string>& headers, const HttpRequestOptions& options,
                     WeakRef<Ref> owner, Callback done) {
  get(url, headers, options, [owner = std::move(owner), done = std::move(done)](const HttpResponse& response) {
    if (owner && done) done(response);
  });
}

}  // namespace engine

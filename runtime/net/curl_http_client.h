#pragma once

#include <map>
#include <memory>

#include "runtime/core/log.h"
#include "runtime/net/http_client.h"
#include "runtime/net/http_requests.h"

namespace rt {

// Downloads with libcurl's multi interface, driven by poll() alone (no threads), so every callback
// runs on the thread that polls. TLS peer and host checks stay on; redirects are followed only to
// http/https; the size cap holds while receiving, not only at the end.
class CurlHttpClient : public HttpClient {
  public:
    explicit CurlHttpClient(Log& log);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    RequestId getText(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) override;
    RequestId getBytes(Owner& owner, const std::string& url, HttpOptions options, HttpDone done) override;
    void cancel(RequestId id) override;
    void poll() override;
    bool busy() const override { return !requests_.empty(); }

    static constexpr const char* kUserAgent = "Brimwick/1.0";

  private:
    struct Transfer;

    RequestId start(Owner& owner, const std::string& url, const HttpOptions& options, HttpDone done);
    void abort(RequestId id);
    void reapCancelled();
    void collectFinished();
    void fail(RequestId id, const std::string& url, HttpResult result);

    Log& log_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header so users need no curl include
    HttpRequests requests_;
    std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace rt

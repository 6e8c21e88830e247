// The desktop HTTP client: libcurl's multi interface, moved on by poll() from
// the frame loop, so a request never blocks a frame and needs no thread. The
// library is opened with the first request; without it every request fails
// (get() answers false).
#pragma once

#include <memory>

#include "services/http_client.h"

namespace velmora {

class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    bool get(const std::string& url, Done done) override;
    void poll() override;
    // Requests still running.
    int running() const;

    static constexpr long TIMEOUT_SEC = 20;
    static constexpr std::size_t MAX_BODY_BYTES = 1 << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora

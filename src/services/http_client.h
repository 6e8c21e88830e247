// The one kind of web request the game makes: an HTTP GET whose answer is
// handed to a callback later, from the frame loop (never from another thread).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmora {

struct HttpResponse {
    long status = 0;
    std::string body;
};

class HttpClient {
public:
    using Done = std::function<void(std::optional<HttpResponse>)>;
    virtual ~HttpClient() = default;
    // Starts a GET. Returns false when the request cannot even be sent (then
    // `done` is never called). Otherwise `done` runs once from a later poll(),
    // with nullopt when the request failed on the way.
    virtual bool get(const std::string& url, Done done) = 0;
    // Moves running requests on; the frame loop calls it every frame.
    virtual void poll() = 0;
};

}  // namespace velmora

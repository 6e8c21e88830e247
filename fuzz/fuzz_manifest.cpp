// The update manifest on any answer body: no crash or stall, and whatever is
// offered is a plain version number with an https package address.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/app_update.h"

namespace {

// Answers the one request at once with the fuzzer's bytes.
class OneAnswer : public velmora::HttpClient {
public:
    explicit OneAnswer(std::string body) : body_(std::move(body)) {}
    bool get(const std::string&, Done done) override {
        done(velmora::HttpResponse{200, body_});
        return true;
    }
    void poll() override {}

private:
    std::string body_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    OneAnswer http(std::string(reinterpret_cast<const char*>(data), size));
    AppUpdate update(PlatformKind::android, &http, "https://updates.example");
    Connection c = update.update_available.connect([](std::string version, std::string url) {
        if (!AppUpdate::is_plain_version(version) || !AppUpdate::is_https_url(url)) std::abort();
        if (!AppUpdate::_is_newer(version, AppUpdate::APP_VERSION)) std::abort();
    });
    update.check_for_update();
    return 0;
}

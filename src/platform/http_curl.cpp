#include "platform/http_curl.h"

#include <curl/curl.h>

#include <map>

namespace velmora {

namespace {

struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    bool too_big = false;
    HttpClient::Done done;
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > CurlHttpClient::MAX_BODY_BYTES) {
        t->too_big = true;
        return 0;  // ends the transfer with an error
    }
    t->body.append(data, n);
    return n;
}

}  // namespace

struct CurlHttpClient::Impl {
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    int running = 0;
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [easy, t] : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
    }
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
    curl_global_cleanup();
}

bool CurlHttpClient::get(const std::string& url, Done done) {
    if (!impl_->multi) return false;
    CURL* easy = curl_easy_init();
    if (!easy) return false;
    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    t->done = std::move(done);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, TIMEOUT_SEC);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "velmora");
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return false;
    }
    impl_->transfers.emplace(easy, std::move(t));
    poll();
    return true;
}

void CurlHttpClient::poll() {
    if (!impl_->multi || impl_->transfers.empty()) return;
    curl_multi_perform(impl_->multi, &impl_->running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        std::optional<HttpResponse> response;
        if (result == CURLE_OK && !t->too_big) {
            HttpResponse r;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.body = std::move(t->body);
            response = std::move(r);
        }
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        if (t->done) t->done(std::move(response));
    }
}

int CurlHttpClient::running() const { return static_cast<int>(impl_->transfers.size()); }

}  // namespace velmora

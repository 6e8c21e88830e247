/*
 * Runs HTTP GET requests without blocking, through a libcurl loaded at run time. get sets up an
 * easy handle, stores its Transfer in the map and hands the handle to the shared multi handle.
 * Progress happens only inside poll, so the owner has to keep calling it; on_body collects data
 * during those calls. When a transfer ends, poll releases its handle and then passes the response,
 * or an empty value on failure, to the callback.
 */
#include "platform/http_curl.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <map>
#include <type_traits>

namespace velmora {

namespace {

// libcurl is opened on the first request, not at start: it brings some sixty
// shared libraries of its own (TLS, Kerberos, LDAP, SSH and more), and most
// runs of the game never send a request at all.
struct Curl {
    // Each type must match libcurl's own declaration, because dlsym returns bare addresses and the
    // cast checks nothing.
    CURLcode (*global_init)(long) = nullptr;
    void (*global_cleanup)() = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
};

// The library's table, loaded once for the life of the process (null when
// the system has no libcurl: requests then fail as a refused one does).
const Curl* curl() {
    // The initialiser runs once and its result is kept, so a failed load is not tried again. The
    // library stays open because the table points into it.
    static const Curl* loaded = []() -> const Curl* {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Curl c;
        bool all = true;
        auto take = [&](auto& fn, const char* name) {
            // The cast takes its type from the field passed in, and one missing symbol makes the
            // whole table unusable.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            all = all && fn;
        };
        take(c.global_init, "curl_global_init");
        take(c.global_cleanup, "curl_global_cleanup");
        take(c.multi_init, "curl_multi_init");
        take(c.multi_cleanup, "curl_multi_cleanup");
        take(c.multi_add_handle, "curl_multi_add_handle");
        take(c.multi_remove_handle, "curl_multi_remove_handle");
        take(c.multi_perform, "curl_multi_perform");
        take(c.multi_info_read, "curl_multi_info_read");
        take(c.easy_init, "curl_easy_init");
        take(c.easy_cleanup, "curl_easy_cleanup");
        take(c.easy_setopt, "curl_easy_setopt");
        take(c.easy_getinfo, "curl_easy_getinfo");
        if (!all || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &c;
    }();
    return loaded;
}

// State of one request. libcurl holds a raw pointer to it, so it must stay at the same address
// until the easy handle is cleaned up.
struct Transfer {
    CURL* easy = nullptr;
    std::string body;
    bool too_big = false;
    HttpClient::Done done;
};

// libcurl's write callback, called once per piece of the body. Returning n accepts the piece. With
// 100 bytes left below the limit, a piece of 100 is kept and one of 101 stops the transfer.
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

// api and multi stay null until the first get. The map owns the transfers, keyed by the handle
// that libcurl reports on completion.
struct CurlHttpClient::Impl {
    const Curl* api = nullptr;
    CURLM* multi = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    int running = 0;
};

CurlHttpClient::CurlHttpClient() : impl_(std::make_unique<Impl>()) {}

// Unfinished requests are dropped without calling their callbacks. Each easy handle leaves the
// multi handle before its cleanup, and the multi handle goes last.
CurlHttpClient::~CurlHttpClient() {
    const Curl* c = impl_->api;
    if (!c) return;
    for (auto& [easy, t] : impl_->transfers) {
        c->multi_remove_handle(impl_->multi, easy);
        c->easy_cleanup(easy);
    }
    if (impl_->multi) c->multi_cleanup(impl_->multi);
}

// On false the callback is never called. On true it may already have run, since get polls once
// before returning.
bool CurlHttpClient::get(const std::string& url, Done done) {
    if (!impl_->api) {
        impl_->api = curl();
        if (!impl_->api) return false;
        impl_->multi = impl_->api->multi_init();
    }
    const Curl& c = *impl_->api;
    if (!impl_->multi) return false;
    CURL* easy = c.easy_init();
    if (!easy) return false;
    auto t = std::make_unique<Transfer>();
    t->easy = easy;
    t->done = std::move(done);
    c.easy_setopt(easy, CURLOPT_URL, url.c_str());
    c.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
    c.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    c.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A fourth redirect ends the transfer as a failure.
    c.easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
    c.easy_setopt(easy, CURLOPT_TIMEOUT, TIMEOUT_SEC);
    c.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    // Moving the unique_ptr into the map later does not move the Transfer, so this pointer stays
    // good.
    c.easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    c.easy_setopt(easy, CURLOPT_USERAGENT, "velmora");
    if (c.multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        c.easy_cleanup(easy);
        return false;
    }
    impl_->transfers.emplace(easy, std::move(t));
    poll();
    return true;
}

void CurlHttpClient::poll() {
    if (!impl_->api || !impl_->multi || impl_->transfers.empty()) return;
    const Curl& c = *impl_->api;
    c.multi_perform(impl_->multi, &impl_->running);
    int left = 0;
    while (CURLMsg* msg = c.multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Both values are copied now because the message is no longer valid once the handle is
        // removed.
        CURL* easy = msg->easy_handle;
        const CURLcode result = msg->data.result;
        auto it = impl_->transfers.find(easy);
        if (it == impl_->transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        impl_->transfers.erase(it);
        std::optional<HttpResponse> response;
        // An HTTP error such as 404 still counts as a response here; the callback has to look at
        // the status.
        if (result == CURLE_OK && !t->too_big) {
            HttpResponse r;
            c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.body = std::move(t->body);
            response = std::move(r);
        }
        c.multi_remove_handle(impl_->multi, easy);
        c.easy_cleanup(easy);
        // Called last, with the entry erased and the handle freed, so the callback can start
        // another request through get.
        if (t->done) t->done(std::move(response));
    }
}

// Counts map entries, so a finished transfer is included until poll has collected it.
int CurlHttpClient::running() const { return static_cast<int>(impl_->transfers.size()); }

}  // namespace velmora

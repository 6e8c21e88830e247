// The desktop HTTP client and the update check against a small HTTP server on
// 127.0.0.1, run by the test itself.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/http_curl.h"
#include "services/app_update.h"

namespace velmora {
namespace {

// Serves one canned answer to every request, on a free loopback port, until
// destroyed. Bounded: it stops by itself after `max_requests`.
class LoopbackServer {
public:
    // Everything the serving thread reads is in place before the thread starts, and the port is
    // known by the time the constructor returns.
    LoopbackServer(int status, std::string body, int max_requests = 8)
        : status_(status), body_(std::move(body)), max_requests_(max_requests) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system to pick a free port, so servers of tests that run side by side do
        // not collide.
        addr.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        // Writes the chosen port back into addr, in network byte order, hence the ntohs() below.
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Once the socket listens, the system queues connections, so a client may connect before
        // the thread has reached accept().
        listen(fd_, 4);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        // On Linux this makes an accept() that is already waiting fail, which lets serve() return
        // and join() finish; close() alone need not wake it.
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }
    std::string last_path() const { return last_path_; }

private:
    void serve() {
        while (!stop_ && requests_ < max_requests_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[2048];
            // The request may arrive in pieces, so it is collected up to the blank line that ends
            // the headers. No body is read, since the tests send plain GET requests.
            while (req.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            const auto sp1 = req.find(' ');
            const auto sp2 = req.find(' ', sp1 + 1);
            // For "GET /play/version.json HTTP/1.1" the spaces are at 3 and 22, so 18 characters
            // are taken from position 4. A request cut short before its second space leaves the
            // last path as it was.
            if (sp1 != std::string::npos && sp2 != std::string::npos) last_path_ = req.substr(sp1 + 1, sp2 - sp1 - 1);
            // Raised before the answer goes out, so a test that has received its response finds
            // the request already counted.
            ++requests_;
            const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Type: application/json\r\n"
                                       "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            // If the client has already hung up, MSG_NOSIGNAL turns the failure into an error code
            // instead of a SIGPIPE that would end the test program.
            send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(c);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    int status_;
    std::string body_;
    int max_requests_;
    // Atomic because the serving thread and the test's thread both use it, as with stop_ below.
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::string last_path_;
    std::thread thread_;
};

// Polls like the frame loop does, for at most five seconds.
template <class Pred>
bool poll_until(CurlHttpClient& http, Pred done) {
    // The steady clock is unaffected by changes to the system's time.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more after the loop, so a condition met by the last poll counts even if the time
    // has just run out.
    return done();
}

TEST(CurlHttpClient, GetsStatusAndBody) {
    LoopbackServer server(200, R"({"ok": true})");
    CurlHttpClient http;
    std::optional<HttpResponse> got;
    bool called = false;
    // The callback writes to locals of this test, so the test waits for it before reading them.
    ASSERT_TRUE(http.get(server.host() + "/play/version.json", [&](std::optional<HttpResponse> r) {
        called = true;
        got = std::move(r);
    }));
    ASSERT_TRUE(poll_until(http, [&] { return called; }));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, R"({"ok": true})");
    EXPECT_EQ(server.last_path(), "/play/version.json");
    EXPECT_EQ(http.running(), 0);
}

TEST(CurlHttpClient, RefusedConnectionAndForeignSchemesFail) {
    CurlHttpClient http;
    int port = 0;
    {
        // Opened and closed again just to learn a port on which nobody listens any more.
        LoopbackServer closed(200, "");
        // The last colon is the one before the port; the first belongs to "http:".
        port = std::stoi(closed.host().substr(closed.host().rfind(':') + 1));
    }
    bool called = false;
    // Starts out holding a response, so finding it empty afterwards proves that the callback
    // delivered the failure.
    std::optional<HttpResponse> got = HttpResponse{};
    ASSERT_TRUE(http.get("http://127.0.0.1:" + std::to_string(port) + "/x", [&](std::optional<HttpResponse> r) {
        called = true;
        got = std::move(r);
    }));
    ASSERT_TRUE(poll_until(http, [&] { return called; }));
    EXPECT_FALSE(got.has_value());

    called = false;
    got = HttpResponse{};
    // The return value is left unchecked: what matters is that the callback still arrives, without
    // a response.
    http.get("file:///etc/hostname", [&](std::optional<HttpResponse> r) {
        called = true;
        got = std::move(r);
    });
    ASSERT_TRUE(poll_until(http, [&] { return called; }));
    EXPECT_FALSE(got.has_value());
}

TEST(UpdateCheckOverHttp, AndroidSeesANewerVersionOnce) {
    LoopbackServer server(200, R"({"latest_version": "1.3", "apk_url": "https://updates.example/v1.3.apk"})");
    CurlHttpClient http;
    AppUpdate update(PlatformKind::android, &http, server.host());
    std::string offered;
    Connection c = update.update_available.connect([&](std::string v, std::string) { offered = v; });
    update.check_for_update();
    // Asked again while the first request is under way; the single request counted below shows
    // that this call sent none.
    update.check_for_update();
    ASSERT_TRUE(poll_until(http, [&] { return !offered.empty(); }));
    EXPECT_EQ(offered, "1.3");
    EXPECT_EQ(server.requests(), 1);
}

TEST(UpdateCheckOverHttp, SameVersionOrServerErrorShowsNothing) {
    // The first body names a version that is not newer. The second names a far newer one under
    // status 500, so there the status alone must hold the offer back.
    for (auto [status, body] : {std::pair{200, std::string(R"({"latest_version": "1.2", "apk_url": "https://u.example/a.apk"})")},
                                std::pair{500, std::string(R"({"latest_version": "9.0", "apk_url": "https://u.example/a.apk"})")}}) {
        LoopbackServer server(status, body);
        CurlHttpClient http;
        AppUpdate update(PlatformKind::android, &http, server.host());
        int offers = 0;
        Connection c = update.update_available.connect([&](std::string, std::string) { ++offers; });
        update.check_for_update();
        // No offer is coming that could be waited for, so the wait is for the transfer to end. The
        // request count below then proves that the silence is not for want of asking.
        ASSERT_TRUE(poll_until(http, [&] { return http.running() == 0; }));
        EXPECT_EQ(offers, 0) << status;
        EXPECT_EQ(server.requests(), 1);
    }
}

TEST(UpdateCheckOverHttp, DesktopSendsNoRequest) {
    LoopbackServer server(200, R"({"latest_version": "1.3", "apk_url": "https://u.example/a.apk"})");
    CurlHttpClient http;
    AppUpdate update(PlatformKind::desktop, &http, server.host());
    update.check_for_update();
    // Checked without polling: a request that had been started would already count as running.
    EXPECT_EQ(http.running(), 0);
    EXPECT_EQ(server.requests(), 0);
}

}  // namespace
}  // namespace velmora

/*
 * Drives the app's update check through a fake HTTP client that holds each request until the test
 * releases an answer. The check asks for a version manifest, the test hands back a status and body
 * or nothing at all, and a handler on `update_available` counts the offers that come out. The
 * request tests pin down when a request goes out, and the manifest tables which answers lead to an
 * offer. The rules for comparing versions, for plain version numbers and for https addresses are
 * also tested directly, without a request.
 */
#include <gtest/gtest.h>

#include <deque>

#include "services/app_update.h"

namespace velmora {
namespace {

// Answers requests when the test says so, like a network that takes a while.
class FakeHttp : public HttpClient {
public:
    // While this is false, `get` returns before it records anything, so a refused request leaves
    // no trace in `requested` and its callback is dropped.
    bool accept = true;
    std::vector<std::string> requested;
    std::deque<Done> waiting;

    bool get(const std::string& url, Done done) override {
        if (!accept) return false;
        requested.push_back(url);
        waiting.push_back(std::move(done));
        return true;
    }
    void poll() override {}
    void answer(std::optional<HttpResponse> r) {
        // A failed assertion only leaves `answer`, not the calling test, but it keeps `front` from
        // being called on an empty queue, which is undefined.
        ASSERT_FALSE(waiting.empty());
        // The callback is taken out of the queue before it runs, so one that calls `get` again
        // finds the queue consistent.
        auto done = std::move(waiting.front());
        waiting.pop_front();
        done(std::move(r));
    }
};

TEST(AppUpdateVersions, ComparesPartsAsNumbers) {
    struct Case { const char* a; const char* b; bool newer; };
    // As text "1.10" would sort before "1.9"; as numbers 10 beats 9. Missing parts count as zero,
    // so "1.2.0" is not newer than "1.2", while "1.0.1" is newer than "1.0".
    const Case cases[] = {
        {"1.1", "1.0", true},     {"1.0", "1.1", false},   {"1.0", "1.0", false},
        {"1.10", "1.9", true},    {"2.0", "1.99", true},   {"1.0.1", "1.0", true},
        {"1.0", "1.0.1", false},  {"1.2", "1.2", false},   {"1.2.0", "1.2", false},
        {"01.3", "1.2", true},    {"1.3", "1.3.0.0", false},
        // Parts that are not plain numbers: equal texts never count as newer.
        {"1.3beta", "1.3beta", false}, {"abc", "abc", false}, {"", "", false},
        {"1.x", "1.0", false},    {"1.3rc1", "1.2", true},
        // Parts longer than any machine integer still compare exactly.
        {"1.99999999999999999999999", "1.99999999999999999999998", true},
        {"1.99999999999999999999998", "1.99999999999999999999999", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppUpdate::_is_newer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
    }
    EXPECT_FALSE(AppUpdate::_is_newer(AppUpdate::APP_VERSION, AppUpdate::APP_VERSION));
}

TEST(AppUpdateCheck, OnlyAndroidAsksAndOnlyOncePerRun) {
    for (PlatformKind kind : {PlatformKind::desktop, PlatformKind::web}) {
        FakeHttp http;
        AppUpdate update(kind, &http, "https://updates.example");
        update.check_for_update();
        EXPECT_TRUE(http.requested.empty()) << platform_name(kind);
    }
    FakeHttp http;
    // The trailing slash here must not be doubled: the expected address has a single one before
    // `play`.
    AppUpdate update(PlatformKind::android, &http, "https://updates.example/");
    update.check_for_update();
    update.check_for_update();  // the main menu built a second time
    // The first request is still unanswered at the second check, so asking once does not depend on
    // an answer having arrived. The size is asserted because the next line indexes the vector.
    ASSERT_EQ(http.requested.size(), 1u);
    EXPECT_EQ(http.requested[0], "https://updates.example/play/version.json");
}

TEST(AppUpdateCheck, RequestThatCannotBeSentIsNotRetried) {
    FakeHttp http;
    http.accept = false;
    AppUpdate update(PlatformKind::android, &http, "https://updates.example");
    update.check_for_update();
    // From here the client would accept and record a request, so an empty `requested` shows that
    // the second check never reached it.
    http.accept = true;
    update.check_for_update();
    EXPECT_TRUE(http.requested.empty());
    EXPECT_TRUE(update._checked_this_session);
}

TEST(AppUpdateCheck, OffersOnlyANewerVersionFromAWellFormedAnswer) {
    struct Case { const char* name; std::optional<HttpResponse> response; bool offered; const char* version; };
    const std::string pkg = R"("apk_url": "https://updates.example/velmora-1.3.apk")";
    // These rows depend on `APP_VERSION`: "1.3" has to be newer than it and "1.2" must not be, so
    // raising it can turn their results. The javascript row needs the `j` delimiter because its
    // text contains a parenthesis followed by a quote, which would end a plain raw string early.
    const Case cases[] = {
        {"newer", HttpResponse{200, R"({"latest_version": "1.3", )" + pkg + "}"}, true, "1.3"},
        {"same", HttpResponse{200, R"({"latest_version": "1.2", )" + pkg + "}"}, false, ""},
        {"older", HttpResponse{200, R"({"latest_version": "1.1.9", )" + pkg + "}"}, false, ""},
        {"number", HttpResponse{200, R"({"latest_version": 1.3, )" + pkg + "}"}, true, "1.3"},
        {"extra members", HttpResponse{200, R"({"x": [1], "latest_version": "2", )" + pkg + "}"}, true, "2"},
        {"status 404", HttpResponse{404, R"({"latest_version": "1.3", )" + pkg + "}"}, false, ""},
        {"no apk_url", HttpResponse{200, R"({"latest_version": "1.3"})"}, false, ""},
        {"no version", HttpResponse{200, "{" + pkg + "}"}, false, ""},
        {"not an object", HttpResponse{200, R"(["1.3"])"}, false, ""},
        {"not json", HttpResponse{200, "<html>oops</html>"}, false, ""},
        {"cut off", HttpResponse{200, R"({"latest_version": "1.3", "apk_)"}, false, ""},
        {"invalid utf-8", HttpResponse{200, "{\"latest_version\": \"1.3\xff\", " + pkg + "}"}, false, ""},
        {"version of wrong type", HttpResponse{200, R"({"latest_version": null, )" + pkg + "}"}, false, ""},
        {"failed on the way", std::nullopt, false, ""},
        // The package address goes to the browser: anything but https is ignored.
        {"plain http package", HttpResponse{200, R"({"latest_version": "1.3", "apk_url": "http://x.example/a.apk"})"}, false, ""},
        {"javascript package", HttpResponse{200, R"j({"latest_version": "1.3", "apk_url": "javascript:alert(1)"})j"}, false, ""},
        {"file package", HttpResponse{200, R"({"latest_version": "1.3", "apk_url": "file:///etc/passwd"})"}, false, ""},
    };
    // Each row gets its own `AppUpdate`, since one that has already checked would send nothing for
    // the next row.
    for (const auto& c : cases) {
        FakeHttp http;
        AppUpdate update(PlatformKind::android, &http, "https://updates.example");
        int offers = 0;
        std::string version, url;
        // The handler writes to these locals by reference, so they are declared before `conn` and
        // outlive it.
        Connection conn = update.update_available.connect([&](std::string v, std::string u) {
            ++offers;
            version = v;
            url = u;
        });
        update.check_for_update();
        http.answer(c.response);
        EXPECT_EQ(offers, c.offered ? 1 : 0) << c.name;
        if (c.offered) {
            EXPECT_EQ(version, c.version) << c.name;
            EXPECT_EQ(url, "https://updates.example/velmora-1.3.apk") << c.name;
        }
    }
}

// A hostile server: only a plain version number reaches the popup, and an
// answer too long or too deep to be a manifest is dropped before parsing.
TEST(AppUpdateCheck, HostileManifestsOfferNothing) {
    const std::string pkg = R"("apk_url": "https://updates.example/velmora.apk")";
    // The version is pasted in as raw JSON, so callers bring their own quotes; that is how the
    // unquoted -9 and 1e40 get in.
    const auto manifest = [&](const std::string& version) { return "{\"latest_version\": " + version + ", " + pkg + "}"; };
    std::string deep = "{\"latest_version\": \"9.0\", " + pkg + ", \"x\": ";
    // With the 1,048,576 brackets added in the table, over 1.5 million are opened and none closed.
    for (int i = 0; i < 500000; ++i) deep += '[';
    // The padded row is a valid manifest with a newer version, and trailing spaces are legal JSON,
    // so only its length can rule it out.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a version of ten thousand digits", manifest("\"1" + std::string(9999, '0') + "\"")},
        {"free text", manifest(R"("9.9 URGENT: your game is out of date, install from http://evil.example")")},
        {"a version with a newline", manifest(R"("9.9\nPlease")")},
        {"too many parts", manifest(R"("9.9.9.9.9")")},
        {"an empty part", manifest(R"("9..9")")},
        {"a trailing dot", manifest(R"("9.")")},
        {"a negative number", manifest("-9")},
        {"a number written with an exponent", manifest("1e40")},
        {"a megabyte of nesting", deep + std::string(1 << 20, '[')},
        {"a good manifest padded past the size cap",
         manifest(R"("9.0")") + std::string(AppUpdate::MAX_MANIFEST_BYTES, ' ')},
    };
    for (const auto& c : cases) {
        FakeHttp http;
        AppUpdate update(PlatformKind::android, &http, "https://updates.example");
        int offers = 0;
        Connection conn = update.update_available.connect([&](std::string, std::string) { ++offers; });
        update.check_for_update();
        http.answer(HttpResponse{200, c.body});
        EXPECT_EQ(offers, 0) << c.name;
    }
}

TEST(AppUpdateVersions, PlainVersionNumbersOnly) {
    // One to four parts pass, leading zeros included. The longest entry has 32 characters with its
    // dots; the refused one below has 34, and 33 is not tested.
    for (const char* ok : {"2", "1.3", "10.0.1", "1.2.3.4", "01.3", "1234567890123456789012345678.1.2"}) {
        EXPECT_TRUE(AppUpdate::is_plain_version(ok)) << ok;
    }
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.2.3.4.5", "1.3beta", "v1.3", " 1.3", "1.3 ", "1,3", "-1",
                            "123456789012345678901234567890.1.2"}) {
        EXPECT_FALSE(AppUpdate::is_plain_version(bad)) << bad;
    }
}

TEST(AppUpdateCheck, HttpsAddressesOnly) {
    struct Case { const char* url; bool ok; };
    // The scheme matches in either case, but a host must follow it. U+202E makes "kpa.exe" display
    // as "exe.apk". The ellipsis U+2026 shares its first two UTF-8 bytes with U+202E, so a test of
    // those bytes alone would wrongly refuse it.
    const Case cases[] = {
        {"https://a.example/x.apk", true}, {"HTTPS://A.EXAMPLE/x.apk", true},
        {"http://a.example/x.apk", false}, {"https://", false}, {"https:///x", false},
        {"https://a.example/x y.apk", false}, {"https://a.example/\n", false},
        {"ftp://a.example", false}, {"", false}, {" https://a.example", false},
        // A backslash may lead a browser to another host than the one shown.
        {"https://a.example\\@evil.example/x.apk", false}, {"https:\\\\evil.example/x.apk", false},
        // Direction controls make the address read otherwise than it goes.
        {"https://a.example/\u202ekpa.exe", false}, {"https://a.example/\u2067x.apk", false},
        {"https://a.example/\u200fx.apk", false}, {"https://a.example/\u061cx.apk", false},
        // Other characters beyond ASCII are no direction control.
        {"https://a.example/\u00e9t\u00e9.apk", true}, {"https://a.example/\u2026.apk", true},
    };
    for (const auto& c : cases) EXPECT_EQ(AppUpdate::is_https_url(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace velmora

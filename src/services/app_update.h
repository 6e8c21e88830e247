// AppUpdate: once per run, on Android, asks the maker's server whether a newer
// version of the game exists and, if so, offers it through `update_available`
// (the screen layer shows the popup).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/platform.h"
#include "core/signal.h"
#include "services/http_client.h"

namespace velmora {

class AppUpdate {
public:
    static constexpr const char* APP_VERSION = "1.2";
    static constexpr const char* VERSION_PATH = "/play/version.json";
    // A manifest is two short members; a longer or deeper answer is not one
    // and is dropped unparsed, so no answer can stall a frame.
    static constexpr std::size_t MAX_MANIFEST_BYTES = 16 * 1024;
    static constexpr int MAX_MANIFEST_NESTING = 8;
    // What the popup may show as a version: at most this many characters,
    // in at most this many dot-separated parts.
    static constexpr std::size_t MAX_VERSION_CHARS = 32;
    static constexpr int MAX_VERSION_PARTS = 4;

    // `version_host` is the manifest's host (a setting), such as
    // "https://example.org"; VERSION_URL is that host plus VERSION_PATH.
    AppUpdate(PlatformKind platform, HttpClient* http, std::string version_host);

    // Raised with the latest version and the package address when the server
    // announces a newer version than this build.
    Signal<std::string, std::string> update_available;

    // Starts the check and returns at once. Does nothing off Android, without
    // an HTTP client, or when a check was already started in this run.
    void check_for_update();

    // Whether version text a is newer than b: dot-separated whole numbers
    // compared position by position, a missing part counting as 0.
    static bool _is_newer(std::string_view a, std::string_view b);

    // Whether `text` is a plain version number such as "1.3" or "2.0.11":
    // whole numbers joined by single dots, within the limits above.
    static bool is_plain_version(std::string_view text);

    // Whether an address may be handed to the system to open: only https
    // (the scheme in any case).
    static bool is_https_url(std::string_view url);

    const std::string& version_url() const { return version_url_; }
    bool _checked_this_session = false;

private:
    void on_answer(const HttpResponse& response);

    PlatformKind platform_;
    HttpClient* http_;
    std::string version_url_;
};

}  // namespace velmora

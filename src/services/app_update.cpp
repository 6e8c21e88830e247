#include "services/app_update.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/save_file.h"

namespace velmora {

namespace {

// A version part read as a whole number kept in decimal digits, so parts of
// any length compare exactly. Only the leading digits count ("3rc1" reads 3,
// "beta" reads 0): equal texts always read equal and so never count as newer.
std::string part_digits(std::string_view part) {
    std::size_t end = 0;
    while (end < part.size() && std::isdigit(static_cast<unsigned char>(part[end]))) ++end;
    std::string_view digits = part.substr(0, end);
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

std::vector<std::string> split_parts(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        parts.push_back(part_digits(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

int compare_digits(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

AppUpdate::AppUpdate(PlatformKind platform, HttpClient* http, std::string version_host)
    : platform_(platform), http_(http) {
    while (!version_host.empty() && version_host.back() == '/') version_host.pop_back();
    version_url_ = version_host + VERSION_PATH;
}

bool AppUpdate::_is_newer(std::string_view a, std::string_view b) {
    const auto pa = split_parts(a);
    const auto pb = split_parts(b);
    const std::size_t n = std::max(pa.size(), pb.size());
    static const std::string zero = "0";
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& x = i < pa.size() ? pa[i] : zero;
        const std::string& y = i < pb.size() ? pb[i] : zero;
        const int c = compare_digits(x, y);
        if (c != 0) return c > 0;
    }
    return false;
}

bool AppUpdate::is_plain_version(std::string_view text) {
    if (text.empty() || text.size() > MAX_VERSION_CHARS) return false;
    int parts = 1;
    bool digit_before = false;
    for (const char c : text) {
        if (c == '.') {
            if (!digit_before || ++parts > MAX_VERSION_PARTS) return false;
            digit_before = false;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digit_before = true;
        } else {
            return false;
        }
    }
    return digit_before;
}

namespace {

// Whether UTF-8 text holds a bidirectional control: the Arabic letter mark
// U+061C, the marks U+200E and U+200F, the embeddings and overrides U+202A
// to U+202E and the isolates U+2066 to U+2069.
bool has_direction_control(std::string_view s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b0 == 0xD8 && b1 == 0x9C) return true;
        if (b0 != 0xE2 || i + 2 >= s.size()) continue;
        const auto b2 = static_cast<unsigned char>(s[i + 2]);
        if (b1 == 0x80 && (b2 == 0x8E || b2 == 0x8F || (b2 >= 0xAA && b2 <= 0xAE))) return true;
        if (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9) return true;
    }
    return false;
}

}  // namespace

bool AppUpdate::is_https_url(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    // A host must follow, and no control characters or spaces anywhere.
    const char after = url[scheme.size()];
    if (after == '/' || after == '?' || after == '#') return false;
    // A backslash reads as a slash to some browsers (another host than the
    // one shown); a direction control makes the address read otherwise than
    // it goes.
    if (url.find('\\') != std::string_view::npos || has_direction_control(url)) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

void AppUpdate::check_for_update() {
    if (platform_ != PlatformKind::android || _checked_this_session) return;
    _checked_this_session = true;
    if (!http_) return;
    http_->get(version_url_, [this](std::optional<HttpResponse> response) {
        if (response) on_answer(*response);
    });
}

void AppUpdate::on_answer(const HttpResponse& response) {
    if (response.status != 200 || response.body.size() > MAX_MANIFEST_BYTES) return;
    if (!json_nesting_within(response.body, MAX_MANIFEST_NESTING)) return;
    const nlohmann::json manifest = nlohmann::json::parse(response.body, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("latest_version") || !manifest.contains("apk_url")) return;
    const auto& latest_json = manifest["latest_version"];
    std::string latest;
    if (latest_json.is_string()) {
        latest = latest_json.get<std::string>();
    } else if (latest_json.is_number()) {
        latest = latest_json.dump();
    } else {
        return;
    }
    // Only a version number goes into the popup: free text from the server
    // must not read as the game's own words.
    if (!is_plain_version(latest)) return;
    const auto& url_json = manifest["apk_url"];
    if (!url_json.is_string()) return;
    const std::string apk_url = url_json.get<std::string>();
    // The package address goes to the system's browser: only https is offered.
    if (!is_https_url(apk_url)) return;
    if (_is_newer(latest, APP_VERSION)) update_available.emit(latest, apk_url);
}

}  // namespace velmora

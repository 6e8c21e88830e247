// Reading generated files for the asset tests.
#include "image_checks.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace velmora::asset_test {

// A limit of 0 reads the whole file. A file that cannot be opened gives the same empty string as
// an empty one, so callers cannot tell them apart.
std::string read_bytes(const std::string& path, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    if (limit == 0) return std::string(std::istreambuf_iterator<char>(in), {});
    std::string s(limit, '\0');
    in.read(s.data(), std::streamsize(limit));
    // A file shorter than the limit makes the read fail but still counts what arrived: 5 bytes
    // under a limit of 16 leave a string of 5, without the zero padding.
    s.resize(size_t(in.gcount()));
    return s;
}

namespace {
bool ends_with(const std::string& s, const std::string& e) {
    // The size test comes first because the unsigned subtraction would wrap when the suffix is the
    // longer string. Case matters, so ".PNG" does not match ".png".
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}
}  // namespace

std::string check_file_content(const std::string& path) {
    // 16 bytes cover every signature below, the furthest ending at byte 11; JSON and text are read
    // again in full.
    std::string head = read_bytes(path, 16);
    if (head.empty()) return "missing or empty";
    // Going through unsigned char keeps 0xff from turning negative where char is signed; positions
    // past the end read as 0.
    auto u = [&](size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
    if (ends_with(path, ".png")) {
        if (head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return "not a PNG";
        // A file cut off after its signature would pass the test above, so the pixels are decoded
        // too.
        Image img = load_png(path);
        if (!img || cairo_image_surface_get_width(img.get()) <= 0) return "PNG does not decode";
        return "";
    }
    if (ends_with(path, ".webp"))
        return head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WEBP") == 0 ? "" : "not a WebP";
    if (ends_with(path, ".ttf"))
        return (u(0) == 0 && u(1) == 1 && u(2) == 0 && u(3) == 0) || head.compare(0, 4, "true") == 0 ? ""
                                                                                                  : "not a TrueType font";
    if (ends_with(path, ".ogg")) return head.compare(0, 4, "OggS") == 0 ? "" : "not an Ogg stream";
    // Without an ID3 tag, the file must open with a frame sync of eleven set bits: 0xff, then for
    // example 0xfb, where 0xfb & 0xe0 is 0xe0.
    if (ends_with(path, ".mp3"))
        return head.compare(0, 3, "ID3") == 0 || (u(0) == 0xff && (u(1) & 0xe0) == 0xe0) ? "" : "not an MP3";
    if (ends_with(path, ".json")) {
        // With exceptions turned off, bad JSON yields a discarded value, which is not an object.
        auto j = nlohmann::json::parse(read_bytes(path), nullptr, false);
        return j.is_object() ? "" : "not a JSON object";
    }
    if (ends_with(path, ".txt"))
        return read_bytes(path).find("Open Font License") != std::string::npos ? "" : "not the font licence";
    return "unknown kind of file";
}

Image load_png(const std::string& path) {
    Image s(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports failure through an error surface rather than a null pointer, so the status
    // decides; the owning pointer releases that surface.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

double mean_difference(cairo_surface_t* a, cairo_surface_t* b) {
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return -1;
    // Each image keeps its own stride, since rows may carry padding that must not be compared.
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) sum += std::abs(int(pa[y * sa + x]) - int(pb[y * sb + x]));
    // Averaged over four bytes per pixel: a 2x1 pair differing by 8 in one byte gives 8 / 8 = 1.
    return sum / (double(w) * h * 4);
}

Coverage coverage(cairo_surface_t* s) {
    Coverage c;
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* p = cairo_image_surface_get_data(s);
    auto alpha = [&](int x, int y) { return p[y * stride + x * 4 + 3]; };  // ARGB32, little-endian
    const int threshold = 13;  // 0.05 of 255
    // The break leaves only the inner loop; the flag in this condition ends the rows.
    for (int y = 0; y < h && !c.any_opaque; ++y)
        for (int x = 0; x < w; ++x)
            if (alpha(x, y) > threshold) {
                c.any_opaque = true;
                break;
            }
    // Corners must be exactly 0, stricter than the threshold: an alpha of 5 fails here yet does
    // not count as touching a side.
    c.corners_clear = alpha(0, 0) == 0 && alpha(w - 1, 0) == 0 && alpha(0, h - 1) == 0 && alpha(w - 1, h - 1) == 0;
    for (int y = 0; y < h; ++y)
        if (alpha(0, y) > threshold || alpha(w - 1, y) > threshold) c.touches_side = true;
    return c;
}

}  // namespace velmora::asset_test

#include "frame_png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace velmora::art {

namespace {
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool write_frame_png(cairo_surface_t* s, const std::string& path) {
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return false;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    if (!data || w <= 0 || h <= 0) return false;
    auto px = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride)[x]; };
    bool opaque = true;
    for (int y = 0; y < h && opaque; ++y)
        for (int x = 0; x < w; ++x)
            if ((px(x, y) >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    // Cairo keeps colour premultiplied by alpha; PNG stores it straight.
    const int channels = opaque ? 3 : 4;
    std::vector<png_byte> rows(static_cast<std::size_t>(w) * h * channels);
    for (int y = 0; y < h; ++y) {
        png_byte* o = &rows[static_cast<std::size_t>(y) * w * channels];
        for (int x = 0; x < w; ++x, o += channels) {
            const uint32_t p = px(x, y);
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (!opaque) {
                if (a == 0) r = g = b = 0;
                else {
                    r = (r * 255 + a / 2) / a;
                    g = (g * 255 + a / 2) / a;
                    b = (b * 255 + a / 2) / a;
                }
                o[3] = static_cast<png_byte>(a);
            }
            o[0] = static_cast<png_byte>(r);
            o[1] = static_cast<png_byte>(g);
            o[2] = static_cast<png_byte>(b);
        }
    }

    std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rows[static_cast<std::size_t>(y) * w * channels]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(f.get()) == 0;
}

}  // namespace velmora::art

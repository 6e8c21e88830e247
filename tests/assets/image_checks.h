// Reading generated files for the asset tests: file signatures, PNG pixels
// and differences between frames.
#pragma once
#include <cairo.h>

#include <memory>
#include <string>

namespace velmora::asset_test {

std::string read_bytes(const std::string& path, size_t limit = 0);
// Checks a file's content by its extension; returns "" when valid, else why not.
std::string check_file_content(const std::string& path);

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Image = std::unique_ptr<cairo_surface_t, SurfaceFree>;
Image load_png(const std::string& path);

// Mean absolute difference per channel (0..255) of two images of one size;
// -1 when the sizes differ.
double mean_difference(cairo_surface_t* a, cairo_surface_t* b);

struct Coverage {
    bool any_opaque = false;       // some pixel with alpha above 0.05
    bool corners_clear = false;    // the four corner pixels are fully transparent
    bool touches_side = false;     // an opaque pixel on the left or right edge column
};
Coverage coverage(cairo_surface_t* s);

}  // namespace velmora::asset_test

// Drawing helpers shared by every picture module: colours, smooth curves
// through points, union outlines, shading crescents, text and PNG output.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::art {

struct Pt {
    double x = 0, y = 0;
};
using Pts = std::vector<Pt>;

struct Rgb {
    double r = 0, g = 0, b = 0;
};
constexpr Rgb hex(std::uint32_t v) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);

// The palette of the UI kit and the coat.
namespace pal {
constexpr Rgb ink = hex(0x4a2c20);
constexpr Rgb cream = hex(0xfff6e5);
constexpr Rgb cream_dark = hex(0xf3e3c6);
constexpr Rgb honey = hex(0xf2b45a);
constexpr Rgb honey_dark = hex(0xd98e2f);
constexpr Rgb teal = hex(0x3fa7a0);
constexpr Rgb teal_dark = hex(0x2b7f79);
constexpr Rgb coral = hex(0xe8735a);
constexpr Rgb red = hex(0xd9534f);
constexpr Rgb gold = hex(0xf2c14e);
constexpr Rgb tan = hex(0xe6994f);
constexpr Rgb tan_shade = hex(0xc8783a);
constexpr Rgb tan_light = hex(0xf4b878);
constexpr Rgb white = hex(0xfffaf1);
constexpr Rgb white_shade = hex(0xe9dccb);
constexpr Rgb black = hex(0x3b302e);
constexpr Rgb black_light = hex(0x5a4a45);
constexpr Rgb ear = hex(0xb9652f);
constexpr Rgb ear_shade = hex(0x96501f);
constexpr Rgb nose = hex(0x2e1f1b);
constexpr Rgb iris = hex(0x5b2c14);
constexpr Rgb pupil = hex(0x24120a);
constexpr Rgb blush = hex(0xf49a8a);
constexpr Rgb tongue = hex(0xea7480);
constexpr Rgb mouth = hex(0x8c2f2c);
constexpr Rgb sky = hex(0xaad7f0);
constexpr Rgb grass = hex(0x8cc56c);
constexpr Rgb grass_dark = hex(0x6aa653);
constexpr Rgb wood = hex(0xd9a066);
constexpr Rgb wood_dark = hex(0xb97d45);
constexpr Rgb water = hex(0x7cc4ea);
constexpr Rgb blue = hex(0x6f9fd0);
constexpr Rgb pink = hex(0xf0a0a8);
constexpr Rgb green = hex(0x9cc79a);
}  // namespace pal

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

struct Canvas {
    Surface surface;
    Context cr;
    int w = 0, h = 0;
};
Canvas make_canvas(int w, int h);
bool write_png(const Canvas& c, const std::string& path);
bool write_png(cairo_surface_t* s, const std::string& path);
Surface load_png(const std::string& path);

void set(cairo_t* cr, Rgb c, double a = 1.0);

// Path helpers (they only build paths).
void smooth_closed(cairo_t* cr, const Pts& p, double tension = 1.0);
void smooth_open(cairo_t* cr, const Pts& p, double tension = 1.0);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot = 0);
void round_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// Strokes the current path in ink at twice the line width, then fills it:
// only the outer silhouette keeps a line.
void outlined(cairo_t* cr, Rgb fill, double lw);
// The file name of frame i of a clip: f_001.png, f_002.png, ...
std::string frame_name(int i);
Pts ellipse_pts(double cx, double cy, double rx, double ry, int n = 12, double rot = 0);

// A part of a union-outlined group: a path builder and its fill.
struct Part {
    std::vector<Pt> pts;  // smooth closed curve through these points
    Rgb fill;
    double shade = 0.22;      // strength of the lower crescent
    double highlight = 0.30;  // strength of the upper crescent
};

// Strokes every part at twice `line` in ink, then fills every part on top,
// so only the group's outer silhouette keeps a line. Then shades each part.
void draw_group(cairo_t* cr, const std::vector<Part>& parts, double line, Rgb ink = pal::ink);
// Soft shading of a closed smooth shape: a darker crescent on the lower right
// and a light crescent on the upper left, both clipped to the shape.
void shade_shape(cairo_t* cr, const Pts& p, Rgb base, double shade, double highlight, double size);

// Text, drawn with the game font (Nunito weights from the font package).
enum class Font { regular, bold, heavy };
void set_font_dir(const std::string& dir);
bool fonts_available();
void text(cairo_t* cr, const std::string& s, double x, double y, double size, Font f, Rgb c,
          double align = 0.5);
// Text with a soft ink outline (for labels drawn over pictures).
void text_outlined(cairo_t* cr, const std::string& s, double x, double y, double size, Font f, Rgb fill,
                   Rgb outline, double outline_w, double align = 0.5);
double text_width(cairo_t* cr, const std::string& s, double size, Font f);
// Wraps `s` into lines no wider than `width`; "\n" forces a break.
std::vector<std::string> wrap(cairo_t* cr, const std::string& s, double size, Font f, double width);

double clamp01(double v);
double lerp(double a, double b, double t);
double ease(double t);  // smooth in-out, 0..1 -> 0..1
constexpr double PI = 3.14159265358979323846;

}  // namespace velmora::art

// Drawing helpers shared by every picture module.
#include <cstdio>
#include "canvas.h"
#include "frame_png.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <filesystem>
#include <mutex>
#include <sstream>

namespace velmora::art {

Rgb mix(Rgb a, Rgb b, double t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t)}; }
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// t is not clamped, so values outside 0..1 extrapolate: lerp(10, 20, 1.5) gives 25.
double lerp(double a, double b, double t) { return a + (b - a) * t; }
// Clamping comes first because the cubic turns back beyond 1: at 1.5 it would fall to 0. Inside
// the range, 0.25 gives 0.0625 * 2.5 = 0.156.
double ease(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

Canvas make_canvas(int w, int h) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    c.cr.reset(cairo_create(c.surface.get()));
    // Round joins and caps become the context's starting state, which every later stroke inherits
    // unless it sets its own.
    cairo_set_line_join(c.cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(c.cr.get(), CAIRO_LINE_CAP_ROUND);
    return c;
}

bool write_png(cairo_surface_t* s, const std::string& path) { return write_picture_png(s, path); }
bool write_png(const Canvas& c, const std::string& path) { return write_png(c.surface.get(), path); }

// Tries the project's own reader first and falls back to cairo's decoder when that returns null.
// The caller owns the result and must check it for null.
Surface load_png(const std::string& path) {
    if (cairo_surface_t* quick = read_picture_png(path)) return Surface(quick);
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    // Cairo reports a failed load through an error surface, not a null pointer, so the status has
    // to be read.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    return s;
}

void set(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Appends a Catmull-Rom spline as Bezier segments, so the curve passes through each point. Fewer
// than three points add nothing to the path.
void smooth_closed(cairo_t* cr, const Pts& p, double tension) {
    size_t n = p.size();
    if (n < 3) return;
    // At tension 1 a handle is a sixth of the chord between a point's two neighbours: neighbours
    // at x = 0 and x = 12 put it 2 to the side.
    double k = tension / 6.0;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping: i = 0 with n = 5
        // gives 4, the last point.
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

void smooth_open(cairo_t* cr, const Pts& p, double tension) {
    size_t n = p.size();
    if (n < 2) return;
    double k = tension / 6.0;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < n; ++i) {
        // An open curve has no neighbour beyond its ends, so the end point stands in for it and
        // the handle there follows the end segment alone.
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[i + 2 < n ? i + 2 : n - 1];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
}

// The scaling applies only while the path is built. Restoring before the caller strokes keeps the
// line equally wide all round. Both radii must be nonzero, since cairo rejects a scale of 0.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void round_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side: a 100 by 20 box with r = 15 gets 10, so its short
    // sides become half circles.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    // Only the corners are drawn; cairo joins each arc to the previous one with a straight line,
    // which makes the sides.
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
    cairo_close_path(cr);
}

Pts ellipse_pts(double cx, double cy, double rx, double ry, int n, double rot) {
    Pts p;
    double c = std::cos(rot), s = std::sin(rot);
    for (int i = 0; i < n; ++i) {
        // Stops one step short of the full turn, because smooth_closed joins the last point to the
        // first and a repeated point would spoil the curve there.
        double a = 2 * PI * i / n;
        double x = rx * std::cos(a), y = ry * std::sin(a);
        p.push_back({cx + x * c - y * s, cy + x * s + y * c});
    }
    return p;
}

void shade_shape(cairo_t* cr, const Pts& p, Rgb base, double shade, double highlight, double size) {
    if (p.size() < 3) return;
    auto shifted = [&](double dx, double dy) {
        Pts q = p;
        for (auto& v : q) {
            v.x += dx;
            v.y += dy;
        }
        return q;
    };
    cairo_save(cr);
    smooth_closed(cr, p);
    // Clipping also clears the path, and it cuts off the part of the moved copy that sticks out of
    // the shape.
    cairo_clip(cr);
    // With both outlines in one path, the area they share counts twice and stays empty, leaving
    // just the rims.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (shade > 0) {
        // Area of the shape not covered by itself moved up-left: the lower-right rim.
        smooth_closed(cr, p);
        smooth_closed(cr, shifted(-size * 0.9, -size));
        set(cr, mix(base, hex(0x6b3514), 0.45), shade);
        cairo_fill(cr);
    }
    if (highlight > 0) {
        // Moving the copy down and right uncovers the upper-left rim. With size 10 the shift is
        // 5.5 across and 7.5 down.
        Pts up = shifted(size * 0.55, size * 0.75);
        smooth_closed(cr, p);
        smooth_closed(cr, up);
        set(cr, mix(base, hex(0xffffff), 0.55), highlight);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void draw_group(cairo_t* cr, const std::vector<Part>& parts, double line, Rgb ink) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, line * 2);
    set(cr, ink);
    // All strokes must finish before the first fill, or a later part's line would cross an earlier
    // part's colour.
    for (const auto& part : parts) {
        smooth_closed(cr, part.pts);
        cairo_stroke(cr);
    }
    for (const auto& part : parts) {
        smooth_closed(cr, part.pts);
        set(cr, part.fill);
        cairo_fill(cr);
    }
    for (const auto& part : parts)
        shade_shape(cr, part.pts, part.fill, part.shade, part.highlight, line * 3.2);
    cairo_restore(cr);
}

// ---- text --------------------------------------------------------------------
namespace {
// Shared by all threads without a lock, so set it before any thread draws text. Faces already
// loaded are kept when it changes.
std::string g_font_dir;
const char* font_file(Font f) {
    switch (f) {
        case Font::regular: return "600SemiBold/Nunito_600SemiBold.ttf";
        case Font::bold: return "800ExtraBold/Nunito_800ExtraBold.ttf";
        case Font::heavy: return "900Black/Nunito_900Black.ttf";
    }
    return "";
}
// Each thread has its own FreeType library and faces, since a library object must not be used by
// several threads at once.
struct ThreadFonts {
    FT_Library lib = nullptr;
    cairo_font_face_t* faces[3] = {nullptr, nullptr, nullptr};
    ThreadFonts() { FT_Init_FreeType(&lib); }
    ~ThreadFonts() {
        for (auto* f : faces)
            if (f) cairo_font_face_destroy(f);
        // The FT faces are released with their cairo faces; the library stays
        // until the thread ends (cairo may still hold cached glyphs).
    }
    cairo_font_face_t* get(Font f) {
        // The enum value is the slot number, so a new Font needs a larger array as well as a case
        // in font_file.
        int i = static_cast<int>(f);
        if (!faces[i]) {
            FT_Face face = nullptr;
            std::string path = g_font_dir + "/" + font_file(f);
            // A failed load is not remembered: the slot stays null and the next call tries again.
            if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) return nullptr;
            faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0);
            static const cairo_user_data_key_t key{};
            // Cairo does not own the FT_Face, so this callback frees it when the last reference to
            // the cairo face goes. The key is static because cairo identifies it by address.
            cairo_font_face_set_user_data(faces[i], &key, face,
                                          [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
        }
        return faces[i];
    }
};
ThreadFonts& fonts() {
    thread_local ThreadFonts t;
    return t;
}
// Changes the font state of the context, so callers wrap it in save and restore. Measuring and
// drawing both go through here, which keeps their widths equal.
void select(cairo_t* cr, Font f, double size) {
    if (auto* face = fonts().get(f)) cairo_set_font_face(cr, face);
    else cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}
}  // namespace

void set_font_dir(const std::string& dir) { g_font_dir = dir; }
bool fonts_available() {
    return std::filesystem::exists(g_font_dir + "/" + font_file(Font::regular));
}

double text_width(cairo_t* cr, const std::string& s, double size, Font f) {
    cairo_save(cr);
    select(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_restore(cr);
    // This is the advance, not the inked width, so trailing spaces count.
    return e.x_advance;
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size, Font f, Rgb c, double align) {
    cairo_save(cr);
    select(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // align is the share of the width left of x: an advance of 80 at x = 200 with 0.5 starts at
    // 160. y is the baseline.
    cairo_move_to(cr, x - e.x_advance * align, y);
    set(cr, c);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

void text_outlined(cairo_t* cr, const std::string& s, double x, double y, double size, Font f, Rgb fill,
                   Rgb outline, double outline_w, double align) {
    cairo_save(cr);
    select(cr, f, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, x - e.x_advance * align, y);
    cairo_text_path(cr, s.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outline_w * 2);
    set(cr, outline);
    // Keeps the glyph path for the fill, which then covers the inner half of the double-width
    // stroke.
    cairo_stroke_preserve(cr);
    set(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Fills lines greedily, word by word. Runs of spaces collapse to one, and an empty string gives no
// lines.
std::vector<std::string> wrap(cairo_t* cr, const std::string& s, double size, Font f, double width) {
    std::vector<std::string> lines;
    std::stringstream paras(s);
    std::string para;
    while (std::getline(paras, para, '\n')) {
        std::stringstream words(para);
        std::string word, line;
        while (words >> word) {
            std::string cand = line.empty() ? word : line + " " + word;
            // The empty-line test lets a single word wider than the limit take a line of its own
            // instead of pushing a blank one before it.
            if (!line.empty() && text_width(cr, cand, size, f) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = cand;
            }
        }
        // Also runs for an empty paragraph, so a blank line in the input stays a blank line.
        lines.push_back(line);
    }
    return lines;
}

// Needs a path already built and uses it up. The line width and colour stay changed afterwards.
void outlined(cairo_t* cr, Rgb fill, double lw) {
    cairo_set_line_width(cr, lw * 2);
    set(cr, pal::ink);
    cairo_stroke_preserve(cr);
    set(cr, fill);
    cairo_fill(cr);
}

std::string frame_name(int i) {
    char buf[32];
    // Zero padding keeps names in frame order when sorted as text, up to 999.
    std::snprintf(buf, sizeof buf, "f_%03d.png", i);
    return buf;
}

}  // namespace velmora::art

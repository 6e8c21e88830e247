// The generator's PNG writer. Rows are unpremultiplied from cairo's surface
// as cairo's own writer does (the pixels come out the same), filtered and
// compressed with libdeflate, which takes a fraction of zlib's time for the
// same size of file.
//
// Full-screen clip frames (the walk, the bath) are stored with unfiltered
// rows: these flat scenes still compress well (the files come out a little
// smaller than with the usual per-row filter choice), and the game decodes a
// frame in about half the time.
#pragma once

#include <cairo.h>

#include <string>

namespace velmora::art {

// Writes the cairo surface (ARGB32) as RGB when every pixel is opaque, else
// RGBA, rows unfiltered; false when the file cannot be written.
bool write_frame_png(cairo_surface_t* s, const std::string& path);

// Any picture: RGB when every pixel is opaque (an RGB24 surface, or an
// ARGB32 one without transparency), else RGBA, each row with the filter that
// leaves the smallest differences; other formats go through cairo's writer.
// False when the file cannot be written.
bool write_picture_png(cairo_surface_t* s, const std::string& path);

// A PNG of the kinds written above (8-bit RGB or RGBA) as the surface
// cairo's reader makes of it (RGB24, or premultiplied ARGB32), read through
// libdeflate; null for any other file, which cairo's reader then takes.
cairo_surface_t* read_picture_png(const std::string& path);

}  // namespace velmora::art

// Full-screen clip frames (the walk, the bath) as PNGs whose rows are stored
// unfiltered: these flat scenes still compress well (the files come out a
// little smaller than with the usual per-row filter choice), and the game
// decodes a frame in about half the time. The pixels are the same.
#pragma once

#include <cairo.h>

#include <string>

namespace velmora::art {

// Writes the cairo surface (ARGB32) as RGB when every pixel is opaque, else
// RGBA; false when the file cannot be written.
bool write_frame_png(cairo_surface_t* s, const std::string& path);

}  // namespace velmora::art

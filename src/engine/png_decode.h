// A quick decoder for the PNGs the asset tree is made of (8-bit RGB or
// RGBA, not interlaced): the whole file is inflated in one call and each row
// is unfiltered and turned into the engine's 32-bit ARGB as it goes, straight
// into the picture's own pixels. Everything else (palettes, grey, 16-bit,
// interlacing, a colour key) is left to SDL_image, as is every picture where
// the build has no whole-buffer inflater (the browser's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/sdl_handles.h"

namespace velmora {

struct DecodedPng {
    SurfacePtr surface;  // ARGB8888; null when the file is not one this decoder takes
    bool opaque = false;  // every pixel at full alpha
};

// The bytes of a whole PNG file. A null surface means "not taken": another
// format, a layout left to SDL_image, or a damaged file (SDL_image then
// decides what it makes of it).
DecodedPng decode_png(std::span<const uint8_t> file);
// The same for a file on disk.
DecodedPng decode_png_file(const std::filesystem::path& file);

// The whole of a regular file of at most `limit` bytes, read into this
// thread's scratch (valid until its next read or decode); empty when there
// is no such file or it cannot be read, and always in a build without the
// quick path.
std::span<const uint8_t> read_picture_file(const std::filesystem::path& file, std::size_t limit);

// Whether this build has the quick path at all.
bool quick_png_decoder_available();

}  // namespace velmora

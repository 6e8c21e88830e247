// The size a picture file claims, read from its first bytes before anything
// is decoded: a file of a few bytes may claim billions of pixels, and the
// decoder would allocate them all. Only PNG and WebP pictures are ours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct PictureHeader {
    enum class Format { png, webp };
    Format format = Format::png;
    uint32_t width = 0;
    uint32_t height = 0;
};

// No picture of the game is larger than this; a larger claim is damage or
// something that is not ours.
inline constexpr uint32_t MAX_PICTURE_SIDE = 4096;
inline constexpr uint64_t MAX_PICTURE_PIXELS = uint64_t{4096} * 2304;

// The header at the start of `head` (the file's first bytes, 30 are enough):
// a PNG's IHDR or a WebP's VP8, VP8L or VP8X chunk. Nothing when the bytes
// are neither or are cut short.
std::optional<PictureHeader> read_picture_header(std::string_view head);

// Whether the picture file at `file` may be decoded: a PNG or WebP whose
// header claims a size from 1 × 1 within MAX_PICTURE_SIDE and
// MAX_PICTURE_PIXELS. Otherwise false, and `why` says why.
bool picture_may_be_decoded(const std::filesystem::path& file, std::string* why);

// The same judgement of a file's first bytes already read (`head`).
bool picture_head_may_be_decoded(std::string_view head, std::string* why);

// The check before the asset store decodes `file` (asset path `name`): a
// refused picture is logged once per name and then treated as missing.
bool check_picture_before_decoding(const std::filesystem::path& file, std::string_view name);
// The same for a file whose bytes are already read (`head`: its first ones).
bool check_picture_head_before_decoding(std::string_view head, std::string_view name);

}  // namespace velmora

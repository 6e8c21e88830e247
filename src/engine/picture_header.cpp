#include "engine/picture_header.h"

#include <fstream>
#include <set>

#include "core/log.h"

namespace velmora {
namespace {

uint32_t byte_at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

uint32_t big_endian_32(std::string_view s, std::size_t i) {
    return byte_at(s, i) << 24 | byte_at(s, i + 1) << 16 | byte_at(s, i + 2) << 8 | byte_at(s, i + 3);
}

uint32_t little_endian(std::string_view s, std::size_t i, int bytes) {
    uint32_t v = 0;
    for (int b = bytes - 1; b >= 0; --b) v = v << 8 | byte_at(s, i + static_cast<std::size_t>(b));
    return v;
}

}  // namespace

std::optional<PictureHeader> read_picture_header(std::string_view head) {
    constexpr std::string_view PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    if (head.starts_with(PNG_SIGNATURE)) {
        // The first chunk is IHDR: its length, its name, then width and height.
        if (head.size() < 24 || head.substr(12, 4) != "IHDR") return std::nullopt;
        return PictureHeader{PictureHeader::Format::png, big_endian_32(head, 16), big_endian_32(head, 20)};
    }
    if (head.size() < 30 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WEBP") return std::nullopt;
    const std::string_view chunk = head.substr(12, 4);
    PictureHeader h{PictureHeader::Format::webp, 0, 0};
    if (chunk == "VP8X") {
        // Flags, three reserved bytes, then the canvas size less one, 24 bits each.
        h.width = little_endian(head, 24, 3) + 1;
        h.height = little_endian(head, 27, 3) + 1;
    } else if (chunk == "VP8L") {
        // The signature byte, then 14 bits each of width and height less one.
        if (byte_at(head, 20) != 0x2f) return std::nullopt;
        const uint32_t bits = little_endian(head, 21, 4);
        h.width = (bits & 0x3fff) + 1;
        h.height = ((bits >> 14) & 0x3fff) + 1;
    } else if (chunk == "VP8 ") {
        // A key frame: three bytes of frame tag, the start code, then 14 bits
        // of width and of height (the top two bits are scaling).
        if (byte_at(head, 23) != 0x9d || byte_at(head, 24) != 0x01 || byte_at(head, 25) != 0x2a) return std::nullopt;
        h.width = little_endian(head, 26, 2) & 0x3fff;
        h.height = little_endian(head, 28, 2) & 0x3fff;
    } else {
        return std::nullopt;
    }
    return h;
}

bool picture_head_may_be_decoded(std::string_view head, std::string* why) {
    const auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const std::optional<PictureHeader> h = read_picture_header(head);
    if (!h) return refuse("not a PNG or WebP picture");
    if (h->width == 0 || h->height == 0 || h->width > MAX_PICTURE_SIDE || h->height > MAX_PICTURE_SIDE ||
        uint64_t{h->width} * h->height > MAX_PICTURE_PIXELS) {
        return refuse("its header claims " + std::to_string(h->width) + " x " + std::to_string(h->height) +
                      " pixels, more than any picture of the game");
    }
    return true;
}

bool picture_may_be_decoded(const std::filesystem::path& file, std::string* why) {
    char buf[32];
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (why) *why = "it cannot be opened";
        return false;
    }
    in.read(buf, sizeof buf);
    return picture_head_may_be_decoded(std::string_view(buf, static_cast<std::size_t>(in.gcount())), why);
}

namespace {

// A refused picture is logged once per name.
bool refused(std::string_view name, const std::string& why) {
    static std::set<std::string, std::less<>> logged;
    if (!logged.contains(name)) {
        logged.emplace(name);
        log_line("the picture " + std::string(name) + " is not used (" + why + ")");
    }
    return false;
}

}  // namespace

bool check_picture_before_decoding(const std::filesystem::path& file, std::string_view name) {
    std::string why;
    return picture_may_be_decoded(file, &why) || refused(name, why);
}

bool check_picture_head_before_decoding(std::string_view head, std::string_view name) {
    std::string why;
    return picture_head_may_be_decoded(head, &why) || refused(name, why);
}

}  // namespace velmora

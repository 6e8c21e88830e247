#include "engine/assets.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>

#include <SDL_image.h>

#include "asset_paths.h"
#include "engine/picture_header.h"
#include "engine/png_decode.h"

namespace velmora {
namespace {

// System fonts from Debian's fonts-dejavu-core, used when the asset tree
// has no font of its own (a bare build, a unit test).
constexpr std::array<const char*, 2> SYSTEM_FONTS{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr std::array<const char*, 2> SYSTEM_BOLD_FONTS{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

// Pictures up to this size are read whole before their header is judged
// (the largest of the game is a few megabytes).
constexpr std::size_t QUICK_READ_LIMIT = 32u << 20;

bool file_exists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

AssetStore& assets() {
    static AssetStore store;
    return store;
}

void AssetStore::set_root(std::filesystem::path root) {
    root_ = std::move(root);
    images_.clear();
}

std::filesystem::path AssetStore::resolve(std::string_view path) const {
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute()) return p;
    return root_ / p;
}

bool AssetStore::exists(std::string_view path) const { return !path.empty() && file_exists(resolve(path)); }

std::shared_ptr<Image> AssetStore::pixels(std::string_view path) const {
    if (path.empty()) return nullptr;
    const std::filesystem::path file = resolve(path);
    // Read once where the quick decoder is built in: the header is judged
    // from the bytes read, and the same bytes are decoded. A file that
    // cannot be read so (or a large one) takes the way below, which judges
    // it from its first bytes alone.
    if (const std::span<const uint8_t> bytes = read_picture_file(file, QUICK_READ_LIMIT); !bytes.empty()) {
        const std::string_view head(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 32));
        if (!check_picture_head_before_decoding(head, path)) return nullptr;
        if (DecodedPng png = decode_png(bytes); png.surface)
            return std::make_shared<Image>(std::move(png.surface), std::string(path), png.opaque);
        SurfacePtr s{IMG_Load(file.string().c_str())};
        if (!s) return nullptr;
        return std::make_shared<Image>(std::move(s), std::string(path));
    }
    if (!exists(path)) return nullptr;
    // What the header claims is checked first: a refused picture is missing.
    if (!check_picture_before_decoding(file, path)) return nullptr;
    if (DecodedPng png = decode_png_file(file); png.surface)
        return std::make_shared<Image>(std::move(png.surface), std::string(path), png.opaque);
    SurfacePtr s{IMG_Load(file.string().c_str())};
    if (!s) return nullptr;
    return std::make_shared<Image>(std::move(s), std::string(path));
}

ImagePtr AssetStore::image(std::string_view path) {
    if (auto it = images_.find(path); it != images_.end()) {
        if (auto held = it->second.lock()) return held;
    }
    std::shared_ptr<const Image> img = pixels(path);
    if (img) images_[std::string(path)] = img;
    return img;
}

std::vector<std::string> AssetStore::list_files(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(resolve(folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (!extension.empty() && !name.ends_with(extension)) continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> AssetStore::read_text(std::string_view path) const {
    std::ifstream in(resolve(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string AssetStore::font_file(bool bold) const {
    if (bold && exists(asset::fonts::fredoka_bold_ttf)) return resolve(asset::fonts::fredoka_bold_ttf).string();
    if (exists(asset::fonts::fredoka_ttf)) return resolve(asset::fonts::fredoka_ttf).string();
    for (const char* f : bold ? SYSTEM_BOLD_FONTS : SYSTEM_FONTS) {
        if (file_exists(f)) return f;
    }
    for (const char* f : SYSTEM_FONTS) {
        if (file_exists(f)) return f;
    }
    return {};
}

}  // namespace velmora

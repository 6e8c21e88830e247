// The asset store: every picture, font and data file of the read-only asset
// tree, addressed by paths relative to the resource root
// ("assets/sprites/items/dog_bowl.png"). Every miss falls back silently: an
// empty picture pointer, an empty list, an empty text.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"

namespace velmora {

class AssetStore {
public:
    AssetStore() = default;
    explicit AssetStore(std::filesystem::path root) : root_(std::move(root)) {}

    void set_root(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // The file's place on disk (whether or not it exists).
    std::filesystem::path resolve(std::string_view path) const;
    bool exists(std::string_view path) const;
    // PNG or WebP; null when missing or undecodable. Shared while in use.
    ImagePtr image(std::string_view path);
    // A picture's pixels, decoded fresh (null when missing).
    std::shared_ptr<Image> pixels(std::string_view path) const;
    // Names of the regular files directly in the folder, sorted; an
    // extension filter like ".png" keeps only those.
    std::vector<std::string> list_files(std::string_view folder, std::string_view extension = {}) const;
    std::optional<std::string> read_text(std::string_view path) const;

    // The UI font: assets/fonts/fredoka.ttf when present, else a system font.
    std::string font_file(bool bold = false) const;

private:
    std::filesystem::path root_ = ".";
    std::map<std::string, std::weak_ptr<const Image>, std::less<>> images_;
};

// The store the whole program reads through (one asset tree per run).
AssetStore& assets();

}  // namespace velmora

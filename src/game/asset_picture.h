// Pictures that remember which asset (or skin) they show, so UI scripts and
// tests can tell the wordmark's language or a button's skin from the tree
// (through caption(); nothing extra is drawn).
#pragma once

#include <string>
#include <string_view>

#include "engine/assets.h"
#include "engine/picture.h"
#include "engine/picture_button.h"

namespace velmora {

class AssetPicture : public Picture {
public:
    AssetPicture(std::string_view path, Fit fit, std::string name) : Picture(ImagePtr{}, fit, std::move(name)) {
        show_asset(path);
    }
    void show_asset(std::string_view path) {
        asset_ = std::string(path);
        set_image_path(asset_);  // decoded when first shown
    }
    const std::string& asset() const { return asset_; }
    std::string caption() const override { return asset_; }

private:
    std::string asset_;
};

// A button whose whole look is one skin picture.
class SkinButton : public PictureButton {
public:
    explicit SkinButton(std::string name) : PictureButton(ImagePtr{}, std::move(name)) {}
    std::string_view kind() const override { return "SkinButton"; }
    void set_skin(std::string skin, ImagePtr picture) {
        skin_ = std::move(skin);
        set_image(std::move(picture));
    }
    const std::string& skin() const { return skin_; }
    std::string caption() const override { return skin_; }

private:
    std::string skin_;
};

}  // namespace velmora

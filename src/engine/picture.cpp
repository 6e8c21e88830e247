/*
 * Shows an image inside a node, fitted, cropped or stretched, and loads it on first use if only a
 * path was given. Measuring and drawing go through image(), which resolves the pending path, so
 * code that reads image_ directly must call it first. picture_rect() gives the destination, while
 * draw() works out the source crop.
 */
#include "engine/picture.h"

#include <algorithm>

#include "engine/assets.h"

namespace velmora {

Picture::Picture(ImagePtr img, Fit f, std::string name) : Node(std::move(name)), fit(f), image_(std::move(img)) {}

Picture::Picture(std::string_view asset_path, Fit f, std::string name)
    : Node(std::move(name)), fit(f), pending_(asset_path) {}

const ImagePtr& Picture::image() const {
    if (!pending_.empty()) {
        image_ = assets().image(pending_);
        // Cleared whatever the store returned, so a failed load is not tried again on every frame.
        pending_.clear();
    }
    return image_;
}

Vec2 Picture::content_min_size() const {
    if (!use_image_size || !image()) return {};
    return region.w > 0 ? region.size() : image_->size();
}

Rect Picture::picture_rect() const {
    if (!image()) return {};
    const Vec2 src = region.w > 0 ? region.size() : image_->size();
    if (fit != Fit::contain || src.x <= 0 || src.y <= 0) return {0, 0, size().x, size().y};
    // The smaller ratio fits both sides: a 200 × 100 picture in a 100 × 100 node gets k = 0.5 and
    // lands as 100 × 50, 25 units down.
    const float k = std::min(size().x / src.x, size().y / src.y);
    const Vec2 d = src * k;
    return {(size().x - d.x) / 2, (size().y - d.y) / 2, d.x, d.y};
}

void Picture::draw(const Painter& p) const {
    if (backdrop) {
        const ImagePtr& img = image();
        const bool covers = img && img->is_opaque() && fit != Fit::contain && img->width() > 0 && img->height() > 0;
        if (!covers) p.rect({0, 0, size().x, size().y}, *backdrop);
    }
    if (!image()) return;
    Rect src = region.w > 0 ? region : Rect{0, 0, image_->size().x, image_->size().y};
    if (fit == Fit::cover && src.w > 0 && src.h > 0 && size().x > 0 && size().y > 0) {
        // Crop the picture to the node's aspect, centred.
        const float k = std::max(size().x / src.w, size().y / src.h);
        // The node's size in source pixels: 200 × 100 in a 100 × 100 node gives k = 1, so the
        // middle 100 × 100 is cut out, starting at x = 50.
        const float w = size().x / k, h = size().y / k;
        src = {src.x + (src.w - w) / 2, src.y + (src.h - h) / 2, w, h};
    }
    p.image(*image_, picture_rect(), src);
}

}  // namespace velmora

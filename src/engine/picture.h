#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/image.h"
#include "engine/node.h"

namespace velmora {

enum class Fit { contain, cover, stretch };

// A picture: `contain` keeps the aspect and centres, `cover` fills and crops,
// `stretch` fills. Without a picture it draws nothing.
class Picture : public Node {
public:
    explicit Picture(ImagePtr img = nullptr, Fit fit = Fit::contain, std::string name = {});
    // Loads through the asset store when first needed (shown, measured or
    // asked for), so a picture that stays hidden is never decoded; a
    // missing file leaves it empty.
    explicit Picture(std::string_view asset_path, Fit fit = Fit::contain, std::string name = {});
    std::string_view kind() const override { return "Picture"; }
    void set_image(ImagePtr img) {
        image_ = std::move(img);
        pending_.clear();
    }
    // Shows the asset at `path`, decoded when first needed.
    void set_image_path(std::string path) {
        image_ = nullptr;
        pending_ = std::move(path);
    }
    const ImagePtr& image() const;
    Fit fit;
    // When true the picture's own size is its minimum size.
    bool use_image_size = false;
    // A sub-rectangle of the picture in its pixels (empty: all of it).
    Rect region;
    // A colour filled under the picture wherever it may not cover the node:
    // no picture (none yet, or one that failed), one with transparency, or
    // the contain fit's bars. An opaque picture stretched or cropped over the
    // whole node hides it, so a full-screen frame is not laid over a
    // full-screen fill it covers anyway.
    std::optional<Color> backdrop;
    Vec2 content_min_size() const override;
    void draw(const Painter& p) const override;
    // Where the picture lands inside the node for its fit mode.
    Rect picture_rect() const;

private:
    mutable ImagePtr image_;
    mutable std::string pending_;  // an asset not decoded yet
};

}  // namespace velmora

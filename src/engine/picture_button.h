#pragma once

#include <optional>
#include <string>

#include "engine/base_button.h"
#include "engine/image.h"
#include "engine/style.h"

namespace velmora {

// A button showing a picture (fit and centred) with a picture and a tint per
// state, and an optional hover caption drawn under it.
class PictureButton : public BaseButton {
public:
    explicit PictureButton(ImagePtr img = nullptr, std::string name = {});
    std::string_view kind() const override { return "PictureButton"; }
    void set_image(ImagePtr img) { image_ = std::move(img); }
    const ImagePtr& image() const { return image_; }
    // Optional pictures for other states (null: the normal one).
    ImagePtr hover_image, pressed_image, disabled_image;
    Color tint_normal{1, 1, 1, 1}, tint_hover{1.08f, 1.08f, 1.08f, 1}, tint_pressed{0.9f, 0.9f, 0.9f, 1},
        tint_disabled{0.6f, 0.6f, 0.6f, 0.6f};
    std::optional<StyleBox> background;
    std::string hover_caption;
    float caption_size = 16;
    void draw(const Painter& p) const override;
    std::string caption() const override { return hover_caption; }

private:
    ImagePtr image_;
};

}  // namespace velmora

#pragma once

#include <string>

#include "engine/base_button.h"
#include "engine/style.h"
#include "engine/text.h"

namespace velmora {

// A button with a text label and a box style for each state.
class Button : public BaseButton {
public:
    explicit Button(std::string label = {}, std::string name = {});
    std::string_view kind() const override { return "Button"; }
    void set_label(std::string t) { label_ = std::move(t); }
    const std::string& label() const { return label_; }
    ButtonLook look;  // starts as the theme's button look
    Color font_color_hover{0, 0, 0, 0};  // alpha 0: font_color
    bool bold = true;
    bool oblique = false;  // the label drawn slanted
    bool clip_text = false;
    Vec2 content_min_size() const override;
    void draw(const Painter& p) const override;
    std::string display_text() const override { return label_; }
    const StyleBox& current_style() const;
    FontStyle font() const { return FontStyle{look.font_size, bold, oblique}; }

private:
    std::string label_;
    mutable std::string measured_label_;
    mutable FontStyle measured_font_{};
    mutable Vec2 measured_;
    Vec2 text_size() const;
};

}  // namespace velmora

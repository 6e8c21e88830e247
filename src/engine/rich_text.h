#pragma once

#include <string>
#include <string_view>

#include "engine/label.h"

namespace velmora {

// A label fed with colour markup: "Hello [color=#5B8C7B]friend[/color]".
class RichText : public Label {
public:
    explicit RichText(std::string_view markup = {}, float font_size = 18, Color color = Color::hex(0x4A3B2A), std::string name = {});
    std::string_view kind() const override { return "RichText"; }
    void set_markup(std::string_view markup);
};

}  // namespace velmora

#pragma once

#include <string>

#include "core/signal.h"
#include "engine/node.h"
#include "engine/style.h"

namespace velmora {

// A bar from min to max with a track and a fill style.
class ProgressBar : public Node {
public:
    explicit ProgressBar(std::string name = {});
    std::string_view kind() const override { return "ProgressBar"; }
    double min_value = 0, max_value = 100;
    void set_value(double v);
    double value() const { return value_; }
    double ratio() const;
    StyleBox track, fill;  // start as the theme's
    bool show_percentage = false;
    float font_size = 14;
    Color font_color = Color::hex(0x4A3B2A);
    Signal<double> value_changed;
    void draw(const Painter& p) const override;
    Vec2 content_min_size() const override;
    std::string display_text() const override;

private:
    double value_ = 0;
};

}  // namespace velmora

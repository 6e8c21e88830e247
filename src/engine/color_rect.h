#pragma once

#include <optional>
#include <string>

#include "engine/node.h"
#include "engine/style.h"

namespace velmora {

// A filled rectangle (or a flat box style when `box` is set).
class ColorRect : public Node {
public:
    explicit ColorRect(Color c = Color::white(), std::string name = {}) : Node(std::move(name)), color(c) {}
    std::string_view kind() const override { return "ColorRect"; }
    Color color;
    std::optional<StyleBox> box;
    void draw(const Painter& p) const override;
};

}  // namespace velmora

// Containers: nodes that size and place their children. Boxes stack them
// with gaps and alignment, Centre centres them, Margins insets them, Panel
// draws a style behind them, ScrollArea scrolls one tall child vertically
// with clipping.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/style.h"

namespace velmora {

class BoxContainer : public Node {
public:
    BoxContainer(bool vertical, float gap, std::string name = {});
    std::string_view kind() const override { return vertical_ ? "VBox" : "HBox"; }
    float gap = 0;
    // Where the children sit along the main axis when none expands.
    Align alignment = Align::begin;
    Vec2 content_min_size() const override;
    void arrange() override;

private:
    bool vertical_;
};

class VBox : public BoxContainer {
public:
    explicit VBox(float gap = 8, std::string name = {}) : BoxContainer(true, gap, std::move(name)) {}
};

class HBox : public BoxContainer {
public:
    explicit HBox(float gap = 8, std::string name = {}) : BoxContainer(false, gap, std::move(name)) {}
};

// Each child at its minimum size, centred.
class Centre : public Node {
public:
    explicit Centre(std::string name = {}) : Node(std::move(name)) {}
    std::string_view kind() const override { return "Centre"; }
    Vec2 content_min_size() const override;
    void arrange() override;
};

// Each child fills the node inset by the margins.
class Margins : public Node {
public:
    explicit Margins(float all = 0, std::string name = {});
    Margins(float left, float top, float right, float bottom, std::string name = {});
    std::string_view kind() const override { return "Margins"; }
    float left, top, right, bottom;
    Vec2 content_min_size() const override;
    void arrange() override;
};

// Draws a box style (a theme panel by name, or its own) and lays each child
// over it inset by the style's content margins. Takes the pointer (stop) so
// what lies below a panel is not clicked through it.
class Panel : public Node {
public:
    explicit Panel(std::string style_name = "Panel", std::string name = {});
    explicit Panel(const StyleBox& style, std::string name = {});
    std::string_view kind() const override { return "Panel"; }
    void set_style_name(std::string style_name);
    void set_style(const StyleBox& s);
    const StyleBox& style() const;
    Vec2 content_min_size() const override;
    void arrange() override;
    void draw(const Painter& p) const override;

private:
    std::string style_name_;
    StyleBox own_;
    bool has_own_ = false;
};

// A vertical scroll area: its first child is as wide as the area and as tall
// as it needs; the wheel scrolls it; what lies outside is clipped.
class ScrollArea : public Node {
public:
    explicit ScrollArea(std::string name = {});
    std::string_view kind() const override { return "Scroll"; }
    float scroll() const { return scroll_; }
    void set_scroll(float y);
    float max_scroll() const;
    float wheel_step = 48;
    bool show_bar = true;
    Color bar_color{0.29f, 0.23f, 0.16f, 0.35f};
    Vec2 content_min_size() const override;
    void arrange() override;
    void on_pointer(const PointerEvent& e) override;
    void draw(const Painter& p) const override;
private:
    float scroll_ = 0;
    float content_h_ = 0;
    float drag_from_ = 0, drag_scroll_ = 0;
    bool dragging_ = false;
};

}  // namespace velmora

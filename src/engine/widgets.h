// Widgets: solid boxes, labels and rich text, pictures, buttons and picture
// buttons, progress bars, text input and painted nodes (drawn once on the
// CPU canvas and cached).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/style.h"
#include "engine/text.h"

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

// Text in one colour, or in colour spans; aligned, optionally wrapped at
// word boundaries (a word is broken only when it does not fit a line) and
// clipped to the node.
class Label : public Node {
public:
    explicit Label(std::string text = {}, float font_size = 18, Color color = Color::hex(0x4A3B2A), std::string name = {});
    std::string_view kind() const override { return "Label"; }

    void set_text(std::string t);
    const std::string& text() const { return text_; }
    void set_spans(std::vector<TextSpan> spans);
    const std::vector<TextSpan>& spans() const { return spans_; }
    void set_font(const FontStyle& f);
    const FontStyle& font() const { return font_; }
    void set_font_size(float s);
    void set_color(Color c) { color_ = c; }
    Color color() const { return color_; }
    void set_wrap(bool w);
    bool wrap() const { return wrap_; }
    Align h_align = Align::begin;
    Align v_align = Align::centre;
    // Cut the text off at the node's rectangle (and need no width for it).
    bool clip = false;
    // An optional soft drop shadow under the text.
    Color shadow_color{0, 0, 0, 0};
    Vec2 shadow_offset{0, 2};

    Vec2 content_min_size() const override;
    void draw(const Painter& p) const override;
    std::string display_text() const override { return text_; }
    // The lines as laid out for the current width.
    const TextLayout& layout() const;

private:
    std::string text_;
    std::vector<TextSpan> spans_;
    FontStyle font_;
    Color color_;
    bool wrap_ = false;
    mutable TextLayout layout_;
    mutable float layout_width_ = -1;
    mutable bool dirty_ = true;
};

// A label fed with colour markup: "Hello [color=#5B8C7B]friend[/color]".
class RichText : public Label {
public:
    explicit RichText(std::string_view markup = {}, float font_size = 18, Color color = Color::hex(0x4A3B2A), std::string name = {});
    std::string_view kind() const override { return "RichText"; }
    void set_markup(std::string_view markup);
};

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

// Shared state machine of buttons: hover, press, release inside = pressed.
class BaseButton : public Node {
public:
    explicit BaseButton(std::string name = {});
    enum class State { normal, hover, pressed, disabled };
    State state() const;
    void set_disabled(bool d) { disabled_ = d; }
    bool is_disabled() const override { return disabled_; }
    bool is_pressed_down() const { return down_; }
    bool focus_on_click = false;
    bool focusable() const override { return focus_on_click; }
    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    void on_pointer(const PointerEvent& e) override;
    // What a click does: what `pressed` does, without the pointer (scripts).
    void press();

private:
    bool disabled_ = false;
    bool down_ = false;
};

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

// A one-line text field: UTF-8 editing with a caret, a placeholder, a cap on
// the length in characters (0: none), Enter to submit.
class TextInput;

// Where typing comes from besides the window's own key and text events: the
// browser build raises a page input (and with it a phone's on-screen
// keyboard) while a field has the focus, and mirrors it into the field.
struct TextEntryHost {
    std::function<void(TextInput&)> began;  // a field took the focus
    std::function<void(TextInput&)> ended;  // it lost it (or went away)
};
TextEntryHost& text_entry_host();

class TextInput : public Node {
public:
    explicit TextInput(std::string placeholder = {}, std::string name = {});
    ~TextInput() override;
    std::string_view kind() const override { return "TextInput"; }
    void set_text(std::string t);
    const std::string& text() const { return text_; }
    std::string placeholder;
    std::size_t max_length = 0;
    FontStyle font{22, false, false};
    Color font_color = Color::hex(0x4A3B2A);
    Color placeholder_color = Color::hex(0x4A3B2A).with_alpha(0.45f);
    InputLook look;  // starts as the theme's
    bool editable = true;
    // Where the text sits between the margins (the placeholder too).
    Align h_align = Align::begin;
    std::size_t caret() const { return caret_; }  // in characters
    void set_caret(std::size_t chars);
    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    Vec2 content_min_size() const override;
    void draw(const Painter& p) const override;
    void process(double dt) override;
    void on_pointer(const PointerEvent& e) override;
    bool on_key(const KeyEvent& e) override;
    void on_text(std::string_view s) override;
    void on_compose(std::string_view s) override;
    const std::string& composing() const { return composing_; }
    bool focusable() const override { return editable; }
    void on_focus(bool gained) override;
    std::string display_text() const override { return text_; }
    // Inserts at the caret, cut to the cap; false when nothing fitted.
    bool insert(std::string_view s);
    // Ctrl+V or Shift+Insert: the clipboard's text, its line breaks and
    // tabs as spaces, trimmed, inserted as typed text is.
    bool paste();

private:
    std::string text_;
    std::string composing_;
    std::size_t caret_ = 0;
    double blink_ = 0;
    bool focused_ = false;
    // Where the text starts in the node's units, and how far it is
    // scrolled to keep the caret in view.
    float text_left(const std::string& shown) const;
    float scroll() const;
};

// A node whose look is painted once on the CPU canvas (anti-aliased shapes
// in its own units) and cached as a picture; redraw() repaints it.
class Painted : public Node {
public:
    using PaintFn = std::function<void(Canvas&, Vec2 size)>;
    explicit Painted(PaintFn fn = {}, std::string name = {});
    std::string_view kind() const override { return "Painted"; }
    void set_painter(PaintFn fn);
    void redraw() { dirty_ = true; }
    void draw(const Painter& p) const override;

private:
    PaintFn paint_;
    mutable std::shared_ptr<Image> cache_;
    mutable Vec2 cached_size_;
    mutable float cached_scale_ = 0;
    mutable bool dirty_ = true;
};

}  // namespace velmora

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/signal.h"
#include "engine/node.h"
#include "engine/style.h"
#include "engine/text.h"

namespace velmora {

class TextInput;

// Where typing comes from besides the window's own key and text events: the
// browser build raises a page input (and with it a phone's on-screen
// keyboard) while a field has the focus, and mirrors it into the field.
struct TextEntryHost {
    std::function<void(TextInput&)> began;  // a field took the focus
    std::function<void(TextInput&)> ended;  // it lost it (or went away)
};
TextEntryHost& text_entry_host();

// A one-line text field: UTF-8 editing with a caret, a placeholder, a cap on
// the length in characters (0: none), Enter to submit.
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

}  // namespace velmora

/*
 * Holds, edits and draws one line of text. Keys, typed text and pastes change text_ at caret_,
 * which counts characters and is turned into a byte offset for each edit; changes to the text are
 * announced through text_changed. An input method's unfinished text stays in composing_, apart
 * from text_, until on_text brings the final version. draw works out alignment, scrolling and
 * caret afresh from this state on each call.
 */
#include "engine/text_input.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "engine/ui.h"
#include "engine/utf8.h"

namespace velmora {
namespace {

constexpr double CARET_BLINK_SEC = 0.55;

}  // namespace

TextEntryHost& text_entry_host() {
    static TextEntryHost host;
    return host;
}

// The look is copied from the theme here, so a theme loaded later does not reach fields already
// made.
TextInput::TextInput(std::string ph, std::string name) : Node(std::move(name)), placeholder(std::move(ph)), look(theme().input) {
    pointer_filter = PointerFilter::stop;
}

TextInput::~TextInput() {
    // A field destroyed while focused still tells the host, so that the host can let go of it.
    if (focused_ && text_entry_host().ended) text_entry_host().ended(*this);
}

void TextInput::set_text(std::string t) {
    // Cut before comparing, so text that is equal after the cut emits nothing. editable is not
    // looked at here, unlike in insert.
    if (max_length > 0 && utf8_length(t) > max_length) t = utf8_prefix(t, max_length);
    if (t == text_) return;
    text_ = std::move(t);
    caret_ = utf8_length(text_);
    text_changed.emit(text_);
}

void TextInput::set_caret(std::size_t chars) { caret_ = std::min(chars, utf8_length(text_)); }

bool TextInput::insert(std::string_view s) {
    std::string clean;
    for (char ch : s) {
        // Drops control characters. The cast matters where char is signed: the bytes of multi-byte
        // characters would be negative and dropped as well.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) clean += ch;
    }
    if (!editable || clean.empty()) return false;
    if (max_length > 0) {
        const std::size_t len = utf8_length(text_);
        // Also guards the subtraction: if max_length was lowered after the text was set, it would
        // wrap to a huge number. With a cap of 10 and 8 characters present, 2 more fit.
        if (len >= max_length) return false;
        clean = utf8_prefix(clean, max_length - len);
    }
    text_.insert(utf8_offset(text_, caret_), clean);
    caret_ += utf8_length(clean);
    blink_ = 0;
    text_changed.emit(text_);
    return true;
}

bool TextInput::paste() {
    char* clip = SDL_GetClipboardText();
    std::string s = clip ? clip : "";
    SDL_free(clip);
    for (char& ch : s) {
        // Done before insert, which drops control characters: "a\nb" becomes "a b", not "ab".
        if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
    }
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    return insert(std::string_view(s).substr(a, s.find_last_not_of(' ') + 1 - a));
}

void TextInput::on_text(std::string_view s) {
    // The committed text ends any composition.
    composing_.clear();
    insert(s);
}

void TextInput::on_compose(std::string_view s) {
    composing_ = editable ? std::string(s) : std::string();
    blink_ = 0;
}

bool TextInput::on_key(const KeyEvent& e) {
    if (!editable) return false;
    const std::size_t len = utf8_length(text_);
    blink_ = 0;
    switch (e.key) {
        case SDLK_BACKSPACE:
            if (caret_ > 0) {
                // Erases the bytes between two character boundaries: in "aé" with the caret at 2,
                // a is 1 and b is 3, so both bytes of é go.
                const std::size_t a = utf8_offset(text_, caret_ - 1), b = utf8_offset(text_, caret_);
                text_.erase(a, b - a);
                --caret_;
                text_changed.emit(text_);
            }
            return true;
        case SDLK_DELETE:
            if (caret_ < len) {
                const std::size_t a = utf8_offset(text_, caret_), b = utf8_offset(text_, caret_ + 1);
                text_.erase(a, b - a);
                text_changed.emit(text_);
            }
            return true;
        case SDLK_LEFT: if (caret_ > 0) --caret_; return true;
        case SDLK_RIGHT: if (caret_ < len) ++caret_; return true;
        case SDLK_HOME: caret_ = 0; return true;
        case SDLK_END: caret_ = len; return true;
        case SDLK_v:
            if (!e.ctrl || e.alt) return false;
            paste();
            return true;
        case SDLK_INSERT:
            if (!e.shift) return false;
            paste();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: {
            // A handler may change the field, for example empty it; the copy keeps the string it
            // was given intact.
            const std::string copy = text_;
            text_submitted.emit(copy);
            return true;
        }
        default: return false;
    }
}

void TextInput::on_pointer(const PointerEvent& e) {
    if (e.type != PointerEvent::Type::down) return;
    // The caret goes to the character boundary nearest the click.
    const float x = e.local.x - text_left(text_) + scroll();
    // x now counts from the start of the text as draw places it. With boundaries at 0, 10 and 20
    // and x at 14, the distances are 14, 4 and 6, so the caret goes to 1; a tie keeps the earlier
    // boundary.
    std::size_t best = 0;
    float best_d = std::fabs(x);
    const std::size_t len = utf8_length(text_);
    for (std::size_t i = 1; i <= len; ++i) {
        const float w = fonts().measure(utf8_prefix(text_, i), font).x;
        if (std::fabs(w - x) < best_d) {
            best_d = std::fabs(w - x);
            best = i;
        }
    }
    caret_ = best;
    blink_ = 0;
}

void TextInput::on_focus(bool gained) {
    focused_ = gained;
    blink_ = 0;
    composing_.clear();
    if (gained) SDL_StartTextInput();
    // An empty std::function throws when called, so the callback for this direction is tested
    // first.
    if (const TextEntryHost& host = text_entry_host(); gained ? bool(host.began) : bool(host.ended)) {
        (gained ? host.began : host.ended)(*this);
    }
}

void TextInput::process(double dt) { blink_ += dt; }

Vec2 TextInput::content_min_size() const {
    // The 40 is for the text alone: with the built-in margins of 16 a side the width comes to 72.
    return Vec2{40, fonts().line_height(font)} + look.normal.margin_size();
}

float TextInput::text_left(const std::string& shown) const {
    const float left = look.normal.margins[0];
    const float inner_w = size().x - left - look.normal.margins[2];
    const float room = inner_w - fonts().measure(shown, font).x;
    // A text wider than the field starts at the left and scrolls.
    return room <= 0 ? left : left + align_offset(h_align, room);
}

float TextInput::scroll() const {
    const float inner_w = size().x - look.normal.margins[0] - look.normal.margins[2];
    const float caret_x = fonts().measure(utf8_prefix(text_, caret_), font).x;
    // Leaves 3 units for the caret, which is drawn 2 wide: with inner_w 100 and the caret at 130,
    // the text moves by 33 and the caret stands at 97.
    return std::max(0.f, caret_x - inner_w + 3);
}

void TextInput::draw(const Painter& p) const {
    // focused_ alone is not enough: the ui must name this field too, and without a ui it draws as
    // unfocused.
    const bool has_focus = focused_ && ui() && ui()->focused() == this;
    const StyleBox& s = has_focus ? look.focus : look.normal;
    p.box(s, {0, 0, size().x, size().y});
    const float left = look.normal.margins[0];
    const float inner_w = size().x - left - look.normal.margins[2];
    const float lh = fonts().line_height(font);
    const float y = (size().y - lh) / 2;
    // An input method's composition shows at the caret, underlined, as if
    // typed; the caret stands after it.
    std::string shown = text_;
    const std::size_t at = utf8_offset(text_, caret_);
    if (has_focus && !composing_.empty()) shown.insert(at, composing_);
    // The composition's bytes count just with focus, since otherwise they were not put into shown.
    const float caret_x = fonts().measure(shown.substr(0, at + (has_focus ? composing_.size() : 0)), font).x;
    const float shift = scroll();
    const float start = text_left(shown.empty() ? placeholder : shown);
    // Matched by pop_clip at the end, so no early return may come between.
    p.r.push_clip({left - 2, 0, inner_w + 4, size().y}, p.xf);
    if (shown.empty()) {
        if (!placeholder.empty()) p.text(placeholder, font, {start, y}, placeholder_color);
    } else {
        p.text(shown, font, {start - shift, y}, font_color);
        if (has_focus && !composing_.empty()) {
            const float from = fonts().measure(text_.substr(0, at), font).x;
            p.rect({start - shift + from, y + lh * 0.92f, caret_x - from, 1.5f}, font_color);
        }
    }
    // Visible for the first half of each 1.1 second cycle: shown at 0.3, hidden at 0.8, shown
    // again at 1.3. Keys and clicks set blink_ to 0, so the caret shows at once after them.
    if (has_focus && std::fmod(blink_, 2 * CARET_BLINK_SEC) < CARET_BLINK_SEC) {
        // An empty field's caret stands where its text will begin.
        const float caret_left = shown.empty() ? text_left("") : start;
        p.rect({caret_left + caret_x - shift, y + lh * 0.12f, 2, lh * 0.76f}, font_color);
    }
    p.r.pop_clip();
}

}  // namespace velmora

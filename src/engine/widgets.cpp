/*
 * Draws the basic controls and turns input into their signals. Minimum sizes come from measured
 * text, pictures and style margins, and draw() places content inside the size the node was given.
 * Work that costs time, such as text layout, measuring, image loading and custom painting, is done
 * on first need and kept in members that const methods may change, with dirty flags or stored keys
 * telling when it is stale. Buttons follow press and release from Ui, while the text field keeps
 * its caret in characters and converts to byte offsets whenever it edits the string.
 */
#include "engine/widgets.h"

#include <SDL.h>
#include <cmath>

#include "engine/assets.h"
#include "engine/ui.h"
#include "engine/utf8.h"

namespace velmora {
namespace {

constexpr double CARET_BLINK_SEC = 0.55;

// Room can be negative when the text is larger than its box; centred text then sticks out equally
// on both sides.
float align_offset(Align a, float room) {
    switch (a) {
        case Align::centre: return room / 2;
        case Align::end: return room;
        default: return 0;
    }
}

}  // namespace

// ---- ColorRect -----------------------------------------------------------

void ColorRect::draw(const Painter& p) const {
    // A style box, when set, replaces the plain colour.
    if (box) p.box(*box, {0, 0, size().x, size().y});
    else p.rect({0, 0, size().x, size().y}, color);
}

// ---- Label ---------------------------------------------------------------

Label::Label(std::string text, float font_size, Color color, std::string name)
    : Node(std::move(name)), font_{font_size, false, false}, color_(color) {
    set_text(std::move(text));
}

void Label::set_text(std::string t) {
    // Equal text is not enough to skip the work: after set_spans() the same characters may carry
    // colours, which plain text has to clear.
    if (t == text_ && spans_.size() == 1 && !spans_[0].has_color) return;
    text_ = std::move(t);
    spans_ = {TextSpan{text_}};
    dirty_ = true;
}

void Label::set_spans(std::vector<TextSpan> spans) {
    spans_ = std::move(spans);
    text_.clear();
    // text_ stays the joined plain text, so the check in set_text() also works after coloured
    // spans.
    for (const TextSpan& s : spans_) text_ += s.text;
    dirty_ = true;
}

void Label::set_font(const FontStyle& f) {
    font_ = f;
    dirty_ = true;
}

void Label::set_font_size(float s) {
    font_.size = s;
    dirty_ = true;
}

void Label::set_wrap(bool w) {
    wrap_ = w;
    dirty_ = true;
}

// Laid out again only when something was set or the wrap width changed. Without wrapping the width
// is held at -1, so resizing the label costs no new layout.
const TextLayout& Label::layout() const {
    const float width = wrap_ ? size().x : -1;
    if (dirty_ || width != layout_width_) {
        layout_ = layout_text(spans_, font_, wrap_ && width > 0 ? width : 0);
        layout_width_ = width;
        dirty_ = false;
    }
    return layout_;
}

// A wrapping label asks for no width, so its parent may narrow it, and its height follows from the
// width it has now. A clipped one asks for a single line's height. Wrapping wins when both are
// set.
Vec2 Label::content_min_size() const {
    const TextLayout& l = layout();
    if (wrap_) return {0, l.size.y};
    if (clip) return {0, l.line_height};
    return l.size;
}

void Label::draw(const Painter& p) const {
    const TextLayout& l = layout();
    if (l.lines.empty()) return;
    if (clip) p.r.push_clip({0, 0, size().x, size().y}, p.xf);
    // The block of lines is aligned as a whole and each line on its own: 24 units of text centred
    // in a height of 40 start at y = 8.
    float y = align_offset(v_align, size().y - l.size.y);
    for (const TextLine& line : l.lines) {
        const float x = align_offset(h_align, size().x - line.width);
        for (const TextRun& run : line.runs) {
            const Vec2 at{x + run.x, y};
            // The shadow is drawn first so that the run's own text lies over it.
            if (shadow_color.a > 0) p.text(run.text, font_, at + shadow_offset, shadow_color);
            p.text(run.text, font_, at, run.has_color ? run.color : color_);
        }
        y += l.line_height;
    }
    if (clip) p.r.pop_clip();
}

RichText::RichText(std::string_view markup, float font_size, Color color, std::string name)
    : Label({}, font_size, color, std::move(name)) {
    set_markup(markup);
}

void RichText::set_markup(std::string_view markup) { set_spans(parse_color_markup(markup)); }

// ---- Picture -------------------------------------------------------------

Picture::Picture(ImagePtr img, Fit f, std::string name) : Node(std::move(name)), fit(f), image_(std::move(img)) {}

Picture::Picture(std::string_view asset_path, Fit f, std::string name)
    : Node(std::move(name)), fit(f), pending_(asset_path) {}

// Loads the asset on first use. The path is cleared whatever comes back, so the load is tried once
// and not on every draw.
const ImagePtr& Picture::image() const {
    if (!pending_.empty()) {
        image_ = assets().image(pending_);
        pending_.clear();
    }
    return image_;
}

Vec2 Picture::content_min_size() const {
    // The order of the tests matters: when use_image_size is off, asking for the size does not
    // load the picture.
    if (!use_image_size || !image()) return {};
    return region.w > 0 ? region.size() : image_->size();
}

// For contain, the smaller of the two ratios makes the whole picture fit: 200 x 100 in a 100 x 100
// node gives k = 0.5 and a 100 x 50 rectangle at y = 25. Other fits fill the node; for cover,
// draw() crops the source instead.
Rect Picture::picture_rect() const {
    if (!image()) return {};
    const Vec2 src = region.w > 0 ? region.size() : image_->size();
    if (fit != Fit::contain || src.x <= 0 || src.y <= 0) return {0, 0, size().x, size().y};
    const float k = std::min(size().x / src.x, size().y / src.y);
    const Vec2 d = src * k;
    return {(size().x - d.x) / 2, (size().y - d.y) / 2, d.x, d.y};
}

void Picture::draw(const Painter& p) const {
    if (backdrop) {
        const ImagePtr& img = image();
        // An opaque picture that fills the node would hide the backdrop, so it is not drawn.
        // Contain can leave bands at the sides and needs it.
        const bool covers = img && img->is_opaque() && fit != Fit::contain && img->width() > 0 && img->height() > 0;
        if (!covers) p.rect({0, 0, size().x, size().y}, *backdrop);
    }
    if (!image()) return;
    Rect src = region.w > 0 ? region : Rect{0, 0, image_->size().x, image_->size().y};
    if (fit == Fit::cover && src.w > 0 && src.h > 0 && size().x > 0 && size().y > 0) {
        // Crop the picture to the node's aspect, centred.
        const float k = std::max(size().x / src.w, size().y / src.h);
        const float w = size().x / k, h = size().y / k;
        src = {src.x + (src.w - w) / 2, src.y + (src.h - h) / 2, w, h};
    }
    p.image(*image_, picture_rect(), src);
}

// ---- buttons ---------------------------------------------------------------

BaseButton::BaseButton(std::string name) : Node(std::move(name)) { pointer_filter = PointerFilter::stop; }

// A held button looks pressed only while the pointer is over it; dragged off, it looks normal
// again though down_ stays set.
BaseButton::State BaseButton::state() const {
    if (disabled_) return State::disabled;
    if (down_ && is_hovered()) return State::pressed;
    if (is_hovered()) return State::hover;
    return State::normal;
}

void BaseButton::on_pointer(const PointerEvent& e) {
    if (e.button != 1 && e.type != PointerEvent::Type::move) return;
    if (e.type == PointerEvent::Type::down && !disabled_) {
        down_ = true;
        button_down.emit();
    } else if (e.type == PointerEvent::Type::up && down_) {
        down_ = false;
        button_up.emit();
        if (e.inside && !disabled_) pressed.emit();
    }
}

// Emits pressed alone, without button_down or button_up, and leaves down_ as it is.
void BaseButton::press() {
    if (!disabled_) pressed.emit();
}

Button::Button(std::string label, std::string name) : BaseButton(std::move(name)), look(theme().button), label_(std::move(label)) {}

const StyleBox& Button::current_style() const {
    switch (state()) {
        case State::hover: return look.hover;
        case State::pressed: return look.pressed;
        case State::disabled: return look.disabled;
        default: return look.normal;
    }
}

Vec2 Button::text_size() const {
    if (label_.empty()) return {};
    // Measured again only when the label or font differs from the last one measured.
    if (measured_label_ != label_ || !(measured_font_ == font())) {
        measured_label_ = label_;
        measured_font_ = font();
        measured_ = fonts().measure(label_, measured_font_);
    }
    return measured_;
}

Vec2 Button::content_min_size() const {
    const Vec2 t = text_size();
    // Uses the margins of the normal style in every state, so the button does not ask for another
    // size when hovered or pressed.
    return (clip_text ? Vec2{0, t.y} : t) + look.normal.margin_size();
}

void Button::draw(const Painter& p) const {
    const StyleBox& s = current_style();
    p.box(s, {0, 0, size().x, size().y});
    if (label_.empty()) return;
    const FontStyle f = font();
    const Vec2 t = text_size();
    const float inner_w = size().x - s.margins[0] - s.margins[2];
    const float inner_h = size().y - s.margins[1] - s.margins[3];
    // Centred between the current style's margins: in a width of 100 with margins of 10, a text 40
    // wide starts at 10 + (80 - 40) / 2 = 30.
    const Vec2 at{s.margins[0] + (inner_w - t.x) / 2, s.margins[1] + (inner_h - t.y) / 2};
    Color c = look.font_color;
    // A hover colour with zero alpha counts as not set.
    if (state() == State::hover && font_color_hover.a > 0) c = font_color_hover;
    if (state() == State::disabled) c = c.with_alpha(c.a * 0.6f);
    // Cuts at the side margins only; the full height stays open.
    if (clip_text) p.r.push_clip({s.margins[0], 0, inner_w, size().y}, p.xf);
    p.text(label_, f, {std::round(at.x), std::round(at.y)}, c);
    if (clip_text) p.r.pop_clip();
}

PictureButton::PictureButton(ImagePtr img, std::string name) : BaseButton(std::move(name)), image_(std::move(img)) {}

void PictureButton::draw(const Painter& p) const {
    const State st = state();
    if (background) p.box(*background, {0, 0, size().x, size().y});
    // Starts from the normal picture, which remains in use for a state that has no picture of its
    // own.
    const ImagePtr* pick = &image_;
    Color tint = tint_normal;
    switch (st) {
        // The if guards only the picture; the tint of the state applies either way.
        case State::hover: if (hover_image) pick = &hover_image; tint = tint_hover; break;
        case State::pressed: if (pressed_image) pick = &pressed_image; tint = tint_pressed; break;
        case State::disabled: if (disabled_image) pick = &disabled_image; tint = tint_disabled; break;
        default: break;
    }
    if (const ImagePtr& img = *pick) {
        const Vec2 src = img->size();
        if (src.x > 0 && src.y > 0) {
            const float k = std::min(size().x / src.x, size().y / src.y);
            const Vec2 d = src * k;
            p.image(*img, {(size().x - d.x) / 2, (size().y - d.y) / 2, d.x, d.y}, {}, tint);
        }
    }
    if (!hover_caption.empty() && st == State::hover) {
        const FontStyle f{caption_size, true, false};
        const Vec2 t = fonts().measure(hover_caption, f);
        // Sits 6 below the button, outside its rectangle, so a clipping parent can cut it. A
        // caption of 60 x 18 gets a pill of 80 x 24 with fully rounded ends.
        const Rect pill{(size().x - t.x) / 2 - 10, size().y + 6, t.x + 20, t.y + 6};
        p.box(StyleBox::flat(Color::hex(0x4A3B2A).with_alpha(0.88f), pill.h / 2), pill);
        p.text(hover_caption, f, {pill.x + 10, pill.y + 3}, Color::white());
    }
}

// ---- ProgressBar -----------------------------------------------------------

ProgressBar::ProgressBar(std::string name) : Node(std::move(name)), track(theme().progress.track), fill(theme().progress.fill) {}

void ProgressBar::set_value(double v) {
    // The bounds are sorted first because std::clamp needs the lower one first, and min_value may
    // be set above max_value.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    if (v == value_) return;
    value_ = v;
    value_changed.emit(v);
}

double ProgressBar::ratio() const {
    // An empty or reversed range gives 0 and avoids dividing by zero. The clamp is still needed,
    // as the bounds can change after the value was set.
    return max_value > min_value ? std::clamp((value_ - min_value) / (max_value - min_value), 0.0, 1.0) : 0.0;
}

Vec2 ProgressBar::content_min_size() const {
    return {0, show_percentage ? fonts().line_height(FontStyle{font_size}) : 0.f};
}

std::string ProgressBar::display_text() const {
    // Rounded to the nearest whole number: a ratio of 0.666 shows 67%.
    return show_percentage ? std::to_string(static_cast<int>(std::lround(ratio() * 100))) + "%" : std::string{};
}

void ProgressBar::draw(const Painter& p) const {
    const Rect full{0, 0, size().x, size().y};
    p.box(track, full);
    const float fw = static_cast<float>(ratio()) * size().x;
    if (fw > 0.01f) {
        // A fill narrower than its own rounded ends is cut, not squeezed.
        const float ends = std::max(fill.radii[0] + fill.radii[3], fill.radii[1] + fill.radii[2]);
        if (fw >= ends) {
            p.box(fill, {0, 0, fw, size().y});
        } else {
            p.r.push_clip({0, 0, fw, size().y}, p.xf);
            // With ends of 20 and a fill of 8, a shape 20 wide is drawn and only its first 8 units
            // show, so the rounding keeps its form.
            p.box(fill, {0, 0, std::min(ends, size().x), size().y});
            p.r.pop_clip();
        }
    }
    if (show_percentage) {
        const std::string t = display_text();
        const FontStyle f{font_size, true, false};
        const Vec2 m = fonts().measure(t, f);
        p.text(t, f, {(size().x - m.x) / 2, (size().y - m.y) / 2}, font_color);
    }
}

// ---- TextInput ---------------------------------------------------------------

TextEntryHost& text_entry_host() {
    static TextEntryHost host;
    return host;
}

TextInput::TextInput(std::string ph, std::string name) : Node(std::move(name)), placeholder(std::move(ph)), look(theme().input) {
    pointer_filter = PointerFilter::stop;
}

TextInput::~TextInput() {
    // A field destroyed while focused tells the host itself, so that the text entry it began is
    // ended.
    if (focused_ && text_entry_host().ended) text_entry_host().ended(*this);
}

// The limit counts characters, not bytes, and is applied before the comparison. Text that comes
// out the same leaves the caret alone and emits nothing; new text puts the caret at its end.
void TextInput::set_text(std::string t) {
    if (max_length > 0 && utf8_length(t) > max_length) t = utf8_prefix(t, max_length);
    if (t == text_) return;
    text_ = std::move(t);
    caret_ = utf8_length(text_);
    text_changed.emit(text_);
}

void TextInput::set_caret(std::size_t chars) { caret_ = std::min(chars, utf8_length(text_)); }

// Inserts at the caret and returns whether anything went in. With a limit, the surplus is cut: 5
// characters into a field holding 8 of 10 leave the first 2.
bool TextInput::insert(std::string_view s) {
    std::string clean;
    for (char ch : s) {
        // Drops control characters. The cast matters where char is signed: bytes of multi-byte
        // characters would be negative and fail the test.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F) clean += ch;
    }
    if (!editable || clean.empty()) return false;
    if (max_length > 0) {
        const std::size_t len = utf8_length(text_);
        if (len >= max_length) return false;
        clean = utf8_prefix(clean, max_length - len);
    }
    // The offset has to be taken before the caret moves, as caret_ counts characters and insert()
    // needs bytes.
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
        // Line breaks and tabs become spaces here because insert() would drop them and run the
        // words together.
        if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
    }
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return false;
    // At least one character is not a space at this point, so the search from the end finds one
    // too.
    return insert(std::string_view(s).substr(a, s.find_last_not_of(' ') + 1 - a));
}

void TextInput::on_text(std::string_view s) {
    // The committed text ends any composition.
    composing_.clear();
    insert(s);
}

void TextInput::on_compose(std::string_view s) {
    // Kept out of text_, so an unfinished composition neither emits text_changed nor counts
    // towards max_length.
    composing_ = editable ? std::string(s) : std::string();
    blink_ = 0;
}

// Editing and caret keys count as taken even when they change nothing, such as Left at the start.
// Otherwise Ui::key() would hand them to focus navigation, and the focus might leave the field.
bool TextInput::on_key(const KeyEvent& e) {
    if (!editable) return false;
    const std::size_t len = utf8_length(text_);
    blink_ = 0;
    switch (e.key) {
        case SDLK_BACKSPACE:
            if (caret_ > 0) {
                // Erases the bytes between two character boundaries, so a multi-byte character
                // goes as a whole.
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
            // A plain v is not taken as a key; typed letters arrive through on_text().
            if (!e.ctrl || e.alt) return false;
            paste();
            return true;
        case SDLK_INSERT:
            if (!e.shift) return false;
            paste();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: {
            // A copy, because a handler may call set_text() while the signal is still passing the
            // string on.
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
    std::size_t best = 0;
    float best_d = std::fabs(x);
    const std::size_t len = utf8_length(text_);
    for (std::size_t i = 1; i <= len; ++i) {
        const float w = fonts().measure(utf8_prefix(text_, i), font).x;
        // With boundaries at 0, 8 and 17, a click at 11 is 11, 3 and 6 away, so the caret goes
        // after the first character. On a tie the earlier boundary stays.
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
    // Gaining and losing focus use different callbacks, so only the one about to be called is
    // tested.
    if (const TextEntryHost& host = text_entry_host(); gained ? bool(host.began) : bool(host.ended)) {
        (gained ? host.began : host.ended)(*this);
    }
}

void TextInput::process(double dt) { blink_ += dt; }

Vec2 TextInput::content_min_size() const {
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
    // Derived from the caret alone, with no stored scroll position. The 3 leaves space for the
    // caret, which is 2 wide: in a field 100 wide with the caret at 120, the shift is 23 and the
    // caret stands at 97.
    return std::max(0.f, caret_x - inner_w + 3);
}

void TextInput::draw(const Painter& p) const {
    // Asks the UI as well as the field's own flag, so the field looks focused only while both
    // agree.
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
    // at and composing_.size() are both byte counts, so together they end right after the
    // composition within shown.
    const float caret_x = fonts().measure(shown.substr(0, at + (has_focus ? composing_.size() : 0)), font).x;
    const float shift = scroll();
    const float start = text_left(shown.empty() ? placeholder : shown);
    // Two units wider on each side, so a caret at the edge is not cut off.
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
    // Visible for the first half of each 1.1 s cycle. Edits and key presses set blink_ to 0, which
    // keeps the caret in view while typing.
    if (has_focus && std::fmod(blink_, 2 * CARET_BLINK_SEC) < CARET_BLINK_SEC) {
        // An empty field's caret stands where its text will begin.
        const float caret_left = shown.empty() ? text_left("") : start;
        p.rect({caret_left + caret_x - shift, y + lh * 0.12f, 2, lh * 0.76f}, font_color);
    }
    p.r.pop_clip();
}

// ---- Painted -------------------------------------------------------------------

Painted::Painted(PaintFn fn, std::string name) : Node(std::move(name)), paint_(std::move(fn)) {}

void Painted::set_painter(PaintFn fn) {
    paint_ = std::move(fn);
    dirty_ = true;
}

// Paints into an image and reuses it until the painter, the size or the scale changes. A painter
// whose output depends on anything else must be set again to be run again.
void Painted::draw(const Painter& p) const {
    if (!paint_ || size().x <= 0 || size().y <= 0) return;
    float s = transform_scale(p.xf);
    const float vs = p.r.view_scale();
    // At a view scale of 2, scales between 1.6 and 2.5 all use the picture made for 2.
    if (s > vs * 0.8f && s < vs * 1.25f) s = vs;  // hover bumps reuse the picture
    if (dirty_ || !cache_ || cached_size_ != size() || std::fabs(cached_scale_ - s) > 1e-3f) {
        // At least one pixel each way, so that a very small node still has an image to paint into.
        const int w = std::max(1, static_cast<int>(std::ceil(size().x * s)));
        const int h = std::max(1, static_cast<int>(std::ceil(size().y * s)));
        cache_ = std::make_shared<Image>(w, h);
        Canvas canvas(*cache_, s);
        paint_(canvas, size());
        cache_->touch();
        cached_size_ = size();
        cached_scale_ = s;
        dirty_ = false;
    }
    // The image was rounded up to whole pixels, so its size in units comes from its pixels and can
    // slightly exceed the node; using size() would squeeze it.
    p.image(*cache_, {0, 0, cache_->width() / s, cache_->height() / s});
}

}  // namespace velmora

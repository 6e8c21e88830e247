/*
 * Draws one clickable line of text, coloured by the button's state and cut off at the edges of its
 * own box.
 */
#include "screens/book/book_entry.h"

#include <cmath>

#include "screens/book/book_plan.h"

namespace velmora {

BookEntry::BookEntry(std::string name) : BaseButton(std::move(name)) {
    pointer_filter = PointerFilter::stop;
    hand_cursor = true;
}

void BookEntry::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
}

Vec2 BookEntry::content_min_size() const {
    // Clipped to its column: it needs no width, only a line's height.
    return {0, fonts().line_height(font_)};
}

void BookEntry::draw(const Painter& p) const {
    Color c = BookConst::BOOK_TEXT_COLOR;
    if (state() == State::hover) c = BookConst::HIGHLIGHT_COLOR;
    if (state() == State::pressed) c = BookConst::HIGHLIGHT_COLOR.darkened(0.2f);
    // Centres the line and rounds to a whole unit: height 45 with a 24 line gives 10.5, drawn at
    // 11.
    const float y = std::round((size().y - fonts().line_height(font_)) / 2);
    // Needed because the minimum width is 0, so the text may be wider than the entry.
    p.r.push_clip({0, 0, size().x, size().y}, p.xf);
    p.text(text_, font_, {0, y}, c);
    p.r.pop_clip();
}

}  // namespace velmora

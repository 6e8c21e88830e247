#include "screens/book/pet_book.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/button.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "kit/audio_manager.h"
#include "kit/ui_helpers.h"
#include "screens/book/book_entry.h"
#include "services/loc.h"

namespace velmora {

namespace {

using K = BookConst;

constexpr const char* CLICK = asset::audio::sfx::ui::ui_correct_click_mp3;
const Color TITLE_COLOR = UIHelpers::RED.darkened(0.2f);
constexpr float MIN_FONT_SHARE = 0.6f;

std::string frame_path(bool light, int frame) {
    char name[16];
    std::snprintf(name, sizeof name, "f_%03d.png", frame);
    return std::string(light ? K::FRAME_DIR_WEB : K::FRAME_DIR) + name;
}

std::unique_ptr<Label> book_label(float size, Color color, Align align, std::string name) {
    auto l = std::make_unique<Label>("", size, color, std::move(name));
    l->set_font(FontStyle{size, false, true});
    l->h_align = align;
    l->v_align = Align::begin;
    l->pointer_filter = PointerFilter::ignore;
    return l;
}

std::unique_ptr<Button> book_flat(std::string text, Color fill, Color ink, std::string name) {
    auto b = UIHelpers::flat_button(std::move(text), {}, fill);
    b->set_name(std::move(name));
    b->oblique = true;
    b->look.font_color = ink;
    b->font_color_hover = ink;
    return b;
}

int px(double v) { return static_cast<int>(std::lround(v)); }

// The narrowest box the drawing covers: a narrower one would cut the text
// columns at the sides, so the book then sits in a band of this shape,
// centred in its box.
constexpr float MIN_ASPECT = 4.f / 3.f;

// How far a flat button's shadow reaches beyond it (blur 4, 3 down).
constexpr float SHADOW_ROOM = 10;

// Centres a node of `size` on a point.
Rect centred(Vec2 at, Vec2 size) { return {at.x - size.x / 2, at.y - size.y / 2, size.x, size.y}; }

}  // namespace

PetBook::PetBook(const PetBookDeps& deps)
    : Node("pet_book"),
      loc_(deps.loc),
      audio_(deps.audio),
      data_dir_(deps.data_dir),
      android_(deps.android),
      plan_(Loc::BOOK_CHAPTERS()),
      turns_(plan_.total_pages()) {
    // The book takes every press over its box.
    pointer_filter = PointerFilter::stop;
    _build();
}

PetBook::~PetBook() = default;

ImagePtr PetBook::_frame_image(int frame) const {
    const std::string path = frame_path(loc_.uses_lightweight_assets(), frame);
    return assets().exists(path) ? assets().image(path) : nullptr;
}

void PetBook::_build() {
    // Only the frames a turn shows are kept, decoded once for the book's life.
    std::vector<std::pair<std::string, const Node*>> ahead;
    for (int f : K::FORWARD_KEYFRAMES) {
        const auto i = static_cast<std::size_t>(f);
        frames_[i] = _frame_image(f);
        if (!frames_[i]) continue;
        frame_sources_[i] = std::make_unique<Picture>(frames_[i], Fit::cover, "book_frame_" + std::to_string(f));
        ahead.emplace_back(std::to_string(f), frame_sources_[i].get());
    }
    page_ = add<BookPage>("book_page");
    backdrop_ = page_->add<Picture>(frames_[K::PAGE1_FRAME], Fit::cover, "book_backdrop");
    // The flip and the page's picture at rest both start from a flip frame
    // and cover the backdrop; it shows only where frame 1 is missing.
    backdrop_->set_visible(!frames_[K::PAGE1_FRAME]);
    // Every frame a turn shows is drawn at the screen's pixels soon after
    // the book opens (see draw), so a turn only copies pictures.
    flip_ = page_->add<BookSheet>("book_flip", ahead.size());
    flip_->make_ahead(std::move(ahead));
    _show_frame(K::PAGE1_FRAME);

    // At rest one picture shows the page: the frame the flip rests on with
    // the page's titles, texts and pictures over it.
    sheet_ = page_->add<BookSheet>("book_sheet", KEPT_PAGES);
    sheet_source_ = page_->add<BookPage>("book_content");
    // Drawn only into the sheet's pictures: on the screen it would be drawn
    // again every frame.
    sheet_source_->set_opacity(0);
    rest_frame_ = sheet_source_->add<Picture>(frames_[static_cast<std::size_t>(shown_frame_)], Fit::cover,
                                              "book_rest_frame");
    left_picture_ = sheet_source_->add<Picture>(ImagePtr{}, Fit::contain, "book_left_picture");
    right_picture_ = sheet_source_->add<Picture>(ImagePtr{}, Fit::contain, "book_right_picture");
    left_title_ = sheet_source_->add_child(book_label(23, TITLE_COLOR, Align::centre, "book_left_title"));
    left_text_ = sheet_source_->add_child(book_label(17, K::BOOK_TEXT_COLOR, Align::begin, "book_left_text"));
    left_text_->set_wrap(true);
    right_title_ = sheet_source_->add_child(book_label(23, TITLE_COLOR, Align::centre, "book_right_title"));
    right_text_ = sheet_source_->add_child(book_label(15, K::BOOK_TEXT_COLOR, Align::begin, "book_right_text"));
    right_text_->set_wrap(true);
    indicator_ = sheet_source_->add_child(book_label(14, UIHelpers::TEAL_DARK, Align::centre, "book_page_indicator"));
    contents_title_ = sheet_source_->add_child(book_label(23, TITLE_COLOR, Align::centre, "book_contents_title"));

    for (std::size_t c = 0; c < columns_.size(); ++c) {
        columns_[c] = page_->add<VBox>(4, c == 0 ? "book_contents_left" : "book_contents_right");
        columns_[c]->clip_contents = true;
    }
    for (std::size_t i = 0; i < plan_.toc().size(); ++i) {
        const TocEntry& e = plan_.toc()[i];
        VBox* col = columns_[i < plan_.left_column_count() ? 0 : 1];
        auto* entry = col->add<BookEntry>("book_toc_" + std::to_string(e.number));
        const int target = e.target_page;
        entry->pressed.connect_forever([this, target] { go_to_page(target); });
        entries_.push_back(entry);
    }

    // The flat buttons sit in frames with room for their shadows, each
    // frame drawn into a picture of its own, again only when its button
    // changes (under the pointer, pressed, a new language): their slanted
    // text is drawn sheared, which costs more than copying a picture.
    auto framed = [this](std::unique_ptr<Button> b) {
        auto* frame = page_->add<BookPage>(b->name() + "_frame");
        frame->cache_as_image = true;
        return frame->add_child(std::move(b));
    };
    prev_ = framed(book_flat("<", UIHelpers::TEAL_DARK, Color::white(), "book_prev"));
    prev_->pressed.connect_forever([this] { previous_page(); });
    next_ = framed(book_flat(">", UIHelpers::TEAL_DARK, Color::white(), "book_next"));
    next_->pressed.connect_forever([this] { next_page(); });
    contents_ = framed(book_flat("", UIHelpers::HONEY.darkened(0.05f), K::BOOK_TEXT_COLOR, "book_contents"));
    contents_->pressed.connect_forever([this] { go_to_page(1); });
    close_ = page_->add_child(UIHelpers::make_close_button(36));
    close_->set_name("book_close");
    close_->oblique = true;
    close_->pressed.connect_forever([this] {
        if (audio_) audio_->play_sfx_path(CLICK, CLICK_DB);
        closed.emit();
    });
    // So are the close button (it has no shadow) and the contents columns.
    for (Node* n : std::initializer_list<Node*>{close_, columns_[0], columns_[1]}) n->cache_as_image = true;

    keep(loc_.language_changed.connect([this](const std::string&) {
        _update_page_content();
        // A picture missing in one language only swaps the picture for its text.
        _update_nav_state();
    }));
    _update_page_content();
    _update_nav_state();
}

void PetBook::next_page() {
    if (turns_.next()) _start_turn();
}

void PetBook::previous_page() {
    if (turns_.previous()) _start_turn();
}

void PetBook::go_to_page(int page) {
    if (turns_.go_to(page)) _start_turn();
}

void PetBook::_start_turn() {
    if (audio_) audio_->play_sfx_path(CLICK, CLICK_DB);
    _show_frame(turns_.frame());
    _update_nav_state();
}

void PetBook::_show_frame(int frame) {
    // A missing frame leaves the previous one in place.
    if (frame < 0 || frame >= static_cast<int>(frames_.size())) return;
    if (const Picture* source = frame_sources_[static_cast<std::size_t>(frame)].get()) {
        flip_->show(std::to_string(frame), source);
        shown_frame_ = frame;
    }
}

void PetBook::draw(const Painter& p) const {
    // While the page rests, the flip frames not drawn yet are made, one per
    // frame, ready for the next turn.
    if (!turns_.busy()) flip_->prepare_ahead(p.r.view_scale());
}

void PetBook::process(double dt) {
    if (!turns_.busy()) return;
    const bool ended = turns_.advance(dt);
    _show_frame(turns_.frame());
    if (ended) _end_turn();
}

void PetBook::_end_turn() {
    _update_page_content();
    _update_nav_state();
}

void PetBook::_update_page_content() {
    contents_title_->set_text(loc_.t("book_series_title"));
    contents_->set_label(loc_.t("book_toc_title"));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TocEntry& e = plan_.toc()[i];
        entries_[i]->set_text(std::to_string(e.number) + ". " + loc_.book_chapter_title(e.chapter));
    }
    const int page = turns_.current_page();
    // What a page shows follows from the page, the language and the frame
    // the flip rests on alone (and the box, whose change lets every kept
    // picture go).
    content_key_ = std::to_string(page) + "/" + loc_.lang + "/" + std::to_string(shown_frame_);
    rest_frame_->set_image(frames_[static_cast<std::size_t>(shown_frame_)]);
    if (page >= 2) {
        content_ = page_content(plan_, page, loc_, [](std::string_view p) { return assets().exists(p); });
        left_title_->set_text(content_.left_title);
        indicator_->set_text(content_.indicator);
        left_picture_->set_image(content_.left_image.empty() ? nullptr : assets().image(content_.left_image));
        left_text_->set_spans(content_.left_text);
        right_title_->set_text(content_.right_title);
        right_text_->set_spans(content_.right_text);
        right_picture_->set_image(content_.right_image.empty() ? nullptr : assets().image(content_.right_image));
        for (const ImagePtr& img : {left_picture_->image(), right_picture_->image()}) {
            if (!img || std::find(recent_pictures_.begin(), recent_pictures_.end(), img) != recent_pictures_.end())
                continue;
            recent_pictures_.push_back(img);
            if (recent_pictures_.size() > 2 * KEPT_PAGES) recent_pictures_.pop_front();
        }
    }
    laid_out_once_ = false;  // lay out again for the new content
}

void PetBook::_update_nav_state() {
    const int page = turns_.current_page();
    const bool rest = !turns_.busy();
    const bool chapter = page >= 2 && rest;
    prev_->set_visible(chapter);
    contents_->set_visible(chapter);
    next_->set_visible(rest && page < plan_.total_pages());
    left_title_->set_visible(chapter && content_.left_title_shown);
    left_picture_->set_visible(chapter && !content_.left_image.empty());
    left_text_->set_visible(chapter && content_.left_image.empty());
    right_title_->set_visible(chapter && content_.right_title_shown);
    right_text_->set_visible(chapter && content_.has_right_content);
    right_picture_->set_visible(chapter && !content_.right_image.empty());
    indicator_->set_visible(chapter);
    contents_title_->set_visible(page == 1 && rest);
    sheet_->set_visible(rest);
    flip_->set_visible(!rest);
    for (VBox* c : columns_) c->set_visible(page == 1 && rest);
    close_->set_visible(true);
}

void PetBook::arrange() {
    // The layout changes only with the box or the page's content.
    if (laid_out_once_ && size() == laid_out_size_) return;
    if (size().x <= 1 || size().y <= 1) return;
    _layout_controls();
    laid_out_once_ = true;
    laid_out_size_ = size();
}

void PetBook::_layout_controls() {
    const float band = std::min(size().y, size().x / MIN_ASPECT);
    page_->fit({0, (size().y - band) / 2, size().x, band});
    const Vec2 box = page_->size();
    const BookView v = book_view(box.x, box.y);
    const bool android = android_;
    const double s = book_control_scale(box.x, box.y, android);
    scale_ = s;
    const float col_w = v.size(K::PAGE_COL_WIDTH, 0).x;
    const auto f = [s](double base) { return static_cast<float>(px(base * s)); };

    backdrop_->Node::fit({0, 0, box.x, box.y});
    flip_->fit({0, 0, box.x, box.y});
    for (auto& source : frame_sources_) {
        if (source) source->Node::fit({0, 0, box.x, box.y});
    }
    sheet_->fit({0, 0, box.x, box.y});
    sheet_source_->fit({0, 0, box.x, box.y});
    rest_frame_->Node::fit({0, 0, box.x, box.y});

    const Vec2 nav{f(46), f(46)};
    prev_->look.font_size = next_->look.font_size = f(22);
    // A framed button lies SHADOW_ROOM in from its frame's edges.
    const auto place_framed = [](Button* b, Rect r) {
        b->parent()->fit({r.x - SHADOW_ROOM, r.y - SHADOW_ROOM, r.w + 2 * SHADOW_ROOM, r.h + 2 * SHADOW_ROOM});
        b->fit({SHADOW_ROOM, SHADOW_ROOM, r.w, r.h});
    };
    place_framed(prev_, centred(v.point(0.145, 0.9), nav));
    place_framed(next_, centred(v.point(0.855, 0.9), nav));
    contents_->look.font_size = f(16);
    place_framed(contents_, centred(v.point(0.28, 0.86), {f(150), f(44)}));
    close_->look.font_size = static_cast<float>(px(36 * s * 0.42));
    close_->fit(centred(v.point(0.82, 0.12), {f(36), f(36)}));

    // A text block keeps its size; its font shrinks (to no less than
    // MIN_FONT_SHARE of its own) until the text fits the room it has, so a
    // long title stays clear of the close button and a long body of the
    // buttons below it.
    auto fitted_font = [&](Label* l, float font, float width, float height) {
        const float least = std::floor(font * MIN_FONT_SHARE);
        for (float size = font;; size -= 1) {
            const FontStyle style{size, false, true};
            const Vec2 need = l->wrap() ? layout_text(l->spans(), style, width).size : fonts().measure(l->text(), style);
            if ((need.x <= width + 0.5f && need.y <= height + 0.5f) || size <= least) return size;
        }
    };
    auto text_block = [&](Label* l, Vec2 at, float width, float height, float room_w, float room_h, float font) {
        l->set_font(FontStyle{fitted_font(l, font, room_w, room_h), false, true});
        // Text blocks do not scroll: they grow to fit their text.
        const float need = layout_text(l->spans(), l->font(), width).size.y;
        l->fit({at.x, at.y, width, std::max(height, need)});
    };
    const float title_h = static_cast<float>(K::TITLE_HEIGHT * s);
    const Vec2 close_at = v.point(0.82, 0.12);
    const float close_half = f(36) / 2;
    {
        const Vec2 at = v.point(content_.title_left_fx, K::TITLE_FY);
        // The left title may start left of the column but must not reach over the spine.
        const float room = v.point(0.5, 0).x - at.x - 4;
        text_block(left_title_, at, col_w, title_h, std::min(col_w, room), title_h * 1.4f, f(23));
    }
    {
        const Vec2 at = v.point(K::RIGHT_FX, K::TITLE_FY);
        // Centred in its column, the right title keeps clear of the close button.
        const float centre = at.x + col_w / 2;
        const float room = std::min(col_w, 2 * (close_at.x - close_half - 6 - centre));
        text_block(right_title_, at, col_w, title_h, std::max(room, col_w * 0.5f), title_h * 1.4f, f(23));
    }
    text_block(contents_title_, v.point(K::LEFT_FX, K::TITLE_FY), col_w, title_h, col_w, title_h * 1.4f, f(23));
    {
        const Vec2 at = v.point(K::LEFT_FX, K::BODY_FY);
        const float height = v.size(0, K::BODY_HEIGHT_FRAC).y;
        // The contents button sits on the block's lower edge.
        const float room = v.point(0.28, 0.86).y - f(44) / 2 - 4 - at.y;
        text_block(left_text_, at, col_w, height, col_w, std::min(height, room), f(17));
    }
    {
        const Vec2 at = v.point(K::RIGHT_FX, K::BODY_FY);
        const float height = v.size(0, K::BODY_HEIGHT_FRAC - 0.06).y;
        text_block(right_text_, at, col_w, height, col_w, height, f(15));
    }
    text_block(indicator_, v.point(K::RIGHT_FX, 0.86), col_w, f(24), col_w, f(24) * 2, f(14));

    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const Vec2 at = v.point(c == 0 ? K::LEFT_FX : K::RIGHT_FX, K::BODY_FY);
        columns_[c]->gap = f(4);
        columns_[c]->fit({at.x, at.y, col_w, v.size(0, K::BODY_HEIGHT_FRAC).y});
    }
    for (BookEntry* e : entries_) {
        e->set_font_size(f(16));
        e->set_min_size({0, f(30)});
    }

    const ChapterOverride none;
    const ChapterOverride& o = content_.override_record ? *content_.override_record : none;
    auto picture_size = [](const Picture* p) { return p->image() ? p->image()->size() : Vec2{}; };
    left_picture_->Node::fit(book_picture_node_rect(v, o.left_box(), o.left_fixed(), picture_size(left_picture_)));
    right_picture_->Node::fit(
        book_picture_node_rect(v, o.right_image_box, o.right_stable_image_size, picture_size(right_picture_)));

    // The page is laid out: the sheet shows its picture (made now unless kept).
    sheet_->show(content_key_, sheet_source_);
    if (turns_.current_page() >= 2) _write_debug_line();
}

void PetBook::_write_debug_line() {
    const std::string line = book_debug_line(
        size(), turns_.current_page(), content_.chapter, left_picture_->position(), left_picture_->size(),
        !content_.left_image.empty(), right_picture_->position(), right_picture_->size(), !content_.right_image.empty());
    std::cout << line << std::endl;
    if (data_dir_.empty()) return;
    std::ofstream out(data_dir_ / DEBUG_LOG_NAME, std::ios::app);
    if (out) out << line << '\n';
}

}  // namespace velmora

/*
 * Places the help and book buttons, plus the skip button in lightweight builds, and opens what
 * each leads to. step drives the skip button's blink and visibility each frame, while refresh
 * writes the number of skips left. The skip popups are free functions that need only the overlay
 * context, and using a skip reports back through a callback so that the host can refresh. The book
 * lives in a layer of its own, and the reference to it doubles as the record of whether it is
 * open.
 */
#include "screens/pet/corner_buttons.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/base_button.h"
#include "engine/button.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture_button.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "screens/book/pet_book.h"
#include "screens/pet/overlays/popup_parts.h"
#include "services/loc.h"

namespace velmora {

namespace {

using K = UIHelpers;

constexpr double CLICK_DB = -6.0;
constexpr double WELCOME_JINGLE_DB = -6.0;
constexpr Vec2 CORNER_ICON{124, 97};
constexpr float HELP_SIZE = 40;
constexpr float CORNER_BOTTOM = 16;
constexpr float HELP_TOP = 16;
constexpr float SKIP_GAP = 16;
constexpr float BADGE_HEIGHT = 24;
constexpr float TITLE_SIZE = 33, BODY_SIZE = 24;
// Blink: full opacity for the first 0.2 s of every 0.4 s, else faint.
constexpr double BLINK_PERIOD = 0.4, BLINK_ON = 0.2;
constexpr float BLINK_FAINT = 0.3f;
constexpr int BOOK_LAYER_ORDER = 10;

// The common frame of the skip popups: title and body, with the buttons left to the caller. Child
// names derive from `name`, so "skip_none_popup" gives "skip_none_popup_title". The popup can come
// back without a column, so callers test that before adding to it.
OverlayPopup skip_popup(const OverlayContext& ctx, const char* name, const std::string& title, const std::string& body,
                      Align body_align) {
    OverlayPopup p = ctx.make_popup({560, 0}, name, false);
    if (!p.column) return p;
    auto* t = p.column->add_child(UIHelpers::heading(title, TITLE_SIZE));
    t->set_name(std::string(name) + "_title");
    auto* b = p.column->add_child(UIHelpers::body(body, BODY_SIZE));
    b->set_name(std::string(name) + "_body");
    b->h_align = body_align;
    b->set_min_size({500, 0});
    return p;
}

}  // namespace

OverlayPopup show_skip_none(const OverlayContext& ctx) {
    OverlayPopup p = skip_popup(ctx, "skip_none_popup", ctx.loc.t("skip_none_title"), ctx.loc.t("skip_none_body"),
                              Align::begin);
    if (!p.column) return p;
    auto ok = UIHelpers::kit_button(ctx.loc.t("ok_button"), {220, 64});
    ok->set_name("skip_none_ok");
    add_closing_button(ctx, p, std::move(ok));
    return p;
}

OverlayPopup show_skip_confirm(const OverlayContext& ctx, std::function<void()> on_used) {
    OverlayPopup p = skip_popup(ctx, "skip_confirm_popup", ctx.loc.t("skip_confirm_title"),
                              ctx.loc.t("skip_confirm_body"), Align::centre);
    if (!p.column) return p;
    auto* row = p.column->add<HBox>(16, "skip_confirm_buttons");
    row->alignment = Align::centre;
    // The buttons sit in a row, so they close the popup themselves.
    auto no = UIHelpers::kit_button(ctx.loc.t("no"), {180, 64});
    no->set_name("skip_confirm_no");
    auto yes = UIHelpers::flat_button(ctx.loc.t("yes"), {180, 64}, K::RED);
    yes->set_name("skip_confirm_yes");
    Button* n = row->add_child(std::move(no));
    Button* y = row->add_child(std::move(yes));
    // Shared by both handlers, so the first press of either button settles the matter. Without it
    // a second press on "yes" before the popup is gone would use another skip.
    auto done = std::make_shared<bool>(false);
    n->pressed.connect_forever([ctx, p, done] {
        if (*done) return;
        *done = true;
        ctx.sfx(SFX_CLICK, -8.0);
        close_popup(p);
    });
    y->pressed.connect_forever([ctx, p, done, on_used = std::move(on_used)] {
        if (*done) return;
        *done = true;
        ctx.sfx(SFX_CLICK, -8.0);
        // The skip is used before on_used runs, so a refresh made there reads the state after the
        // use.
        ctx.actions.use_skip();
        close_popup(p);
        if (on_used) on_used();
    });
    return p;
}

OverlayPopup show_skip_welcome(const OverlayContext& ctx, std::function<void()> on_ok) {
    OverlayPopup p = skip_popup(ctx, "skip_welcome_popup", ctx.loc.t("skip_welcome_title"),
                              ctx.loc.t("skip_welcome_body"), Align::centre);
    if (!p.column) return p;
    auto ok = UIHelpers::kit_button(ctx.loc.t("ok_button"), {220, 64});
    ok->set_name("skip_welcome_ok");
    add_closing_button(ctx, p, std::move(ok), std::move(on_ok));
    // Placed after the column check, so the jingle is not heard when the popup could not be built.
    ctx.sfx(SFX_JINGLE, WELCOME_JINGLE_DB);
    return p;
}

bool offer_skip_welcome(const OverlayContext& ctx, std::function<void()> on_ok) {
    // Without a pet, or with no bonus pending, nothing is touched and on_ok is dropped uncalled.
    if (!ctx.pet().exists || !ctx.pet().skip_welcome_bonus_pending) return false;
    // One-shot: cleared as it is shown, so a restart does not show it again.
    ctx.actions.take_skip_welcome();
    show_skip_welcome(ctx, std::move(on_ok));
    return true;
}

CornerButtons::CornerButtons(const OverlayContext& ctx, PetHost host, bool mobile_scaling)
    : Node("corner_buttons"), ctx_(ctx), host_(std::move(host)) {
    place(Anchor::full_rect);
    // This node covers its whole parent, so it must let the pointer through to whatever lies
    // beneath it; the buttons inside still take their own presses.
    pointer_filter = PointerFilter::ignore;
    const float margin = ctx_.edge_margin();

    const float help = mobile_scaling ? HELP_SIZE * K::MOBILE_SCALE : HELP_SIZE;
    auto help_button = UIHelpers::make_image_button(HELP_ICON, {help, help});
    help_button->set_name("help_button");
    PictureButton* h = add_child(std::move(help_button));
    h->place(Anchor::top_left, {help, help}, {margin, HELP_TOP});
    h->pressed.connect_forever([this] { on_help_pressed(); });

    auto book_button = UIHelpers::make_image_button(BOOK_ICON, CORNER_ICON);
    book_button->set_name("book_button");
    PictureButton* b = add_child(std::move(book_button));
    b->place(Anchor::bottom_left, CORNER_ICON, {margin, CORNER_BOTTOM});
    b->pressed.connect_forever([this] { open_book(); });

    // In other builds _skip_wrap stays null, which step and refresh test before touching the
    // button.
    if (ctx_.lightweight) _build_skip_button();
}

void CornerButtons::_build_skip_button() {
    auto* wrap = add<Node>("skip_wrap");
    // Sits to the right of the book button: with an edge margin of 20 its left edge is at 20 + 124
    // + 16 = 160.
    wrap->place(Anchor::bottom_left, CORNER_ICON, {ctx_.edge_margin() + CORNER_ICON.x + SKIP_GAP, CORNER_BOTTOM});
    auto button = UIHelpers::make_image_button(SKIP_ICON, CORNER_ICON);
    button->set_name("skip_button");
    PictureButton* s = wrap->add_child(std::move(button));
    s->place(Anchor::full_rect);
    s->pressed.connect_forever([this] { on_skip_pressed(); });
    auto* strip = wrap->add<ColorRect>(Color{0, 0, 0, 0.72f}, "skip_badge");
    strip->place(Anchor::bottom_wide, {0, BADGE_HEIGHT});
    // The count strip covers the lower part of the button, so it ignores the pointer and presses
    // there still reach the button.
    strip->pointer_filter = PointerFilter::ignore;
    _skip_badge_lbl = strip->add<Label>("0", 15, Color::white(), "skip_count");
    _skip_badge_lbl->h_align = _skip_badge_lbl->v_align = Align::centre;
    _skip_badge_lbl->place(Anchor::full_rect);
    _skip_wrap = wrap;
    // Hidden until step or refresh finds a reason to show it.
    wrap->hide();
}

// The blink counts as well, so a button whose skippable state ends early stays until the blink has
// run out.
bool CornerButtons::_skip_visible() const { return ctx_.pet().skippable || _skip_blink_timer > 0; }

void CornerButtons::step(double dt) {
    const bool active = ctx_.pet().skippable;
    // Only the change from not skippable to skippable starts the blink. Testing `active` alone
    // would restart the timer every frame and the blink would never end.
    if (active && !_was_skippable_timer_active) start_skip_blink();
    _was_skippable_timer_active = active;
    if (!_skip_wrap) {
        // The timer runs down even without a button, so the blink state ends on time in every
        // build.
        _skip_blink_timer = std::max(0.0, _skip_blink_timer - dt);
        return;
    }
    if (_skip_blink_timer > 0) {
        _skip_blink_timer = std::max(0.0, _skip_blink_timer - dt);
        // The timer holds the time left, counting down from 2.0. At 1.9 the remainder is 0.3 and
        // the button is faint; at 1.7 it is 0.1 and the button is full.
        const bool on = std::fmod(_skip_blink_timer, BLINK_PERIOD) < BLINK_ON;
        _skip_wrap->set_opacity(on || _skip_blink_timer == 0 ? 1.f : BLINK_FAINT);
    } else {
        _skip_wrap->set_opacity(1.f);
    }
    // Comes after the countdown, so the button disappears in the very frame the blink ends if the
    // pet is no longer skippable.
    _skip_wrap->set_visible(_skip_visible());
}

void CornerButtons::refresh() {
    if (!_skip_wrap) return;
    // The count is written here and not in step, so a changed number of skips shows only after a
    // refresh.
    _skip_badge_lbl->set_text(std::to_string(ctx_.pet().available_skips));
    _skip_wrap->set_visible(_skip_visible());
}

void CornerButtons::on_skip_pressed() {
    ctx_.sfx(SFX_CLICK, CLICK_DB);
    // Tested before skippable, so a player with no skips left gets the explanation even if the
    // timer has just ended.
    if (ctx_.pet().available_skips <= 0) {
        show_skip_none(ctx_);
        return;
    }
    // The timer may have ended in this very frame: then nothing opens.
    if (!ctx_.pet().skippable) return;
    show_skip_confirm(ctx_, [this] {
        if (host_.refresh) host_.refresh();
    });
}

void CornerButtons::on_help_pressed() {
    ctx_.sfx(SFX_CLICK, CLICK_DB);
    OverlayPopup p = ctx_.make_popup({480, 0}, "help_popup", false);
    if (!p.column) return;
    auto* title = p.column->add_child(UIHelpers::heading(ctx_.loc.t("help_popup_title"), 30));
    title->set_name("help_title");
    struct Link {
        const char* key;
        const char* name;
        const std::string* url;
    };
    const Link links[] = {{"help_view_roadmap", "help_roadmap", &host_.help_roadmap_url},
                          {"help_report_bug", "help_report_bug", &host_.help_report_bug_url},
                          {"help_contact_dev", "help_contact", &host_.help_contact_url}};
    for (const Link& l : links) {
        auto b = UIHelpers::kit_button(ctx_.loc.t(l.key), {400, 64});
        b->set_name(l.name);
        Button* raw = p.column->add_child(std::move(b));
        // Copied for the handler, since the links array is local and gone by the time a button is
        // pressed. An empty address still gives the click but opens nothing.
        const std::string url = *l.url;
        // The popup stays open: the player may want another link.
        raw->pressed.connect_forever([this, url] {
            ctx_.sfx(SFX_CLICK, CLICK_DB);
            if (!url.empty() && host_.open_url) host_.open_url(url);
        });
    }
    auto close = UIHelpers::flat_button(ctx_.loc.t("close"), {200, 56}, K::RED);
    close->set_name("help_close");
    close_on_escape(p.layer, add_closing_button(ctx_, p, std::move(close)));
}

void CornerButtons::open_book() {
    if (book_open()) return;
    // A true result ends this call, and the callback tries again later. That retry starts from the
    // top, so it does nothing if a book has been opened meanwhile, and the reference makes it
    // harmless once this node is gone.
    if (wait_for_files("pet/book", [me = ref_as<CornerButtons>()] {
            if (CornerButtons* c = me.get()) c->open_book();
        }))
        return;
    ctx_.sfx(SFX_CLICK, CLICK_DB);
    if (host_.book_opened) host_.book_opened();

    // A layer of its own, so the book lies over the screen like a popup.
    auto layer = std::make_unique<Node>("book_layer");
    layer->place(Anchor::full_rect);
    layer->set_z_index(BOOK_LAYER_ORDER);
    auto book = std::make_unique<PetBook>(PetBookDeps{ctx_.loc, ctx_.audio, host_.data_dir, host_.android});
    PetBook* raw = layer->add_child(std::move(book));
    // The book's right edge as a share of the width. On a screen 1000 wide it ends at 880 + 4 =
    // 884 on Android and at 750 + 4 = 754 elsewhere, offset included.
    const float right = host_.android ? 0.88f : static_cast<float>(BOOK_RIGHT_EDGE);
    raw->set_anchors(0, 0, right, 1);
    if (host_.android) raw->set_offsets(28, -55, 4, 0);
    else raw->set_offsets(28, -43, 4, -67);
    raw->closed.connect_forever([this] { close_book(); });
    // Escape goes through the book's own close button, found by name, so renaming "book_close" in
    // the book would break this link.
    close_on_escape(layer.get(), raw->find_as<BaseButton>("book_close"));
    _book = raw->ref_as<PetBook>();
    // The host may put the layer elsewhere in the tree; without such a host it becomes a child of
    // this node. The node that comes back is remembered so that close_book can remove the whole
    // layer.
    Node* placed = host_.lay_over ? host_.lay_over(std::move(layer)) : add_child(std::move(layer));
    book_layer_ = placed ? placed->ref() : NodeRef<Node>{};
}

void CornerButtons::close_book() {
    if (!book_open()) return;
    // Freeing the layer takes the book with it. The book alone is freed only when no layer is on
    // record, as when lay_over returned null.
    if (Node* l = book_layer_.get()) l->queue_free();
    else if (PetBook* b = _book.get()) b->queue_free();
    // Both references are cleared before the host is told, so book_open is already false inside
    // book_closed and a second close returns at once.
    _book = {};
    book_layer_ = {};
    if (host_.book_closed) host_.book_closed();
}

}  // namespace velmora

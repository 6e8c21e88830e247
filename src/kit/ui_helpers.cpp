/*
 * Builds the interface's shared widgets and drawn icons, and assembles the gear with its drop-down
 * box of sound and language controls. The factories hand ownership to the caller, while
 * attach_top_right_controls adds its nodes to the parent and keeps raw pointers to them in signal
 * handlers. Those handlers look up services() again on each click, so an absent service leaves a
 * control without its effect. Sizes are applied at once and, in a phone browser, a second time
 * when the window width has settled.
 */
#include "kit/ui_helpers.h"

#include <cmath>
#include <numbers>

#include "asset_paths.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "kit/audio_manager.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

constexpr float TOP_RIGHT_MARGIN = 16;
constexpr float TOP_RIGHT_MOBILE_EXTRA = 24;
constexpr float GEAR_SIZE = 40;
constexpr float GEAR_TOP = 16;
constexpr float BOX_WIDTH = 256;
constexpr float BOX_HEIGHT = 48;
constexpr float BOX_ROW_HEIGHT = 40;
constexpr int SETTLE_MAX_FRAMES = 30;
constexpr float LANG_FONT = 18;

// The first margin is used for left and right, the second for top and bottom: {14, 8} becomes 14,
// 8, 14, 8.
StyleBox flat_look(Color fill, float radius, Vec2 margins_lr_tb) {
    return StyleBox::flat(fill, radius).with_margins(margins_lr_tb.x, margins_lr_tb.y, margins_lr_tb.x, margins_lr_tb.y);
}

// A hover bump: on enter, the pivot moves to the centre and the scale (and
// optionally the tint) animate; on exit they animate back. A new hover ends
// the previous animation.
void add_hover_bump(Node* node, float scale, double seconds, std::optional<Color> tint, double tint_seconds) {
    // The outer pointer is one slot shared by the enter and exit handlers, which hold separate
    // copies of animate. Without it, leaving the node could not stop the tween that entering had
    // started, and both would drive the scale at once.
    auto running = std::make_shared<std::shared_ptr<Tween>>();
    auto animate = [node, running, seconds, tint_seconds](Vec2 to_scale, std::optional<Color> to_tint) {
        if (*running) (*running)->kill();
        // Recomputed on every hover, since the node may have been resized since the last one.
        node->set_pivot_centre();
        auto t = node->create_tween();
        // Scale and tint run together, each with its own duration, instead of one after the other.
        t->set_parallel();
        t->prop(node, TweenProp::scale, to_scale, seconds, Ease::cubic_out);
        if (to_tint) t->prop(node, TweenProp::tint, *to_tint, tint_seconds, Ease::linear);
        *running = t;
    };
    // The slots live in the node's own signals, so they die with it.
    node->mouse_entered.connect_forever([animate, scale, tint] { animate({scale, scale}, tint); });
    // White is the untinted state. When the hover has no tint, none is passed here either, so a
    // tint set on the node by other code is left alone.
    node->mouse_exited.connect_forever([animate, tint] {
        animate({1, 1}, tint ? std::optional<Color>(Color::white()) : std::nullopt);
    });
}

void play_click() {
    if (AudioManager* audio = services().audio) audio->play_sfx_path(UIHelpers::CLICK_SOUND, UIHelpers::CLICK_DB);
}

// With an App this is the output width, not the design width; DESIGN_WIDTH only stands in when
// there is no App.
float window_width() {
    if (App* app = services().app) return app->output_size().x;
    return DESIGN_WIDTH;
}

// The window width the phone browser settles on: checked once a frame until
// it stops changing, for at most SETTLE_MAX_FRAMES. Each step is a callback
// owned by `box`, so the wait ends with it.
struct SettleWait {
    float last;
    int frames = 0;
    std::function<void(bool)> apply;
};

// Each call registers one callback and returns, so the repetition does not deepen the stack. With
// a starting width of 800 and frames reporting 400 and 400, the first check stores 400 and waits
// again, and the second finds it unchanged and applies the scaling for 400. At the frame limit the
// current width is used even if it is still changing.
void wait_for_settled_width(Node& box, const std::shared_ptr<SettleWait>& wait) {
    box.after_frames(1, [&box, wait] {
        const float now = window_width();
        ++wait->frames;
        if (now == wait->last || wait->frames >= SETTLE_MAX_FRAMES) {
            if (Loc* l = services().loc) wait->apply(UIHelpers::uses_mobile_scaling(*l, now));
            return;
        }
        wait->last = now;
        wait_for_settled_width(box, wait);
    });
}

}  // namespace

// ---- icons -------------------------------------------------------------------

void UIHelpers::paint_speaker(Canvas& c, Vec2 size, bool muted) {
    // Only the centre follows the size; the shapes keep fixed offsets from it. It sits left of the
    // middle to leave room for the waves or the cross: in a 100 by 40 area the centre is (34, 20)
    // and the cross ends at x = 55.
    const float cx = 0.34f * size.x, cy = 0.5f * size.y;
    const Color white = Color::white();
    c.fill_polygon({{cx - 9, cy - 5}, {cx - 2, cy - 5}, {cx + 7, cy - 12}, {cx + 7, cy + 12}, {cx - 2, cy + 5}, {cx - 9, cy + 5}},
                   white);
    if (muted) {
        c.stroke_line({cx + 10, cy - 9}, {cx + 21, cy + 9}, 3, white);
        c.stroke_line({cx + 21, cy - 9}, {cx + 10, cy + 9}, 3, white);
    } else {
        // The angles are radians either side of zero, so both arcs open around the rightward
        // direction, away from the speaker.
        c.stroke_arc({cx + 8, cy}, 7, -0.7f, 0.7f, 2.2f, 8, white);
        c.stroke_arc({cx + 8, cy}, 12.5f, -0.6f, 0.6f, 2.2f, 8, white);
    }
}

// Unlike the speaker, every measure here is a fraction of the size, so the lock scales with its
// badge. At 20 by 20 the body starts at (4, 8.4) and measures 12 by 9.2. With y growing downwards,
// the arc from pi to two pi is the upper half of the circle, which forms the shackle.
void UIHelpers::paint_padlock(Canvas& c, Vec2 size) {
    const Color white{1, 1, 1, 0.95f};
    const float w = size.x, h = size.y;
    c.fill_rect({0.2f * w, 0.42f * h, 0.6f * w, 0.46f * h}, white);
    c.stroke_arc({0.5f * w, 0.4f * h}, 0.24f * w, std::numbers::pi_v<float>, 2 * std::numbers::pi_v<float>, 0.11f * w, 12,
                 white);
}

SpeakerIcon::SpeakerIcon(bool muted) : muted_(muted) {
    // set_sound_toggle_state finds the icon by this name, so the two must change together.
    set_name("speaker_icon");
    set_painter([this](Canvas& c, Vec2 size) { UIHelpers::paint_speaker(c, size, muted_); });
}

void SpeakerIcon::set_muted(bool m) {
    muted_ = m;
    // The painter reads muted_ only when it runs, so the new state needs a redraw to show.
    redraw();
}

// ---- factories -----------------------------------------------------------------

bool UIHelpers::uses_mobile_scaling(const Loc& loc, float width) {
    if (!WEB_UI_SCALE_ENABLED || !loc.is_mobile_web) return false;
    return loc.platform() == PlatformKind::android || width >= MOBILE_MIN_WINDOW_WIDTH;
}

// The min_size is a lower bound and clip_text is off, so a long translated label is not cut to the
// button. The button keeps its own width, centred, instead of filling its container.
std::unique_ptr<Button> UIHelpers::kit_button(std::string label, Vec2 min_size) {
    auto b = std::make_unique<Button>(std::move(label));
    b->set_min_size(min_size);
    b->h_flags.fill = false;
    b->h_flags.align = Align::centre;
    b->focus_on_click = false;
    b->clip_text = false;
    b->look.normal = StyleBox::flat(HONEY, 20)
                         .with_margins(22, 12, 22, 12)
                         .with_border(3, darken(HONEY, 0.18f))
                         .with_shadow({0, 0, 0, 0.18f}, 5, {0, 4});
    // The other states are copies of the finished normal box, so its border, margins and shadow
    // must be set before this point. Disabled keeps the normal look unchanged.
    b->look.hover = b->look.normal;
    b->look.hover.bg = lighten(HONEY, 0.08f);
    b->look.pressed = b->look.normal;
    b->look.pressed.bg = darken(HONEY, 0.08f);
    b->look.disabled = b->look.normal;
    b->look.font_color = INK;
    b->look.font_size = 22;
    add_hover_bump(b.get(), 1.05f, 0.12, Color{0.94f, 0.94f, 0.94f, 1}, 0.1);
    return b;
}

// Follows the same scheme of copied states as kit_button, but has no hover bump and leaves the
// container's alignment flags alone.
std::unique_ptr<Button> UIHelpers::flat_button(std::string label, Vec2 min_size, Color color) {
    auto b = std::make_unique<Button>(std::move(label));
    b->set_min_size(min_size);
    b->focus_on_click = false;
    b->clip_text = false;
    b->look.normal = flat_look(color, 16, {14, 8}).with_shadow({0, 0, 0, 0.15f}, 4, {0, 3});
    b->look.hover = b->look.normal;
    b->look.hover.bg = lighten(color, 0.08f);
    b->look.pressed = b->look.normal;
    b->look.pressed.bg = darken(color, 0.08f);
    b->look.disabled = b->look.normal;
    b->look.font_color = Color::white();
    b->look.font_size = 20;
    return b;
}

std::unique_ptr<ColorRect> UIHelpers::make_dot(bool filled, Color color, float diameter) {
    const Color fill = filled ? color : Color{0.55f, 0.5f, 0.42f, 0.28f};
    auto d = std::make_unique<ColorRect>(fill);
    // The radius is rounded down to a whole unit: a diameter of 15 gives 7. An unfilled dot
    // ignores the colour passed in and uses the faint grey-brown.
    d->box = StyleBox::flat(fill, std::floor(diameter / 2));
    d->set_min_size({diameter, diameter});
    d->set_size({diameter, diameter});
    d->h_flags.fill = d->v_flags.fill = false;
    d->pointer_filter = PointerFilter::ignore;
    return d;
}

// Replaces all four boxes and the font colour, so it can be called again on each language change.
// The font size is not touched, because the mobile scaling sets it separately.
void UIHelpers::style_lang_button(Button* button, bool active) {
    if (!button) return;
    const Color fill = active ? darken(HONEY, 0.05f) : darken(CREAM, 0.04f);
    StyleBox normal = flat_look(fill, 12, {10, 4});
    if (active) normal.with_border(3, TEAL_DARK);
    // Copied after the border is added, so the active language keeps its outline while hovered or
    // pressed.
    StyleBox lit = normal;
    lit.bg = lighten(fill, 0.08f);
    button->look.normal = normal;
    button->look.disabled = normal;
    button->look.hover = lit;
    button->look.pressed = lit;
    button->look.font_color = active ? INK : lighten(INK, 0.35f);
}

std::unique_ptr<Button> UIHelpers::make_sound_toggle_button(bool muted, Vec2 min_size) {
    auto b = flat_button("", min_size, TEAL_DARK);
    auto* icon = b->add<SpeakerIcon>(muted);
    icon->place(Anchor::full_rect);
    // The icon covers the whole button; ignoring the pointer lets hovers and clicks reach the
    // button beneath.
    icon->pointer_filter = PointerFilter::ignore;
    return b;
}

void UIHelpers::set_sound_toggle_state(Button* button, bool muted) {
    if (!button) return;
    // A button without such an icon is left as it is.
    if (auto* icon = button->find_as<SpeakerIcon>("speaker_icon")) icon->set_muted(muted);
}

std::unique_ptr<ColorRect> UIHelpers::lock_badge(Vec2 size) {
    const Color fill = darken(INK, 0.1f);
    auto badge = std::make_unique<ColorRect>(fill);
    // Half the width as radius makes a circle only when the size is square.
    badge->box = StyleBox::flat(fill, size.x / 2);
    badge->set_min_size(size);
    badge->set_size(size);
    badge->h_flags.fill = badge->v_flags.fill = false;
    // Neither the badge nor its padlock takes the pointer, so whatever it marks still receives the
    // clicks.
    badge->pointer_filter = PointerFilter::ignore;
    auto* lock = badge->add<Painted>([](Canvas& c, Vec2 s) { paint_padlock(c, s); }, "padlock");
    lock->place(Anchor::full_rect);
    lock->pointer_filter = PointerFilter::ignore;
    return badge;
}

std::unique_ptr<PictureButton> UIHelpers::make_image_button(std::string_view path, Vec2 size) {
    auto b = std::make_unique<PictureButton>();
    dress_image_button(*b, path, size);
    return b;
}

void UIHelpers::dress_image_button(PictureButton& b, std::string_view path, Vec2 size) {
    b.set_image(assets().image(path));
    b.set_min_size(size);
    b.set_size(size);
    b.focus_on_click = false;
    // Call this once per button: each call connects another permanent pair of hover handlers with
    // its own tween slot, and these would not stop one another. To change only the picture later,
    // use set_image.
    add_hover_bump(&b, 1.06f, 0.1, std::nullopt, 0);
}

std::unique_ptr<Button> UIHelpers::make_close_button(float diameter) {
    auto b = std::make_unique<Button>("X");
    b->set_min_size({diameter, diameter});
    b->focus_on_click = false;
    b->look.normal = StyleBox::flat(TEAL_DARK, diameter / 2);
    b->look.hover = StyleBox::flat(lighten(TEAL_DARK, 0.15f), diameter / 2);
    b->look.pressed = b->look.hover;
    b->look.disabled = b->look.normal;
    b->look.font_color = Color::white();
    // A diameter of 40 gives a font size of 16, from 16.8 rounded down, and corners of radius 20.
    b->look.font_size = std::floor(diameter * 0.42f);
    return b;
}

std::unique_ptr<Label> UIHelpers::heading(std::string text, float font_size, Color color) {
    auto l = std::make_unique<Label>(std::move(text), font_size, color);
    l->set_font(FontStyle{font_size, true, false});
    l->h_align = Align::centre;
    return l;
}

std::unique_ptr<Label> UIHelpers::body(std::string text, float font_size, Color color) {
    auto l = std::make_unique<Label>(std::move(text), font_size, color);
    l->set_wrap(true);
    return l;
}

std::unique_ptr<Picture> UIHelpers::sprite_rect(std::string_view path, Vec2 min_size) {
    auto p = std::make_unique<Picture>(assets().image(path), Fit::contain);
    // The layout then takes min_size instead of the image's own dimensions, and the picture is
    // fitted inside without distortion.
    p->use_image_size = false;
    p->set_min_size(min_size);
    p->pointer_filter = PointerFilter::ignore;
    return p;
}

CareBar UIHelpers::care_bar(std::string title, Color fill_color) {
    CareBar out;
    out.root = std::make_unique<VBox>(3);
    out.root->h_flags.expand = true;
    out.root->h_flags.fill = true;
    out.root->add<Label>(std::move(title), 16, INK);
    auto* bar = out.root->add<ProgressBar>();
    bar->set_min_size({0, 20});
    bar->show_percentage = false;
    bar->min_value = 0;
    bar->max_value = 100;
    bar->set_value(100);
    bar->track = StyleBox::flat({1, 1, 1, 0.55f}, 10).with_border(2, {0, 0, 0, 0.85f});
    bar->fill = StyleBox::flat(fill_color, 10).with_border(2, {0, 0, 0, 0.85f});
    // A plain pointer into the tree that root owns: it is valid only while that tree lives, also
    // after root has been moved into a parent. The bar starts full until the caller sets a value.
    out.bar = bar;
    return out;
}

std::string UIHelpers::breed_sprite_path(std::string_view breed_id) {
    return asset::sprites::characters::dir + std::string(breed_id) + "_idle.png";
}

std::string UIHelpers::breed_age_sprite_path(std::string_view breed_id, std::string_view age_bucket) {
    // An empty bucket means adult. For any other, the age goes between breed and suffix, as in
    // "<breed>_<age>_idle.png", and a picture that does not exist falls back to the adult one. The
    // adult path itself is not checked.
    if (age_bucket.empty() || age_bucket == "adult") return breed_sprite_path(breed_id);
    std::string candidate =
        asset::sprites::characters::dir + std::string(breed_id) + "_" + std::string(age_bucket) + "_idle.png";
    return assets().exists(candidate) ? candidate : breed_sprite_path(breed_id);
}

// ---- the top-right controls ------------------------------------------------------

Panel* UIHelpers::attach_top_right_controls(Node& parent) {
    // The box starts hidden, and it is what the function returns; the gear is its sibling under
    // the parent.
    Loc* loc = services().loc;
    auto* gear = parent.add_child(make_image_button(asset::ui::icon_settings, {GEAR_SIZE, GEAR_SIZE}));
    gear->set_name("top_right_gear");
    gear->hover_caption.clear();
    auto* box = parent.add<Panel>("HudPanel", "top_right_box");
    // The theme's margins would make the box taller than its 48 units; the
    // row keeps the theme's sides and is centred in the height.
    StyleBox box_style = theme().panel("HudPanel");
    // Indices 1 and 3 are top and bottom; each gets (48 - 40) / 2 = 4 units.
    box_style.margins[1] = box_style.margins[3] = (BOX_HEIGHT - BOX_ROW_HEIGHT) / 2;
    box->set_style(box_style);
    box->hide();
    auto* row = box->add<HBox>(8, "top_right_row");
    row->alignment = Align::centre;

    AudioManager* audio = services().audio;
    // Without an audio service the icon starts as unmuted.
    auto* toggle = row->add_child(make_sound_toggle_button(audio && audio->muted()));
    toggle->set_name("sound_toggle");
    toggle->v_flags.fill = false;
    auto* sep = row->add<ColorRect>(INK.with_alpha(0.25f), "top_right_separator");
    sep->set_min_size({2, 28});
    sep->v_flags.fill = false;
    auto* ru = row->add_child(flat_button("РУ", {50, 40}, TEAL_DARK));
    ru->set_name("lang_ru");
    auto* en = row->add_child(flat_button("EN", {50, 40}, TEAL_DARK));
    en->set_name("lang_en");
    ru->v_flags.fill = en->v_flags.fill = false;

    // Sizes for the scaling decided now, and again once a phone browser's
    // window has settled.
    auto apply = [gear, box, ru, en](bool mobile) {
        // Unscaled, the gear is 40 units at a margin of 16 and ends at y = 56, and the box starts
        // at 22 + 40 = 62, leaving a gap of 6. Since both depend on g, the gap stays 6 when the
        // gear grows. On mobile the margin becomes 16 + 24 = 40.
        const float margin = TOP_RIGHT_MARGIN + (mobile ? TOP_RIGHT_MOBILE_EXTRA : 0);
        const float g = GEAR_SIZE * (mobile ? MOBILE_SCALE : 1);
        gear->set_min_size({g, g});
        gear->place(Anchor::top_right, {g, g}, {margin, GEAR_TOP});
        box->place(Anchor::top_right, {BOX_WIDTH, BOX_HEIGHT}, {margin, 22 + g});
        const float font = mobile ? std::round(LANG_FONT * MOBILE_SCALE * 1.2f) : LANG_FONT;
        ru->look.font_size = en->look.font_size = font;
    };
    apply(loc && uses_mobile_scaling(*loc, window_width()));

    auto restyle = [ru, en] {
        // With no Loc the Russian button is shown as the active one.
        const std::string lang = services().loc ? services().loc->lang : "ru";
        style_lang_button(ru, lang == "ru");
        style_lang_button(en, lang == "en");
    };
    auto keep_font = [ru, en, restyle] {
        const float f = ru->look.font_size;
        restyle();
        ru->look.font_size = en->look.font_size = f;
    };
    keep_font();
    // Loc can outlive this screen, and the handler holds raw pointers to the two buttons. Giving
    // the connection to the box ends it together with them.
    if (loc) box->keep(loc->language_changed.connect([keep_font](const std::string&) { keep_font(); }));

    // The captured box is a sibling of the gear, so the two must be removed together; the gear
    // alone would be left with a dangling pointer.
    gear->pressed.connect_forever([box] {
        play_click();
        box->set_visible(!box->visible());
    });
    toggle->pressed.connect_forever([toggle] {
        AudioManager* a = services().audio;
        if (!a) return;
        a->toggle_muted();
        // Reads the state back from the audio service, so the icon shows what is really in force.
        set_sound_toggle_state(toggle, a->muted());
    });
    auto choose = [](const char* code) {
        Loc* l = services().loc;
        // Choosing the current language does nothing at all: no click, no change signal and no
        // save.
        if (!l || l->lang == code) return;
        play_click();
        // The highlight is not updated here; it follows through the language_changed connection
        // above. The save comes afterwards so that it is made with the new language in place.
        l->set_lang(code);
        if (GameData* g = services().game_data) g->save_game();
    };
    ru->pressed.connect_forever([choose] { choose("ru"); });
    en->pressed.connect_forever([choose] { choose("en"); });

    // Elsewhere the sizes from the first apply stand.
    if (WEB_UI_SCALE_ENABLED && loc && loc->is_mobile_web) {
        // Wait up to 30 frames for the window size to stop changing.
        wait_for_settled_width(*box, std::make_shared<SettleWait>(SettleWait{window_width(), 0, apply}));
    }
    return box;
}

}  // namespace velmora

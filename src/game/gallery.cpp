/*
 * Builds one screen of sample widgets in three columns: buttons and a locked card, then bars, text
 * and input, then palette, picture fits, a scrolling list and a moving star with particles.
 * build_gallery() assembles the whole tree under one root and hands it to the caller; the helpers
 * above it supply titles, the sample picture, the swatches and the repeating burst. Captions and
 * values are fixed here, with no game state read. Building starts no motion: that waits for the
 * root's entered_tree signal, and is left out when the caller asks for a still gallery.
 */
#include "game/gallery.h"

#include <cmath>
#include <numbers>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/painted.h"
#include "engine/particles.h"
#include "engine/picture.h"
#include "engine/picture_button.h"
#include "engine/progress_bar.h"
#include "engine/rich_text.h"
#include "engine/text_input.h"
#include "engine/tween.h"
#include "kit/ui_helpers.h"

namespace velmora {
namespace {

using K = UIHelpers;

// Longer than the particle lifetime of 1.4 set in build_gallery(), which leaves about 1.1 seconds
// between the end of one burst and the start of the next.
constexpr double BURST_EVERY_SEC = 2.5;

// The size is given twice, to the label and to its font style; change both together.
std::unique_ptr<Label> section_title(std::string text) {
    auto l = std::make_unique<Label>(std::move(text), 22, K::TEAL_DARK);
    l->set_font(FontStyle{22, true, false});
    return l;
}

// A sample picture for the fit modes: the asset puppy when there is one,
// else a drawn paw on a striped card (wider than tall, so the modes differ).
ImagePtr sample_picture() {
    // The drawing below is only the fallback, and each call that reaches it paints a new image.
    // Callers that want one shared picture must keep the pointer.
    if (auto img = assets().image(UIHelpers::breed_sprite_path("beagle"))) return img;
    auto img = std::make_shared<Image>(200, 120);
    Canvas c(*img);
    c.fill_rounded_rect({0, 0, 200, 120}, {18, 18, 18, 18}, K::HONEY.lightened(0.2f));
    // Stripes start at x = -8, 28, 64, 100, 136 and 172. A step of 36 with a width of 14 leaves 22
    // units of the base colour between them, and the left edge cuts the first stripe to 6 units.
    for (int i = 0; i < 6; ++i) c.fill_rect({static_cast<float>(i * 36 - 8), 0, 14, 120}, K::HONEY.lightened(0.35f));
    const Color ink = K::INK.lightened(0.1f);
    c.fill_circle({100, 74}, 24, ink);
    c.fill_circle({72, 44}, 10, ink);
    c.fill_circle({92, 32}, 10, ink);
    c.fill_circle({112, 32}, 10, ink);
    c.fill_circle({130, 44}, 10, ink);
    img->touch();
    return img;
}

std::unique_ptr<Node> palette_row() {
    struct Swatch {
        const char* name;
        Color color;
    };
    static constexpr Swatch SWATCHES[] = {{"HONEY", K::HONEY}, {"TEAL", K::TEAL}, {"TEAL_DARK", K::TEAL_DARK},
                                          {"CREAM", K::CREAM}, {"INK", K::INK},   {"RED", K::RED}};
    auto row = std::make_unique<HBox>(6, "palette");
    for (const Swatch& s : SWATCHES) {
        auto* col = row->add<VBox>(4);
        // Each swatch column expands, so the row's width is shared among them; the chip sets only
        // a minimum height and leaves its width to the column.
        col->h_flags.expand = true;
        auto* chip = col->add<ColorRect>(s.color);
        chip->box = StyleBox::flat(s.color, 10).with_border(2, K::INK.with_alpha(0.18f));
        chip->set_min_size({0, 34});
        auto* name = col->add<Label>(s.name, 11, K::INK);
        name->h_align = Align::centre;
    }
    return row;
}

// Another burst every BURST_EVERY_SEC for as long as the emitter lives: each
// wait is a callback the emitter owns, so nothing outlives it.
void burst_again_later(ParticleEmitter& emitter) {
    // Each call only books the next wait and returns, so the chain does not deepen the stack. The
    // first burst is the caller's to fire; this one comes 2.5 seconds later.
    emitter.after(BURST_EVERY_SEC, [&emitter] {
        emitter.burst();
        burst_again_later(emitter);
    });
}

}  // namespace

std::unique_ptr<Node> build_gallery(bool moving) {
    // The tree owns every widget added below. The raw pointers in this function are borrowed from
    // it and are good only while the root lives.
    auto root = std::make_unique<Node>("gallery");
    root->place(Anchor::full_rect);
    root->pointer_filter = PointerFilter::ignore;

    auto* bg = root->add<ColorRect>(K::CREAM, "gallery_background");
    bg->place(Anchor::full_rect);
    auto* band = root->add<ColorRect>(K::CREAM.darkened(0.05f), "gallery_band");
    band->place(Anchor::bottom_wide, {0, 56});

    auto* title = root->add_child(K::heading("Витрина виджетов · Widget gallery", 32));
    title->h_align = Align::begin;
    title->place(Anchor::top_left, {700, 44}, {40, 22});

    auto* columns = root->add<HBox>(24, "gallery_columns");
    columns->place(Anchor::full_rect, {}, {40, 0});
    // The columns start 122 units down, clear of the title, which ends at 22 + 44 = 66. They stop
    // 24 above the bottom, so they reach 32 units into the 56-unit band.
    columns->set_offsets(40, 122, -40, -24);

    // ---- buttons ----------------------------------------------------------
    auto* a = columns->add<Panel>("DialogPanel", "gallery_buttons");
    a->h_flags.expand = true;
    auto* av = a->add<VBox>(16);
    av->add_child(section_title("Кнопки · Buttons"));
    auto* play = av->add_child(K::kit_button("Играть"));
    play->set_name("gallery_play");
    auto* flats = av->add<HBox>(10);
    flats->add_child(K::flat_button("Кормить"))->set_name("gallery_feed");
    flats->add_child(K::flat_button("Play", {120, 48}, K::TEAL_DARK));
    flats->add_child(K::flat_button("Alert", {100, 48}, K::RED));
    auto* icons = av->add<HBox>(12);
    auto* off = icons->add_child(K::flat_button("Скоро", {110, 48}, K::TEAL));
    off->set_disabled(true);
    off->set_name("gallery_disabled");
    // With fill off, the icon buttons keep their own height instead of being stretched to that of
    // the row.
    icons->add_child(K::make_close_button())->v_flags.fill = false;
    icons->add_child(K::make_sound_toggle_button(false))->v_flags.fill = false;
    icons->add_child(K::make_sound_toggle_button(true))->v_flags.fill = false;
    icons->add_child(K::lock_badge());
    auto* langs = av->add<HBox>(8);
    auto* ru = langs->add_child(K::flat_button("РУ", {50, 40}, K::TEAL_DARK));
    auto* en = langs->add_child(K::flat_button("EN", {50, 40}, K::TEAL_DARK));
    K::style_lang_button(ru, true);
    K::style_lang_button(en, false);
    ru->look.font_size = en->look.font_size = 18;
    // An empty node serves as a spacer: with the row's gap of 8 on both sides, the first dot
    // stands 8 + 12 + 8 = 28 units after the language buttons.
    langs->add<Node>()->set_min_size({12, 0});
    // Dots 0 to 2 are made with true and dots 3 and 4 with false, so both looks stand side by
    // side.
    for (int i = 0; i < 5; ++i) langs->add_child(K::make_dot(i < 3));
    auto* pic = av->add<HBox>(10);
    pic->add_child(K::make_image_button(asset::ui::icon_settings, {48, 48}))->set_name("gallery_gear");
    auto* pb = pic->add<PictureButton>(sample_picture(), "gallery_picture_button");
    pb->set_min_size({80, 48});
    pb->hover_caption = "Подсказка";
    auto* hint = pic->add_child(K::body("Наведите — подпись; hover for a caption", 14));
    hint->h_flags.expand = true;

    // A locked card, as the command track shows one.
    auto* card = av->add<Panel>("InventoryPanel", "gallery_card");
    auto* card_row = card->add<HBox>(14);
    card_row->add_child(K::lock_badge({36, 36}))->v_flags.align = Align::centre;
    auto* card_text = card_row->add<VBox>(2);
    card_text->h_flags.expand = true;
    card_text->add_child(K::heading("Сидеть · Sit", 20))->h_align = Align::begin;
    card_text->add_child(K::body("Скоро · Coming soon", 15, K::INK.lightened(0.25f)));

    // ---- bars, text and input ---------------------------------------------
    auto* b = columns->add<Panel>("InventoryPanel", "gallery_text");
    b->h_flags.expand = true;
    auto* bv = b->add<VBox>(10);
    bv->add_child(section_title("Шкалы и текст · Bars and text"));
    struct BarRow {
        const char* title;
        Color color;
        double value;
    };
    // One high, one middling and one low value, so that the bars can be compared at different
    // fills.
    static constexpr BarRow BARS[] = {{"Сытость", K::HONEY, 82}, {"Энергия", K::TEAL, 46}, {"Настроение", K::RED, 14}};
    for (const BarRow& r : BARS) {
        // care_bar() returns the widget tree and a pointer to the bar inside it. The value is set
        // first, then ownership of the tree moves into the column.
        CareBar bar = K::care_bar(r.title, r.color);
        bar.bar->set_value(r.value);
        bv->add_child(std::move(bar.root));
    }
    auto* pct = bv->add<ProgressBar>("gallery_progress");
    pct->show_percentage = true;
    pct->set_min_size({0, 24});
    pct->set_value(64);
    auto* input = bv->add<TextInput>("Кличка щенка (до 16)", "gallery_input");
    // The limit is also spelled out in the placeholder text above, which does not follow this
    // number.
    input->max_length = 16;
    bv->add<RichText>("Цветные [color=#5B8C7B]фрагменты[/color] текста и [color=#D98C7A]акценты[/color].", 18);
    bv->add_child(K::body("Щенку нужны еда, вода, прогулки и много любви. Ёжик съел шоколадку — нельзя!", 17));
    bv->add_child(K::body("A puppy needs food, water, walks and lots of love; long words wrap neatly.", 17));
    auto* ob = bv->add<Label>("Наклонный текст · oblique text", 18, K::TEAL_DARK);
    ob->set_font(FontStyle{18, false, true});

    // ---- styles, pictures, scrolling, motion ------------------------------
    auto* c = columns->add<VBox>(14, "gallery_styles");
    c->h_flags.expand = true;
    auto* hud = c->add<Panel>("HudPanel", "gallery_palette");
    auto* hv = hud->add<VBox>(6);
    hv->add_child(section_title("Палитра · Palette"));
    hv->add_child(palette_row());

    auto* pics = c->add<Panel>("InventoryPanel", "gallery_pictures");
    auto* pv = pics->add<HBox>(10);
    // One image is shared by the three cells, so any difference between them comes from the fit
    // mode alone.
    const ImagePtr sample = sample_picture();
    struct FitRow {
        const char* name;
        Fit fit;
    };
    static constexpr FitRow FITS[] = {{"fit", Fit::contain}, {"cover", Fit::cover}, {"stretch", Fit::stretch}};
    for (const FitRow& f : FITS) {
        auto* cell = pv->add<VBox>(4);
        cell->h_flags.expand = true;
        auto* frame = cell->add<ColorRect>(K::CREAM.darkened(0.06f));
        frame->box = StyleBox::flat(K::CREAM.darkened(0.06f), 8);
        frame->set_min_size({0, 70});
        // A covering picture can be larger than its frame, and clipping keeps the overflow off the
        // neighbours. For the 200 by 120 drawing in a 100 by 70 frame, contain gives 100 by 60,
        // cover about 117 by 70, and stretch exactly 100 by 70.
        frame->clip_contents = true;
        auto* p = frame->add<Picture>(sample, f.fit);
        p->place(Anchor::full_rect);
        auto* l = cell->add<Label>(f.name, 13, K::INK);
        l->h_align = Align::centre;
    }

    auto* scroll_panel = c->add<Panel>("InventoryPanel", "gallery_scroll_panel");
    // The only panel in this column that expands vertically, so it takes the height the others
    // leave, and the list scrolls when its eight rows need more.
    scroll_panel->v_flags.expand = true;
    auto* scroll = scroll_panel->add<ScrollArea>("gallery_scroll");
    auto* list = scroll->add<VBox>(6);
    static constexpr const char* ITEMS[] = {"Миска", "Поводок", "Мячик", "Лежанка", "Пелёнка", "Шампунь", "Игрушка", "Ошейник"};
    int i = 0;
    for (const char* item : ITEMS) {
        auto* row = list->add<HBox>(10);
        row->add_child(K::make_dot(i % 2 == 0, K::TEAL, 12));
        row->add<Label>(item, 17, K::INK)->h_flags.expand = true;
        ++i;
    }

    auto* motion_panel = c->add<Panel>("InventoryPanel", "gallery_motion_panel");
    // Particles can fly past the strip's 84 units of height; clipping keeps them inside this
    // panel.
    motion_panel->clip_contents = true;
    auto* motion = motion_panel->add<Node>("gallery_motion");
    motion->set_min_size({0, 84});
    auto* star = motion->add<Painted>(
        [](Canvas& cv, Vec2 s) {
            std::vector<Vec2> pts;
            // Ten points, 36 degrees apart and starting straight up, alternate between an outer
            // and an inner radius, which makes five tips. At the 60-unit size set below, the radii
            // are 0.48 * 60 = 28.8 and 0.22 * 60 = 13.2.
            for (int k = 0; k < 10; ++k) {
                const float ang = -std::numbers::pi_v<float> / 2 + k * std::numbers::pi_v<float> / 5;
                const float rad = (k % 2 ? 0.22f : 0.48f) * s.x;
                pts.push_back(s / 2 + Vec2{std::cos(ang), std::sin(ang)} * rad);
            }
            cv.fill_polygon(pts, K::HONEY);
            cv.fill_circle(s / 2, s.x * 0.12f, K::HONEY.lightened(0.4f));
        },
        "gallery_star");
    star->place(Anchor::centre_left, {60, 60}, {8, 0});
    star->set_pivot({32, 32});
    auto* note = motion->add_child(K::body("Твин и частицы · tween and particles", 15));
    note->place(Anchor::top_left, {150, 40}, {84, 0});
    auto* emitter = motion->add<ParticleEmitter>(ParticleParams{}, "gallery_particles");
    emitter->place(Anchor::centre, {10, 10}, {70, 10});
    // Set before any burst can happen, since the first one is fired only from the entered_tree
    // handler below.
    emitter->params.amount = 48;
    emitter->params.lifetime = 1.4;

    // Motion starts once the gallery is in a tree (tweens need its frames).
    if (moving) root->entered_tree.connect_forever([star, emitter] {
        auto t = star->create_tween();
        t->set_loops(0);
        // A full turn ends at the angle it began with, so starting again from 0 shows no jump.
        t->prop(star, TweenProp::rotation, 2 * std::numbers::pi_v<float>, 3.0, Ease::linear).from(0.f);
        // A second tween, so that the pulse keeps its own time: 0.6 seconds up and 0.6 back make
        // 1.2, against 3 seconds for a turn.
        auto bob = star->create_tween();
        bob->set_loops(0);
        bob->prop(star, TweenProp::scale, Vec2{1.15f, 1.15f}, 0.6, Ease::sine_in_out);
        bob->prop(star, TweenProp::scale, Vec2{1, 1}, 0.6, Ease::sine_in_out);
        emitter->burst();
        burst_again_later(*emitter);
    });
    // The top-right controls, opened for review.
    K::attach_top_right_controls(*root)->show();
    return root;
}

}  // namespace velmora

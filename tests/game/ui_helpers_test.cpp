// The UI kit: palette and colour operations, each factory's look, the hover
// animations, the drawn icons, sprite paths with and without assets, and the
// top-right controls with the language and sound buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/clock.h"
#include "core/random.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "engine/ui.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

using K = UIHelpers;

// The tolerance absorbs float rounding yet is far below one 8-bit colour step (1/255, about
// 0.004), so a palette value off by one still fails. A failure is reported at these lines, not at
// the caller's.
void expect_color(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4);
    EXPECT_NEAR(a.g, b.g, 1e-4);
    EXPECT_NEAR(a.b, b.b, 1e-4);
    EXPECT_NEAR(a.a, b.a, 1e-4);
}

// The process id keeps test programs running side by side apart. Within one process the same name
// gives the same path, so the old contents are removed first; otherwise a save from one controls
// test would be found by the next.
std::filesystem::path fresh_dir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("velmora-kit-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

TEST(KitPalette, ColoursAndColourOperations) {
    expect_color(K::HONEY, Color::rgb8(0xE9, 0xB8, 0x72));
    expect_color(K::TEAL, Color::rgb8(0x7F, 0xC6, 0xA4));
    expect_color(K::TEAL_DARK, Color::rgb8(0x5B, 0x8C, 0x7B));
    expect_color(K::CREAM, Color::rgb8(0xF7, 0xE7, 0xC4));
    expect_color(K::INK, Color::rgb8(0x4A, 0x3B, 0x2A));
    expect_color(K::RED, Color::rgb8(0xD9, 0x8C, 0x7A));
    const Color c{0.5f, 0.2f, 1.0f, 0.4f};
    // Darkening multiplies each channel by 1 - amount and keeps alpha: 0.5 * 0.9 = 0.45.
    expect_color(K::darken(c, 0.1f), {0.45f, 0.18f, 0.9f, 0.4f});
    // Lightening moves each channel that share of its way to 1: 0.2 + 0.8 * 0.5 = 0.6. Blue is
    // already 1 and stays there.
    expect_color(K::lighten(c, 0.5f), {0.75f, 0.6f, 1.0f, 0.4f});
    // The two ends of the range: 0 changes nothing, and 1 gives white with the alpha still kept.
    expect_color(K::darken(c, 0), c);
    expect_color(K::lighten(c, 1), {1, 1, 1, 0.4f});
}

TEST(KitButtons, MainAndFlatButtonsHaveTheirLooks) {
    auto b = K::kit_button("Играть");
    EXPECT_EQ(b->min_size(), (Vec2{256, 84}));
    EXPECT_FALSE(b->h_flags.fill);
    EXPECT_EQ(b->h_flags.align, Align::centre);
    EXPECT_FALSE(b->focusable());
    EXPECT_FALSE(b->clip_text);
    const StyleBox& n = b->look.normal;
    expect_color(n.bg, K::HONEY);
    EXPECT_EQ(n.radii, (CornerRadii{20, 20, 20, 20}));
    EXPECT_EQ(n.margins, (std::array<float, 4>{22, 12, 22, 12}));
    EXPECT_EQ(n.border_width, 3);
    expect_color(n.border_color, K::darken(K::HONEY, 0.18f));
    expect_color(n.shadow_color, {0, 0, 0, 0.18f});
    EXPECT_EQ(n.shadow_size, 5);
    EXPECT_EQ(n.shadow_offset, (Vec2{0, 4}));
    expect_color(b->look.hover.bg, K::lighten(K::HONEY, 0.08f));
    expect_color(b->look.pressed.bg, K::darken(K::HONEY, 0.08f));
    // A disabled main button has the same box as a normal one, so the box alone does not tell them
    // apart.
    EXPECT_EQ(b->look.disabled, n);
    expect_color(b->look.font_color, K::INK);
    EXPECT_EQ(b->look.font_size, 22);

    auto f = K::flat_button("Ok", {100, 40}, K::RED);
    EXPECT_EQ(f->min_size(), (Vec2{100, 40}));
    expect_color(f->look.normal.bg, K::RED);
    EXPECT_EQ(f->look.normal.radii[0], 16);
    EXPECT_EQ(f->look.normal.margins, (std::array<float, 4>{14, 8, 14, 8}));
    EXPECT_EQ(f->look.normal.border_width, 0);
    expect_color(f->look.normal.shadow_color, {0, 0, 0, 0.15f});
    EXPECT_EQ(f->look.normal.shadow_size, 4);
    EXPECT_EQ(f->look.normal.shadow_offset, (Vec2{0, 3}));
    expect_color(f->look.hover.bg, K::lighten(K::RED, 0.08f));
    expect_color(f->look.font_color, Color::white());
    EXPECT_EQ(f->look.font_size, 20);
    // With the size and colour left out, the defaults are teal and 120 by 48.
    expect_color(K::flat_button("x")->look.normal.bg, K::TEAL);
    EXPECT_EQ(K::flat_button("x")->min_size(), (Vec2{120, 48}));
}

TEST(KitButtons, MainButtonHoverScalesAndTintsAboutItsCentre) {
    Ui ui;
    auto* b = ui.root().add_child(K::kit_button("Играть"));
    // The button covers x 100 to 356 and y 100 to 184, so (200, 140) is inside it and (5, 5) is
    // outside. The pivot expected below is half the size, which makes it grow about its centre.
    b->place(Anchor::top_left, {256, 84}, {100, 100});
    ui.layout();
    ui.pointer_move({200, 140});
    EXPECT_EQ(b->pivot(), (Vec2{128, 42}));
    ui.update(0.0);  // the tween starts with the next frame
    // Partway through the growth, so the scale must lie strictly between its two ends; a jump
    // straight to 1.05 would fail.
    ui.update(0.05);
    EXPECT_GT(b->scale().x, 1.0f);
    EXPECT_LT(b->scale().x, 1.05f);
    // 0.05 + 0.07 = 0.12 s in total, by which time the hover has reached its full scale and tint.
    ui.update(0.07);
    EXPECT_NEAR(b->scale().x, 1.05f, 1e-4);
    expect_color(b->tint(), {0.94f, 0.94f, 0.94f, 1});
    ui.pointer_move({5, 5});
    // Ten steps of 0.02 s give the way back 0.2 s, more than the 0.12 s that was enough for the
    // way in.
    for (int i = 0; i < 10; ++i) ui.update(0.02);
    EXPECT_NEAR(b->scale().x, 1.0f, 1e-4);
    expect_color(b->tint(), Color::white());
}

TEST(KitButtons, ImageButtonWithoutItsPictureStillWorksAndBumps) {
    Ui ui;
    // The path names no existing picture, so the button has to keep its size and its press without
    // an image.
    auto* b = ui.root().add_child(K::make_image_button("assets/ui/no_such_icon.png", {60, 60}));
    EXPECT_EQ(b->image(), nullptr);
    EXPECT_FALSE(b->focusable());
    b->place(Anchor::top_left, {60, 60});
    ui.layout();
    int pressed = 0;
    b->pressed.connect_forever([&] { ++pressed; });
    // A real pointer press at the centre, which needs the layout() above to have given the button
    // its rectangle.
    ui.pointer_down({30, 30});
    ui.pointer_up({30, 30});
    EXPECT_EQ(pressed, 1);
    // As with the main button's hover, the tween starts with the next frame, so a zero step comes
    // before the timed one.
    ui.update(0);
    ui.update(0.1);
    EXPECT_NEAR(b->scale().x, 1.06f, 1e-4);
    EXPECT_EQ(b->pivot(), (Vec2{30, 30}));
}

TEST(KitButtons, CloseButtonIsRoundWithAScaledCross) {
    for (float d : {40.f, 50.f, 24.f}) {
        auto b = K::make_close_button(d);
        EXPECT_EQ(b->label(), "X");
        // The cross scales with the diameter and is rounded down: 40 * 0.42 = 16.8 gives 16, and
        // 24 * 0.42 = 10.08 gives 10.
        EXPECT_EQ(b->look.font_size, std::floor(d * 0.42f));
        // A corner radius of half the diameter is what turns the square box into a circle.
        EXPECT_EQ(b->look.normal.radii[0], d / 2);
        expect_color(b->look.normal.bg, K::TEAL_DARK);
        expect_color(b->look.hover.bg, K::lighten(K::TEAL_DARK, 0.15f));
        expect_color(b->look.pressed.bg, K::lighten(K::TEAL_DARK, 0.15f));
        expect_color(b->look.font_color, Color::white());
        EXPECT_FALSE(b->focusable());
    }
}

TEST(KitWidgets, DotsBadgesAndLanguageLooks) {
    auto on = K::make_dot(true);
    // The colour passed here does not show: an unlit dot takes the muted fill checked below, while
    // the lit one above uses its default honey.
    auto off = K::make_dot(false, K::TEAL, 15);
    expect_color(on->box->bg, K::HONEY);
    EXPECT_EQ(on->box->radii[0], 8);
    expect_color(off->box->bg, {0.55f, 0.5f, 0.42f, 0.28f});
    EXPECT_EQ(off->box->radii[0], 7);  // the whole part of 15 / 2
    EXPECT_EQ(off->min_size(), (Vec2{15, 15}));
    EXPECT_EQ(on->pointer_filter, PointerFilter::ignore);

    auto badge = K::lock_badge();
    expect_color(badge->box->bg, K::darken(K::INK, 0.1f));
    EXPECT_EQ(badge->box->radii[0], 15);
    EXPECT_EQ(badge->pointer_filter, PointerFilter::ignore);
    EXPECT_NE(badge->find("padlock"), nullptr);

    auto b = K::flat_button("EN", {50, 40}, K::TEAL_DARK);
    // Set before restyling, so that the check further down can tell whether style_lang_button()
    // touched it.
    b->look.font_size = 18;
    K::style_lang_button(b.get(), true);
    expect_color(b->look.normal.bg, K::darken(K::HONEY, 0.05f));
    EXPECT_EQ(b->look.normal.border_width, 3);
    expect_color(b->look.normal.border_color, K::TEAL_DARK);
    // Hover is derived from the new base colour, not from the teal the button was made with;
    // otherwise a selected button would flash back to its old look under the pointer.
    expect_color(b->look.hover.bg, K::lighten(K::darken(K::HONEY, 0.05f), 0.08f));
    expect_color(b->look.font_color, K::INK);
    EXPECT_EQ(b->look.normal.radii[0], 12);
    EXPECT_EQ(b->look.normal.margins, (std::array<float, 4>{10, 4, 10, 4}));
    K::style_lang_button(b.get(), false);
    // The same button is restyled in place, so this also shows that the border of the selected
    // state is taken away again.
    expect_color(b->look.normal.bg, K::darken(K::CREAM, 0.04f));
    EXPECT_EQ(b->look.normal.border_width, 0);
    expect_color(b->look.font_color, K::lighten(K::INK, 0.35f));
    EXPECT_EQ(b->look.font_size, 18);  // the font size is left alone
    K::style_lang_button(nullptr, true);  // nothing to restyle
}

TEST(KitWidgets, SoundToggleShowsAndSwitchesItsSpeaker) {
    auto b = K::make_sound_toggle_button(true);
    auto* icon = b->find_as<SpeakerIcon>("speaker_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->muted());
    expect_color(b->look.normal.bg, K::TEAL_DARK);
    EXPECT_EQ(b->label(), "");
    EXPECT_EQ(b->min_size(), (Vec2{48, 40}));
    // The state is switched on the existing icon: the pointer taken earlier sees the change, so
    // the icon must not be replaced.
    K::set_sound_toggle_state(b.get(), false);
    EXPECT_FALSE(icon->muted());
    // A null button is accepted and ignored, as with style_lang_button().
    K::set_sound_toggle_state(nullptr, true);
}

TEST(KitWidgets, DrawnIconsPutWhiteWhereTheShapesAre) {
    Image img(48, 40);
    Canvas c(img);
    K::paint_speaker(c, {48, 40}, true);
    // cx is 16.32, and the casts below cut off the fraction: the body is read at column 11 and the
    // cross at column 31, both in row 20.
    const float cx = 0.34f * 48, cy = 20;
    EXPECT_GT(img.color_at(static_cast<int>(cx - 5), static_cast<int>(cy)).a, 0.9f);   // the body
    EXPECT_GT(img.color_at(static_cast<int>(cx + 15), static_cast<int>(cy)).a, 0.5f);  // the cross's middle
    EXPECT_LT(img.color_at(2, 2).a, 0.01f);
    Image waves(48, 40);
    Canvas w(waves);
    K::paint_speaker(w, {48, 40}, false);
    // The three columns read are 36 for the outer wave, 34 for the gap and 31 for the inner wave.
    // Column 31 is also where the cross is when muted, so that pixel alone cannot tell the two
    // icons apart; the gap and the outer wave can.
    EXPECT_GT(waves.color_at(static_cast<int>(cx + 8 + 12.5f), static_cast<int>(cy)).a, 0.5f);  // outer wave
    EXPECT_GT(waves.color_at(static_cast<int>(cx + 15), static_cast<int>(cy)).a, 0.5f);       // inner wave
    EXPECT_LT(waves.color_at(static_cast<int>(cx + 8 + 9.75f), static_cast<int>(cy)).a, 0.3f);  // between waves

    Image lock(30, 30);
    Canvas l(lock);
    K::paint_padlock(l, {30, 30});
    // The body is drawn slightly see-through, so its alpha is checked against 0.95 and not against
    // 1.
    EXPECT_NEAR(lock.color_at(15, 20).a, 0.95f, 0.02f);  // the body
    // The shackle's top is at 12 - 7.2 = 4.8, so row 5 meets its stroke, while row 9 lies in the
    // hollow beneath it.
    EXPECT_GT(lock.color_at(15, 5).a, 0.4f);             // top of the shackle (r = 7.2 about y 12)
    EXPECT_LT(lock.color_at(15, 9).a, 0.1f);             // inside the shackle
}

TEST(KitSprites, PathsFallBackWhenTheAgePictureIsMissing) {
    const auto root = fresh_dir("sprites");
    std::filesystem::create_directories(root / "assets/sprites/characters");
    // One byte that is no picture at all: choosing the path depends only on the file being there,
    // not on whether it can be decoded. The plain beagle_idle.png is left out on purpose for the
    // checks below.
    std::ofstream(root / "assets/sprites/characters/beagle_puppy_idle.png") << "x";
    const auto old_root = assets().root();
    // The asset root is shared by the whole process, so it is put back at the end. The checks in
    // between are all EXPECT, which carry on after a failure, so a failed one cannot skip that.
    assets().set_root(root);
    // The plain path is returned although no such file exists under this root; it is the last
    // resort and is not checked.
    EXPECT_EQ(K::breed_sprite_path("beagle"), "assets/sprites/characters/beagle_idle.png");
    struct Case {
        const char* age;
        const char* expected;
    };
    // Only the puppy has a picture of its own. The adult, an empty age and an unknown one all end
    // at the plain path.
    for (const Case& c : {Case{"puppy", "assets/sprites/characters/beagle_puppy_idle.png"},
                          Case{"adult", "assets/sprites/characters/beagle_idle.png"},
                          Case{"", "assets/sprites/characters/beagle_idle.png"},
                          Case{"teen", "assets/sprites/characters/beagle_idle.png"}}) {
        EXPECT_EQ(K::breed_age_sprite_path("beagle", c.age), c.expected) << c.age;
    }
    auto pic = K::sprite_rect("assets/sprites/characters/beagle_idle.png", {200, 150});
    EXPECT_EQ(pic->image(), nullptr);
    EXPECT_EQ(pic->pointer_filter, PointerFilter::ignore);
    // The requested size holds even without an image, so a missing sprite does not collapse the
    // layout around it.
    EXPECT_EQ(pic->combined_min_size(), (Vec2{200, 150}));
    EXPECT_EQ(pic->fit, Fit::contain);
    assets().set_root(old_root);
}

TEST(KitText, HeadingsBodiesAndCareBars) {
    auto h = K::heading("Заголовок");
    EXPECT_EQ(h->font().size, 34);
    EXPECT_EQ(h->h_align, Align::centre);
    EXPECT_FALSE(h->wrap());
    auto b = K::body("Текст", 20, K::RED);
    EXPECT_TRUE(b->wrap());
    EXPECT_EQ(b->font().size, 20);
    expect_color(b->color(), K::RED);

    CareBar bar = K::care_bar("Сытость", K::HONEY);
    ASSERT_NE(bar.bar, nullptr);
    EXPECT_EQ(bar.root->gap, 3);
    EXPECT_TRUE(bar.root->h_flags.expand);
    // The title has to be the root's first child; the cast gives null, and the test stops, if
    // something else is put in front of it.
    auto* title = dynamic_cast<Label*>(bar.root->children().front().get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Сытость");
    EXPECT_EQ(title->font().size, 16);
    // A new care bar starts full, before any value has been given to it.
    EXPECT_EQ(bar.bar->value(), 100);
    EXPECT_EQ(bar.bar->min_value, 0);
    EXPECT_EQ(bar.bar->max_value, 100);
    EXPECT_FALSE(bar.bar->show_percentage);
    EXPECT_EQ(bar.bar->min_size().y, 20);
    expect_color(bar.bar->track.bg, {1, 1, 1, 0.55f});
    expect_color(bar.bar->fill.bg, K::HONEY);
    EXPECT_EQ(bar.bar->fill.radii[0], 10);
    EXPECT_EQ(bar.bar->fill.border_width, 2);
    expect_color(bar.bar->fill.border_color, {0, 0, 0, 0.85f});
    // A value beyond max_value is held at 100.
    bar.bar->set_value(150);
    EXPECT_EQ(bar.bar->value(), 100);
}

// The top-right controls on a game with real services.
class TopRightControls : public ::testing::Test {
protected:
    // The order matters: the services are built first, then published through services(), and only
    // then are the controls attached, since attach_top_right_controls() is handed nothing but the
    // root. A failed ASSERT here ends start() alone and leaves box_ null.
    void start(PlatformInfo platform, int window_w = 1280, int window_h = 720) {
        dir_ = fresh_dir("controls");
        loc_ = std::make_unique<Loc>(platform);
        game_ = std::make_unique<GameData>(GameDataDeps{*loc_, clock_, random_, dir_, nullptr, {}});
        AppOptions o;
        o.headless = true;
        o.width = window_w;
        o.height = window_h;
        ASSERT_TRUE(app_.init(o));
        services() = Services{&app_, loc_.get(), game_.get(), nullptr, nullptr, platform};
        box_ = K::attach_top_right_controls(app_.ui().root());
        // About 0.58 s of frames pass before a test reads any position.
        for (int i = 0; i < 35; ++i) app_.advance(1.0 / 60);
    }
    // Runs while loc_ and game_ still exist, because the fixture's members are destroyed only
    // afterwards. The controls are detached first, the last child before the others.
    void TearDown() override {
        while (!app_.ui().root().children().empty()) app_.ui().root().children().back()->detach();
        // The services are raw pointers into this fixture, so they are cleared before their
        // objects go; the next test would otherwise start with dangling ones.
        services() = Services{};
    }
    // Goes through the pointer at the node's centre, so the node must be laid out and showing.
    // That is why the language test opens the box with the gear before it clicks a language.
    void click(const char* name) {
        Node* n = app_.ui().root().find(name);
        ASSERT_NE(n, nullptr) << name;
        const Vec2 at = n->global_rect().centre();
        app_.ui().pointer_down(at);
        app_.ui().pointer_up(at);
        app_.advance(1.0 / 60);
    }
    Node* find(const char* name) { return app_.ui().root().find(name); }

    FakeClock clock_{1767225600, 0};
    Random random_;
    std::filesystem::path dir_;
    std::unique_ptr<Loc> loc_;
    std::unique_ptr<GameData> game_;
    App app_;
    Panel* box_ = nullptr;
};

TEST_F(TopRightControls, DesktopSizesAndTheGearTogglesTheBox) {
    start(PlatformInfo{});
    Node* gear = find("top_right_gear");
    ASSERT_NE(gear, nullptr);
    // Positions are measured from the interface's own viewport and not from the window size, which
    // need not be the same.
    const Vec2 vp = app_.ui().viewport();
    EXPECT_EQ(gear->size(), (Vec2{40, 40}));
    EXPECT_NEAR(gear->position().x, vp.x - 16 - 40, 0.01);
    EXPECT_NEAR(gear->position().y, 16, 0.01);
    EXPECT_FALSE(box_->visible());
    EXPECT_NEAR(box_->position().x, vp.x - 16 - 256, 0.01);
    // The box starts at 62: the gear's top at 16, its height of 40, and a gap of 6. Both keep the
    // same 16 from the right edge.
    EXPECT_NEAR(box_->position().y, 22 + 40, 0.01);
    EXPECT_NEAR(box_->size().x, 256, 0.01);
    // The box starts hidden, so the first click shows it and the second hides it again.
    click("top_right_gear");
    EXPECT_TRUE(box_->visible());
    click("top_right_gear");
    EXPECT_FALSE(box_->visible());
    auto* ru = dynamic_cast<Button*>(find("lang_ru"));
    ASSERT_NE(ru, nullptr);
    EXPECT_EQ(ru->look.font_size, 18);
    EXPECT_EQ(ru->look.normal.border_width, 3);  // Russian is the default language
}

TEST_F(TopRightControls, LanguageButtonsSwitchOnceAndSave) {
    start(PlatformInfo{});
    click("top_right_gear");
    int changes = 0;
    auto c = loc_->language_changed.connect([&](const std::string&) { ++changes; });
    const auto save = dir_ / GameData::SAVE_FILE_NAME;
    click("lang_en");
    EXPECT_EQ(loc_->lang, "en");
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(std::filesystem::exists(save));
    // With the file gone, a second save would be seen as the file coming back.
    std::filesystem::remove(save);
    click("lang_en");  // already English: nothing, not even a save
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(std::filesystem::exists(save));
    auto* en = dynamic_cast<Button*>(find("lang_en"));
    auto* ru = dynamic_cast<Button*>(find("lang_ru"));
    EXPECT_EQ(en->look.normal.border_width, 3);
    EXPECT_EQ(ru->look.normal.border_width, 0);
    // A switch made elsewhere restyles the buttons too.
    loc_->set_lang("ru");
    // The switch above goes straight to Loc with no button involved, so the buttons have to follow
    // the language itself and not their own clicks.
    EXPECT_EQ(ru->look.normal.border_width, 3);
}

TEST_F(TopRightControls, AndroidUsesTheMobileSizes) {
    start(PlatformInfo{PlatformKind::android, "", ""});
    Node* gear = find("top_right_gear");
    const Vec2 vp = app_.ui().viewport();
    // 57.6 is 40 * 1.44, and the margin grows from 16 to 40.
    EXPECT_NEAR(gear->size().x, 57.6f, 0.01);
    EXPECT_NEAR(gear->position().x, vp.x - 40 - 57.6f, 0.01);
    // The font grows by more than the gear does: 18 * 1.44 would be only 25.92.
    EXPECT_EQ(dynamic_cast<Button*>(find("lang_en"))->look.font_size, 31);
}

TEST_F(TopRightControls, NarrowPhoneBrowserIsNotScaled) {
    start(PlatformInfo{PlatformKind::web, "", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)"}, 800, 600);
    // Makes sure the browser was recognised as a phone's, so that the desktop sizes below come
    // from the width of 800 and not from a missed detection.
    ASSERT_TRUE(loc_->is_mobile_web);
    EXPECT_NEAR(find("top_right_gear")->size().x, 40, 0.01);
    EXPECT_EQ(dynamic_cast<Button*>(find("lang_en"))->look.font_size, 18);
}

TEST_F(TopRightControls, WidePhoneBrowserIsScaled) {
    // The same browser and height as in the narrow test; only the width differs. Together the two
    // put the change somewhere between 800 and 1000 without fixing the exact point.
    start(PlatformInfo{PlatformKind::web, "", "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)"}, 1000, 600);
    EXPECT_NEAR(find("top_right_gear")->size().x, 57.6f, 0.01);
}

}  // namespace
}  // namespace velmora

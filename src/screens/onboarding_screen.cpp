/*
 * Runs adoption as two steps inside one lasting shell. The constructor builds the wordmark, panel,
 * title and footer once; _rebuild then discards and refills the middle whenever the step or the
 * language changes. The player's choices live in _step, _sel_breed and _name_text, not in the
 * widgets, so a rebuild loses none of them. Pressing a card records the breed and reveals Next,
 * which leads to the name step and, pressed there, creates the pet and raises finished.
 */
#include "screens/onboarding_screen.h"

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "engine/style.h"
#include "engine/text_input.h"
#include "engine/ui.h"
#include "kit/audio_manager.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "services/pet_tables.h"

namespace velmora {

namespace {

constexpr const char* CLICK = asset::audio::sfx::ui::ui_correct_click_mp3;
constexpr const char* BARK = asset::audio::sfx::player::player_happy_bark_mp3;
constexpr const char* WORDMARK_RU = asset::ui::wordmark_title;
constexpr const char* WORDMARK_EN = asset::ui::wordmark_title_en;
constexpr std::size_t NAME_MAX_CHARS = 16;

// Silent when there is no audio manager, so callers need no check of their own.
void play_sfx(const char* path, double db) {
    if (AudioManager* audio = services().audio) audio->play_sfx_path(path, db);
}

// Has no null check, unlike play_sfx: Loc must be registered in the services before the screen is
// constructed.
Loc& loc() { return *services().loc; }

}  // namespace

OnboardingScreen::OnboardingScreen() : Node("onboarding_screen") {
    place(Anchor::full_rect);
    pointer_filter = PointerFilter::stop;

    // The wordmark is chosen once, here: it does not follow a later switch.
    const bool en = loc().lang == "en" && assets().exists(WORDMARK_EN);
    auto* wordmark = add<Picture>(std::string_view(en ? WORDMARK_EN : WORDMARK_RU), Fit::contain, "onboarding_wordmark");
    wordmark->set_anchors(0.5f, 0, 0.5f, 0);
    wordmark->set_offsets(-210, 14, 210, 130);

    auto* panel = add<Panel>("Panel", "onboarding_panel");
    panel->set_anchors(0, 0, 1, 1);
    // The top inset of 130 equals the wordmark's lower offset, so the two meet without
    // overlapping. Change them together.
    panel->set_offsets(90, 130, -90, -30);
    auto* margins = panel->add<Margins>(28, 14, 28, 14);
    auto* column = margins->add<VBox>(10);

    title_ = column->add_child(UIHelpers::heading("", 26));
    title_->set_name("onboarding_title");
    title_->h_align = Align::centre;

    body_ = column->add<Node>("onboarding_body");
    body_->v_flags.expand = true;
    body_->h_flags.expand = true;
    body_->clip_contents = true;

    auto* footer = column->add<HBox>(20, "onboarding_footer");
    footer->alignment = Align::centre;
    // With both buttons hidden the footer keeps its height, so what lies
    // above it does not move when Next appears.
    footer->set_min_size({0, 56});
    back_ = footer->add_child(UIHelpers::flat_button(loc().t("back"), {240, 56}, UIHelpers::TEAL_DARK));
    back_->set_name("onboarding_back");
    next_ = footer->add_child(UIHelpers::kit_button(loc().t("next"), {240, 56}));
    next_->set_name("onboarding_next");
    next_->look.font_size = 19;
    keep(back_->pressed.connect([this] { _on_back(); }));
    keep(next_->pressed.connect([this] { _on_next(); }));

    keep(loc().language_changed.connect([this](const std::string&) { _rebuild(); }));
    // Has to come last, since _rebuild uses title_, body_, back_ and next_, all set above.
    _rebuild();
}

// Brings title, footer and body in line with _step. It reads only stored state, so it can run at
// any time after construction and is the one place where a step's look is decided.
void OnboardingScreen::_rebuild() {
    for (const auto& child : body_->children()) child->queue_free();
    // The map holds bare pointers to the cards just discarded, so it is emptied along with them.
    // On the name step it stays empty and _update_cards has nothing to touch.
    _breed_cards.clear();

    back_->set_visible(_step == Step::NAME);
    back_->set_label(loc().t("back"));
    if (_step == Step::BREED) {
        title_->set_text(loc().t("choose_breed"));
        next_->set_label(loc().t("next"));
        // Hidden until a breed is chosen. After Back the choice is still stored, so Next shows at
        // once.
        next_->set_visible(!_sel_breed.empty());
        next_->set_disabled(_sel_breed.empty());
        _build_breed_list();
    } else {
        title_->set_text(loc().t("choose_name"));
        next_->set_label(loc().t("start_training"));
        next_->set_visible(true);
        next_->set_disabled(false);
        _build_name_step();
    }
}

// Each id from PLAYABLE_BREEDS serves as node name suffix, map key and lookup key for the sprite,
// texts and table row, so a new entry needs all of these to exist.
void OnboardingScreen::_build_breed_list() {
    auto* column = body_->add<VBox>(16, "breed_step");
    column->place(Anchor::full_rect);

    auto* scroll = column->add<ScrollArea>("breed_scroll");
    // The list takes the spare height, which leaves the notice in view below it however many cards
    // there are.
    scroll->v_flags.expand = true;
    auto* list = scroll->add<VBox>(12, "breed_list");

    for (const char* breed : PLAYABLE_BREEDS) {
        const std::string id = breed;
        auto* card = list->add<Panel>("InventoryPanel", "breed_card_" + id);
        card->set_min_size({0, 150});
        card->pointer_filter = PointerFilter::stop;
        auto* inner = card->add<Margins>(14, 12, 14, 12);
        auto* row = inner->add<HBox>(16);

        auto* picture = row->add_child(UIHelpers::sprite_rect(UIHelpers::breed_sprite_path(id), {110, 126}));
        picture->v_flags.fill = false;
        picture->v_flags.align = Align::centre;

        auto* info = row->add<VBox>(4);
        info->h_flags.expand = true;
        info->v_flags.fill = false;
        info->v_flags.align = Align::centre;
        auto* name = info->add<Label>(loc().breed_name(id), 18, UIHelpers::INK, "breed_name_" + id);
        name->h_align = Align::begin;

        // Trainability as five dots, the first `train` of them filled.
        const int64_t stars = breed_row(id).train;
        auto* dots = info->add<HBox>(4, "breed_stars_" + id);
        dots->h_flags.fill = false;
        dots->h_flags.align = Align::begin;
        // With a train value of 3, dots 0, 1 and 2 are filled and 3 and 4 are empty, and the
        // tooltip reads 3/5.
        for (int i = 0; i < 5; ++i) {
            dots->add_child(UIHelpers::make_dot(i < stars, UIHelpers::darken(UIHelpers::HONEY, 0.05f), 13));
        }
        auto* tooltip = info->add<Label>(format_text("%s: %d/5", {loc().t("trainability"), stars}), 12,
                                         UIHelpers::lighten(UIHelpers::INK, 0.3f), "breed_stars_tooltip_" + id);
        tooltip->h_align = Align::begin;
        tooltip->set_visible(false);
        dots->pointer_filter = PointerFilter::pass;
        // The label goes away with its card on a rebuild, so the hover handlers hold a NodeRef and
        // check it at each call.
        NodeRef<Label> tip = tooltip->ref_as<Label>();
        keep(dots->mouse_entered.connect([tip] { if (auto* t = tip.get()) t->show(); }));
        keep(dots->mouse_exited.connect([tip] { if (auto* t = tip.get()) t->hide(); }));

        auto* desc = info->add<Label>(loc().breed_desc(id), 13, UIHelpers::lighten(UIHelpers::INK, 0.15f), "breed_desc_" + id);
        desc->h_align = Align::begin;
        desc->set_wrap(true);

        // Acts on the press, not the release. The id is captured by value because the loop's
        // string ends with each pass.
        keep(card->pointer_input.connect([this, id](const PointerEvent& e) {
            if (e.type == PointerEvent::Type::down && e.button == 1) _select_breed(id);
        }));
        // Chosen from the keyboard too (Enter or Space on the focused card).
        card->key_press = [this, id] { _select_breed(id); };
        _breed_cards[id] = card;
    }
    // Needs the filled map. It marks the stored choice again, which the freshly built cards would
    // otherwise not show.
    _update_cards();

    auto* notice = column->add_child(UIHelpers::body(loc().t("more_breeds_soon"), 15, UIHelpers::TEAL_DARK));
    notice->set_name("more_breeds_soon");
    notice->h_align = Align::centre;
    notice->set_wrap(true);
    notice->set_min_size({400, 0});
}

// Restyles every card from _sel_breed alone. Both branches set style and tint, because a card can
// change either way when another is chosen.
void OnboardingScreen::_update_cards() {
    for (auto& [id, card] : _breed_cards) {
        if (id == _sel_breed) {
            // The card's own margins stay, so its content does not move
            // and the card keeps its size.
            const auto& m = theme().panel("InventoryPanel").margins;
            card->set_style(StyleBox::flat(UIHelpers::TEAL, 16)
                                .with_border(4, UIHelpers::TEAL_DARK)
                                .with_margins(m[0], m[1], m[2], m[3]));
            card->set_tint(Color::white());
            card->set_scale({1, 1});
        } else {
            card->set_style_name("InventoryPanel");
            card->set_tint({1, 1, 1, 0.92f});
        }
    }
}

// Choosing the same breed again only replays the click. The footer is touched on the breed step
// only, since the name step sets up Next itself.
void OnboardingScreen::_select_breed(const std::string& breed_id) {
    play_sfx(CLICK, -8.0);
    _sel_breed = breed_id;
    _update_cards();
    if (_step == Step::BREED) {
        next_->set_visible(true);
        next_->set_disabled(false);
    }
}

// Expects a chosen breed, which _on_next checks before it enters this step.
void OnboardingScreen::_build_name_step() {
    auto* column = body_->add<VBox>(0, "name_step");
    column->place(Anchor::full_rect);

    auto* picture = column->add_child(
        UIHelpers::sprite_rect(UIHelpers::breed_age_sprite_path(_sel_breed, _sel_age), {180, 160}));
    picture->set_name("name_step_picture");
    picture->h_flags.fill = false;
    picture->h_flags.align = Align::centre;

    auto* gap = column->add<Node>();
    gap->set_min_size({0, 14});

    // The age key is put together from the stored age: "puppy" gives "age_puppy".
    auto* line = column->add<Label>(loc().breed_name(_sel_breed) + " · " + loc().t("age_" + _sel_age), 18,
                                    UIHelpers::TEAL_DARK, "name_step_breed_line");
    line->h_align = Align::centre;

    auto* centre = column->add<Centre>();
    centre->v_flags.expand = true;
    auto* field = centre->add<TextInput>(loc().t("name_placeholder"), "name_input");
    field->set_min_size({360, 56});
    field->max_length = NAME_MAX_CHARS;
    field->font = FontStyle{24, false, false};
    field->font_color = UIHelpers::INK;
    field->h_align = Align::centre;
    field->placeholder_color = UIHelpers::lighten(UIHelpers::INK, 0.4f);
    // The same box serves both states, so the field looks no different when it gains focus.
    const StyleBox box = StyleBox::flat({1, 1, 1, 0.85f}, 14).with_margins(12, 8, 12, 8);
    field->look.normal = box;
    field->look.focus = box;
    // Puts back the name typed before a rebuild, such as a language switch or a trip to the breed
    // step. It runs before text_changed is connected, so restoring does not call the handler.
    field->set_text(_name_text);
    keep(field->text_changed.connect([this](const std::string& t) { _name_text = t; }));
    keep(field->text_submitted.connect([this](const std::string&) { _on_next(); }));

    // On phones and tablets the on-screen keyboard would cover the field.
    if (!loc().is_mobile_web) {
        NodeRef<TextInput> f = field->ref_as<TextInput>();
        // May run later than this build, so it checks that the field still exists and belongs to a
        // UI.
        auto focus = [f] {
            if (auto* input = f.get(); input && input->ui()) input->ui()->set_focus(input);
        };
        // Focus can only be set through a UI. If the screen has none yet, the request waits until
        // it enters the tree.
        if (ui()) focus();
        else keep(entered_tree.connect(focus));
    }
}

void OnboardingScreen::_on_next() {
    play_sfx(CLICK, -6.0);
    if (_step == Step::BREED) {
        // Next is hidden without a breed, but this method is public, and the name step cannot be
        // built from an empty breed.
        if (_sel_breed.empty()) return;
        _step = Step::NAME;
        _rebuild();
        return;
    }
    if (GameData* game = services().game_data) game->create_pet(_sel_breed, _name_text);
    play_sfx(BARK, -4.0);
    // Raised last: the owner replaces this screen in response, so no member should be used after
    // it.
    finished.emit();
}

// Keeps the breed and the typed name, so both are there again when the player returns to the name
// step.
void OnboardingScreen::_on_back() {
    play_sfx(CLICK, -8.0);
    if (_step == Step::NAME) _step = Step::BREED;
    _rebuild();
}

}  // namespace velmora

// The pet screen's frame: the header texts, the seven needs bars with their
// critical colour and tooltip, the bubble's timings, and the pet's time
// held by a blocking layer.
#include "pet_fixture.h"

#include "engine/progress_bar.h"
#include "screens/pet/header.h"
#include "screens/pet/needs_bars.h"
#include "screens/pet/thought_bubble.h"

namespace velmora {
namespace {

class PetScreenTest : public PetFixture {
protected:
    void expect_toolbar_on_screen() {
        const Rect window = ui_.root().global_rect();
        for (const CareAction& row : CARE_ACTIONS) {
            const Node* h = screen_->toolbar().holder(row.id);
            if (!h->is_visible_in_tree()) continue;
            const Rect r = h->global_rect();
            EXPECT_GE(r.y, window.y) << row.name;
            EXPECT_LE(r.bottom(), window.bottom()) << row.name;
            EXPECT_GE(r.x, window.x) << row.name;
            EXPECT_LE(r.right(), window.right()) << row.name;
        }
    }
    // Opens each bar's tooltip in turn; none may cover a text of the header
    // or leave the window.
    void expect_tooltips_clear_of_the_header() {
        const char* bars[] = {"hunger", "energy", "mood", "hygiene", "health", "bond", "water"};
        const char* texts[] = {"pet_name", "stage_name", "stage_progress", "age_line", "day_line", "history_button",
                               "history_count"};
        const Rect window = ui_.root().global_rect();
        for (const char* bar : bars) {
            const Rect r = node(std::string("bar_") + bar)->global_rect();
            ui_.pointer_move({r.x + r.w / 2, r.y + r.h / 2});
            frame();
            ASSERT_TRUE(shown("bar_tooltip")) << bar;
            const Rect tip = node("bar_tooltip")->global_rect();
            for (const char* text : texts) {
                const Rect hit = tip.intersect(node(text)->global_rect());
                EXPECT_TRUE(hit.w <= 0 || hit.h <= 0) << "the " << bar << " tooltip covers " << text;
            }
            EXPECT_GE(tip.x, window.x) << bar;
            EXPECT_LE(tip.right(), window.right()) << bar;
            ui_.pointer_move({5, 700});
            frame();
        }
    }
};

TEST_F(PetScreenTest, HeaderAndBarsShowTheRecordInBothLanguages) {
    build();
    EXPECT_EQ(text_of("pet_name"), "Рекс");
    EXPECT_EQ(text_of("day_line"), "Дней в игре: 1");
    EXPECT_EQ(text_of("history_count"), "0");
    EXPECT_EQ(text_of("stage_name"), loc_->stage_name(0));
    EXPECT_FALSE(node("personality_name")->is_visible_in_tree());
    EXPECT_DOUBLE_EQ(node<ProgressBar>("bar_value_hunger")->value(), game_->pet().hunger);
    EXPECT_DOUBLE_EQ(node<ProgressBar>("bar_value_water")->value(), game_->pet().water);

    loc_->set_lang("en");
    frame();
    EXPECT_EQ(text_of("day_line"), "Days in-game: 1");
    EXPECT_EQ(text_of("bar_title_hunger"), "Hunger");
    EXPECT_EQ(text_of("age_line"), "Puppy's age: 2 mo 0 wk 0 d");
    expect_toolbar_on_screen();
}

TEST_F(PetScreenTest, CriticalColourFromTwentyDownAndAnEmptyBarStillReadsCritical) {
    struct Case { double value; bool critical; };
    const Case cases[] = {{0, true}, {20, true}, {20.5, false}, {100, false}};
    build();
    const Color critical = Color::hex(NeedsBars::CRITICAL_BAR_COLOR);
    game_->set_field("mood", 100.0);
    screen_->_refresh_all();
    const Color empty_track = node<ProgressBar>("bar_value_mood")->track.bg;
    for (const auto& c : cases) {
        game_->set_field("mood", c.value);
        screen_->_refresh_all();
        const ProgressBar* bar = node<ProgressBar>("bar_value_mood");
        EXPECT_EQ(bar->fill.bg == critical, c.critical) << c.value;
        // At 0 there is no fill to see: an outline of the critical colour
        // carries the warning, while the empty part keeps the colour of an
        // empty track, so the bar still reads as empty rather than full.
        EXPECT_EQ(bar->track.border_color == critical && bar->track.border_width > 0, c.critical) << c.value;
        EXPECT_EQ(bar->track.bg, empty_track) << c.value;
    }
    // A new pet's bond is 0: critical from the start.
    EXPECT_EQ(node<ProgressBar>("bar_value_bond")->fill.bg, critical);
}

TEST_F(PetScreenTest, TooltipRoundsFollowsTheValueAndKeepsClearOfTheName) {
    build();
    game_->set_field("hunger", 57.5);
    screen_->_refresh_all();
    const Rect r = node("bar_hunger")->global_rect();
    ui_.pointer_move({r.x + r.w / 2, r.y + r.h / 2});
    frame();
    EXPECT_TRUE(shown("bar_tooltip"));
    EXPECT_EQ(text_of("bar_tooltip_text"), "Голод: 58%");
    const Rect tip = node("bar_tooltip")->global_rect();
    const Rect name = node("pet_name")->global_rect();
    const Rect overlap = tip.intersect(name);
    EXPECT_TRUE(overlap.w == 0 || overlap.h == 0) << "the tooltip covers the name";
    game_->set_field("hunger", 12.2);
    frames(1);
    EXPECT_EQ(text_of("bar_tooltip_text"), "Голод: 12%");

    // A language change keeps the open tooltip's title until it opens again.
    loc_->set_lang("en");
    frames(1);
    EXPECT_EQ(text_of("bar_tooltip_text"), "Голод: 12%");
    ui_.pointer_move({5, 700});
    frame();
    EXPECT_FALSE(shown("bar_tooltip"));
    ui_.pointer_move({r.x + r.w / 2, r.y + r.h / 2});
    frame();
    EXPECT_EQ(text_of("bar_tooltip_text"), "Hunger: 12%");
    expect_tooltips_clear_of_the_header();
}

TEST_F(PetScreenTest, ABlockingLayerHoldsThePetsTimeAndTheNextTickCatchesUp) {
    build();
    int bars = 0;
    Connection c = game_->bars_changed.connect([&] { ++bars; });
    frames(1);
    EXPECT_EQ(bars, 1);
    OverlayPopup block = screen_->_open_popup({200, 100}, "popup_test_block", true);
    EXPECT_TRUE(screen_->_modal_open());
    const double hunger = game_->pet().hunger;
    clock_.advance(600);
    frames(30);
    EXPECT_EQ(bars, 1);
    EXPECT_DOUBLE_EQ(game_->pet().hunger, hunger);
    close_popup(block.layer);
    EXPECT_FALSE(screen_->_modal_open());
    frames(1);
    // The whole ten minutes and a half-second arrive in one tick.
    EXPECT_EQ(bars, 2);
    EXPECT_NEAR(hunger - game_->pet().hunger, GameData::HUNGER_DECAY * game_->age_data().decay * 600.5, 0.05);
    // A day later the header follows the calendar.
    clock_.advance(86400);
    frames(1);
    EXPECT_EQ(text_of("day_line"), "Дней в игре: 2");
}

TEST_F(PetScreenTest, CriticalNeedsCycleEveryThreeSecondsThenTheThoughtShowsForSix) {
    game_->set_field("hunger", 15);
    game_->set_field("water", 15);
    game_->set_field("energy", 60);
    game_->set_field("mood", 60);
    game_->set_field("bond", 60);
    build();
    ThoughtBubble& b = screen_->bubble();
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(b.text(), "Я бы перекусил…");
    frames(185);
    EXPECT_EQ(b.text(), "Хочу пить…");
    frames(180);
    EXPECT_EQ(b.text(), "Я бы перекусил…");
    frames(60 * 20);
    EXPECT_TRUE(b.visible()) << "a critical cycle never hides";

    // A reaction replaces it for 4.5 s, then the bubble hides.
    screen_->_show_reaction("test");
    frames(60 * 4 + 20);
    EXPECT_EQ(b.text(), "test");
    frames(20);
    EXPECT_FALSE(b.visible());

    game_->set_field("hunger", 80);
    game_->set_field("water", 80);
    frames(60);
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(b.text(), loc_->t("thought_" + game_->dominant_thought()));
    frames(5 * 60 + 5);
    EXPECT_FALSE(b.visible()) << "a dominant thought shows for 6 s";
    frames(600);
    EXPECT_FALSE(b.visible()) << "the same thought does not come back";
}

TEST_F(PetScreenTest, ARunningRestPutsTheFigureToSleepAtOnceAndItsEndWakesIt) {
    ASSERT_TRUE(game_->do_rest());
    build();
    EXPECT_TRUE(screen_->figure().is_hard_locked());
    clock_.advance(GameData::REST_DURATION_SEC);
    frames(1);
    EXPECT_FALSE(screen_->figure().is_hard_locked());
    EXPECT_EQ(screen_->bubble().text(), "потягивается, полный сил");
}

TEST_F(PetScreenTest, APhoneBuildsOnceTheViewportSettlesWithThePhoneSizes) {
    loc_->is_mobile_web = true;
    world_ = ui_.root().add<GameWorld>();
    screen_ = world_->pet_screen();
    ASSERT_NE(screen_, nullptr);
    EXPECT_FALSE(screen_->is_built()) << "nothing is built before the viewport has settled";
    frames(3);
    ASSERT_TRUE(screen_->is_built());
    EXPECT_TRUE(screen_->context().mobile_scaling);
    EXPECT_NEAR(node("history_button")->min_size().x, 57 * 1.4 * 1.3, 0.01);
    EXPECT_NEAR(screen_->toolbar().holder(CareId::pet_me)->size().x, 99 * 1.44, 0.01);
    // Every toolbar button stays whole on the screen, the lowest one's
    // countdown included, though six phone buttons need more than 720 px.
    expect_toolbar_on_screen();
    // The header's right end keeps clear of the enlarged gear.
    const Rect header = node("pet_header")->global_rect();
    const Rect gear = node("top_right_gear")->global_rect();
    EXPECT_LE(header.right(), gear.x);
    // The phone layout's larger header texts reach down to the bars; the
    // tooltips still cover none of them.
    expect_tooltips_clear_of_the_header();
    EXPECT_FLOAT_EQ(screen_->header().text_scale(), 1.0f) << "a short name fits as it is";

    // The longest name with the last stage and a personality: the row's
    // texts shrink until the header ends where it should, before the toolbar.
    const float right_end = header.right();
    game_->set_pet_name("Максимилианчик12");
    ASSERT_TRUE(game_->set_field("stage", 3));
    ASSERT_TRUE(game_->set_field("personality", std::string("independent")));
    screen_->_refresh_all();
    frames(2);
    EXPECT_LT(screen_->header().text_scale(), 1.0f);
    EXPECT_GE(screen_->header().text_scale(), PetHeader::MIN_TEXT_SCALE);
    EXPECT_LE(node("pet_header")->global_rect().right(), right_end + 0.5f);
    EXPECT_LE(node("history_count")->global_rect().right(), right_end);
    EXPECT_TRUE(node("personality_name")->is_visible_in_tree());
}

}  // namespace
}  // namespace velmora

// The pet screen's frame: the header texts, the seven needs bars with their
// critical colour and tooltip, and the simulation ticked every frame.
#include "screen_fixture.h"

#include "engine/ui.h"
#include "engine/widgets.h"
#include "game/services.h"
#include "screens/pet_screen.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {
namespace {

class PetScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_->create_pet("beagle", "Рекс");
    }
    void build() {
        screen_ = ui_.root().add<PetScreen>();
        frame();
    }

    PetScreen* screen_ = nullptr;
};

TEST_F(PetScreenTest, HeaderAndBarsShowTheRecordInBothLanguages) {
    build();
    EXPECT_EQ(text_of("pet_name"), "Рекс");
    EXPECT_EQ(text_of("day_line"), "Дней в игре: 1");
    EXPECT_EQ(text_of("history_count"), "0");
    EXPECT_EQ(text_of("stage_name"), loc_->stage_name(0));
    EXPECT_FALSE(node("personality_name")->is_visible_in_tree());
    EXPECT_DOUBLE_EQ(node<ProgressBar>("bar_value_hunger")->value(), game_->hunger);
    EXPECT_DOUBLE_EQ(node<ProgressBar>("bar_value_water")->value(), game_->water);

    loc_->set_lang("en");
    frame();
    EXPECT_EQ(text_of("day_line"), "Days in-game: 1");
    auto* hunger_title = dynamic_cast<Label*>(node("bar_hunger")->children().front().get());
    ASSERT_NE(hunger_title, nullptr);
    EXPECT_EQ(hunger_title->text(), "Hunger");
}

TEST_F(PetScreenTest, CriticalColourFromTwentyDown) {
    struct Case { double value; bool critical; };
    const Case cases[] = {{0, true}, {20, true}, {20.5, false}, {100, false}};
    build();
    for (const auto& c : cases) {
        game_->mood = c.value;
        screen_->_refresh_all();
        const Color fill = node<ProgressBar>("bar_value_mood")->fill.bg;
        EXPECT_EQ(fill == Color::hex(PetScreen::CRITICAL_BAR_COLOR), c.critical) << c.value;
    }
    // A new pet's bond is 0: critical from the start.
    EXPECT_EQ(node<ProgressBar>("bar_value_bond")->fill.bg, Color::hex(PetScreen::CRITICAL_BAR_COLOR));
}

TEST_F(PetScreenTest, TooltipRoundsAndFollowsTheLiveValue) {
    build();
    game_->hunger = 57.5;
    screen_->_refresh_all();
    const Rect r = node("bar_hunger")->global_rect();
    ui_.pointer_move({r.x + r.w / 2, r.y + r.h / 2});
    frame();
    EXPECT_TRUE(node("bar_tooltip")->is_visible_in_tree());
    EXPECT_EQ(text_of("bar_tooltip_text"), "Голод: 58%");
    game_->hunger = 12.2;
    frame();
    EXPECT_EQ(text_of("bar_tooltip_text"), "Голод: 12%");
    ui_.pointer_move({5, 700});
    frame();
    EXPECT_FALSE(node("bar_tooltip")->is_visible_in_tree());
}

TEST_F(PetScreenTest, EveryFrameTicksTheSimulationUnlessAModalHoldsIt) {
    build();
    int bars = 0;
    Connection c = game_->bars_changed.connect([&] { ++bars; });
    frame();
    EXPECT_EQ(bars, 1);
    screen_->_modal_open = true;
    frame();
    EXPECT_EQ(bars, 1);
    screen_->_modal_open = false;
    // A day later the header follows the calendar.
    clock_.advance(86400);
    frame();
    EXPECT_GE(bars, 2);  // the day's cadences raise it too
    EXPECT_EQ(text_of("day_line"), "Дней в игре: 2");
}

}  // namespace
}  // namespace velmora

// The debug panel: the chord toggles it, its entries follow the pet's state,
// and its actions jump time, adopt, erase and replay the intro.
#include <fstream>

#include "screen_fixture.h"
#include "engine/ui.h"
#include "game/debug_panel.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"
#include "engine/button.h"

namespace velmora {
namespace {

// Works the debug panel through key chords, through its entries found by label, and through direct
// calls. The entries depend on the pet's state, so a test changes the state first, then opens the
// panel and runs a frame before it reads or presses anything. Pressing an entry carries out its
// action and closes the panel, so a test that goes on opens it again. The signal
// debug_state_changed is counted in routed_, which shows the actions that ask for the game to be
// routed anew.
class DebugPanelTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        panel_ = std::make_unique<DebugPanel>(ui_);
        conn_ = game_->debug_state_changed.connect([this] { ++routed_; });
    }
    // The panel was built on ui_, so it has to go before the base fixture takes its own state
    // down.
    void TearDown() override {
        panel_.reset();
        ScreenFixture::TearDown();
    }
    void chord(const char* c) {
        ui_.key(KeyEvent::parse(c));
        frame();
    }
    // The entries' texts, top to bottom.
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        if (Node* column = ui_.root().find("debug_entries")) {
            for (const auto& child : column->children()) out.push_back(child->display_text());
        }
        return out;
    }
    // A failed assertion here leaves just this helper, not the calling test, which goes on and
    // records the failure. Children that are not buttons are passed over.
    void press(const std::string& label) {
        Node* column = ui_.root().find("debug_entries");
        ASSERT_NE(column, nullptr);
        for (const auto& child : column->children()) {
            if (auto* b = dynamic_cast<Button*>(child.get()); b && b->label() == label) {
                b->press();
                frame();
                // Leaves at once, because the action may have closed the panel and removed the
                // children that the loop is walking.
                return;
            }
        }
        FAIL() << "no entry " << label;
    }

    std::unique_ptr<DebugPanel> panel_;
    Connection conn_;
    int routed_ = 0;
};

TEST_F(DebugPanelTest, ChordTogglesOnlyOnAFreshPressOfThePlatformsKeys) {
    chord("f9");
    EXPECT_FALSE(panel_->is_open());
    chord("ctrl+shift+d");
    EXPECT_TRUE(panel_->is_open());
    KeyEvent held = KeyEvent::parse("ctrl+shift+d");
    // A held key sends repeats. If they counted as presses, holding the chord would flip the panel
    // open and shut.
    held.repeat = true;
    ui_.key(held);
    EXPECT_TRUE(panel_->is_open());
    chord("ctrl+shift+d");
    EXPECT_FALSE(panel_->is_open());

    // On the web the two chords change places: the desktop one does nothing and F9 opens the
    // panel, whose title names the key in force.
    set_platform(PlatformKind::web);
    chord("ctrl+shift+d");
    EXPECT_FALSE(panel_->is_open());
    chord("f9");
    EXPECT_TRUE(panel_->is_open());
    EXPECT_EQ(ui_.root().find("debug_title")->display_text(), "DEBUG (F9)");
}

TEST_F(DebugPanelTest, WithoutAPetOnlyTitleIntroReplayAndQuickPet) {
    panel_->toggle();
    frame();
    EXPECT_EQ(entries(), (std::vector<std::string>{"DEBUG (Ctrl+Shift+D)", "Видео-приветствие заново", "Быстрый тестовый питомец"}));
    press("Быстрый тестовый питомец");
    EXPECT_FALSE(panel_->is_open());
    EXPECT_TRUE(game_->has_save());
    EXPECT_EQ(game_->pet()._pet_name_raw, "Тест");
    EXPECT_EQ(routed_, 1);
}

TEST_F(DebugPanelTest, EntriesFollowThePetsState) {
    game_->create_pet("beagle", "Рекс");
    panel_->toggle();
    frame();
    // Comparing the whole list also proves absence: a fresh pet gets no entry for resetting a
    // personality or ending a timer.
    const std::vector<std::string> fresh{
        "DEBUG (Ctrl+Shift+D)", "Видео-приветствие заново", "Day 1 (puppy)", "+5 минут", "+10 минут", "+15 минут",
        "+1 час", "+1 день", "+7 дней", "+30 дней", "Щенок убежал (тест, 3 дня)", "Заболеть (тест)",
        "+1 изученная команда", "Прививка сейчас", "Шкода сейчас (тест)", "Промах на пелёнку (тест)",
        "Финал: не готовы (тест)", "Финал: есть над чем (тест)", "Финал: готовы! (тест)", "Сбросить питомца"};
    EXPECT_EQ(entries(), fresh);
    // Closed first, so that the toggle() below opens the panel again instead of shutting it.
    panel_->close();

    // Ran away, fully vaccinated, a mess on the floor, a personality, a rest running.
    game_->set_field("pet_ran_away", true);
    game_->set_field("vaccinated", true);
    game_->set_field("has_mess", true);
    game_->set_field("personality", "calm");
    // Starting the rest at the clock's present time leaves it still running when the panel opens,
    // which brings in the entry that ends a timer.
    game_->set_field("resting_started_unix", static_cast<int64_t>(clock_.now()));
    panel_->toggle();
    frame();
    const auto e = entries();
    auto has = [&](const std::string& s) { return std::find(e.begin(), e.end(), s) != e.end(); };
    EXPECT_FALSE(has("Щенок убежал (тест, 3 дня)"));
    EXPECT_FALSE(has("Прививка сейчас"));
    EXPECT_FALSE(has("Шкода сейчас (тест)"));
    EXPECT_FALSE(has("Промах на пелёнку (тест)"));
    EXPECT_TRUE(has("Характер: calm (сбросить)"));
    EXPECT_TRUE(has("Завершить активный таймер"));
}

TEST_F(DebugPanelTest, OneDayJumpShowsDayTwoNextTime) {
    game_->create_pet("beagle", "Рекс");
    panel_->toggle();
    frame();
    press("+1 день");
    EXPECT_FALSE(panel_->is_open());
    EXPECT_EQ(game_->pet().game_day, 2);
    panel_->toggle();
    frame();
    EXPECT_EQ(ui_.root().find("debug_day")->display_text(), "Day 2 (puppy)");
}

TEST_F(DebugPanelTest, EraseRoutesAndIntroReplayDeletesTheMarker) {
    game_->create_pet("beagle", "Рекс");
    int intro = 0;
    panel_->open_intro = [&] { ++intro; };
    // The temporary stream closes at the end of this statement, so the marker is on disk before
    // the entry is pressed.
    std::ofstream(dir_ / "intro_seen.flag") << "1";
    panel_->toggle();
    frame();
    press("Видео-приветствие заново");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "intro_seen.flag"));
    EXPECT_EQ(intro, 1);
    // Works also when the marker is already gone.
    panel_->replay_intro();
    EXPECT_EQ(intro, 2);

    // A single toggle opens the panel here because pressing the replay entry had closed it.
    panel_->toggle();
    frame();
    press("Сбросить питомца");
    EXPECT_FALSE(game_->has_save());
    // Exactly one: neither create_pet() nor the two intro replays raised the signal, so this count
    // belongs to the erase.
    EXPECT_EQ(routed_, 1);
}

}  // namespace
}  // namespace velmora

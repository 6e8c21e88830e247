/*
 * Listens for one key chord and, on each press, builds or removes a column of small tool buttons
 * in the top-right corner. build() reads the save at that moment to choose the entries: without a
 * save there are only the intro replay and the test pet, with one there are time jumps, forced
 * events and the reset. A button runs its action and then closes the panel, so the entries need no
 * refreshing while shown. panel_ is the one piece of state that tells open from closed.
 */
#include "game/debug_panel.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "engine/button.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/ui.h"
#include "kit/services.h"
#include "platform/data_dir.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

constexpr const char* INTRO_SEEN_MARKER = "intro_seen.flag";

struct Jump {
    const char* label;
    int64_t seconds;
};
constexpr Jump JUMPS[] = {
    {"+5 минут", 300},          {"+10 минут", 600},        {"+15 минут", 900},         {"+1 час", 3600},
    {"+1 день", 86400},         {"+7 дней", 7 * 86400},    {"+30 дней", 30 * 86400},
};

bool is_web() { return services().platform.kind == PlatformKind::web; }

// Plain, compact buttons: the panel is a tool, and all of its entries must
// fit the window's height.
ButtonLook plain_look() {
    // The other states start as copies of normal, so the margins match and a button keeps its size
    // when hovered or pressed. Set shared fields before the copies are taken.
    ButtonLook look;
    look.normal = StyleBox::flat({0.24f, 0.24f, 0.28f, 1}, 6).with_margins(10, 3, 10, 3);
    look.hover = look.normal;
    look.hover.bg = {0.32f, 0.32f, 0.37f, 1};
    look.pressed = look.normal;
    look.pressed.bg = {0.18f, 0.18f, 0.21f, 1};
    look.disabled = look.normal;
    look.font_color = Color::white();
    look.font_size = 13;
    return look;
}

}  // namespace

DebugPanel::DebugPanel(Ui& ui) : ui_(ui) {
    key_conn_ = ui_.key_pressed.connect([this](const KeyEvent& e) {
        // A held chord sends repeats, which would flip the panel open and shut until the keys are
        // let go.
        if (e.repeat) return;
        if (e.chord() == toggle_chord(is_web())) toggle();
    });
}

DebugPanel::~DebugPanel() { close(); }

std::string DebugPanel::toggle_chord(bool web) { return web ? "f9" : "ctrl+shift+d"; }

void DebugPanel::toggle() {
    if (is_open()) close();
    else build();
    std::cout << "[DebugPanel] toggled, now " << (is_open() ? "open" : "closed") << std::endl;
}

void DebugPanel::close() {
    // The layer is queued for removal rather than destroyed here, because close() also runs inside
    // the press handler of a button on that layer. Clearing panel_ makes is_open() false at once,
    // so a second close() does nothing.
    if (Node* layer = panel_.get()) layer->queue_free();
    panel_ = {};
}

void DebugPanel::build() {
    // Above every screen and overlay; only the panel itself takes the
    // pointer, so the screen under it stays usable.
    auto* layer = ui_.layers().push(std::make_unique<Node>("debug_layer"), LayerOptions{"debug_layer", LayerBand::debug, false, false});
    layer->pointer_filter = PointerFilter::ignore;
    panel_ = layer->ref();

    StyleBox dark = StyleBox::flat({0.1f, 0.1f, 0.12f, 0.94f}, 12).with_margins(16, 14, 16, 14);
    auto* box = layer->add<Panel>(dark, "debug_panel");
    box->pointer_filter = PointerFilter::stop;
    auto* column = box->add<VBox>(8, "debug_entries");

    auto* title = column->add<Label>(is_web() ? "DEBUG (F9)" : "DEBUG (Ctrl+Shift+D)", 14, Color::white(), "debug_title");
    title->h_align = Align::begin;

    // Every entry closes the panel after its action; the panel is rebuilt
    // from the state of the moment the next time it opens.
    auto entry = [this, column](const std::string& label, std::function<void()> action) {
        auto* b = column->add<Button>(label);
        b->look = plain_look();
        b->bold = false;
        b->set_min_size({0, 24});
        // The action runs before close(), and the connection is handed to the button whose press
        // it serves.
        b->keep(b->pressed.connect([this, action = std::move(action)] {
            action();
            close();
        }));
        return b;
    };

    entry("Видео-приветствие заново", [this] { replay_intro(); });

    GameData* game = services().game_data;
    if (!game || !game->has_save()) {
        entry("Быстрый тестовый питомец", [this] { quick_pet(); });
    } else {
        // This reference is read only while building. The handlers below look up the game data
        // again when pressed and skip the action if there is none by then.
        const PetRecord& pet = game->pet();
        auto* day = column->add<Label>(format_text("Day %d (%s)", {pet.game_day, std::string(id_of(pet.age))}), 12,
                                       Color{1, 1, 1, 0.7f}, "debug_day");
        day->h_align = Align::begin;
        for (const Jump& j : JUMPS) {
            const int64_t s = j.seconds;
            entry(j.label, [this, s] { time_jump(s); });
        }
        if (!pet.pet_ran_away) {
            // Reaches the runaway by a plain time jump of the threshold, not by setting the flag.
            // The three days in the label are fixed text and do not follow the constant.
            entry("Щенок убежал (тест, 3 дня)", [this] { time_jump(GameData::PET_RUNAWAY_THRESHOLD_SEC); });
        }
        entry("Заболеть (тест)", [] { if (auto* g = services().game_data) g->debug_force_sick(); });
        entry("+1 изученная команда", [] { if (auto* g = services().game_data) g->debug_learn_next_command(); });
        if (game->has_active_timer()) {
            entry("Завершить активный таймер", [] { if (auto* g = services().game_data) g->debug_finish_all_timers(); });
        }
        if (!pet.vaccinated) {
            entry("Прививка сейчас", [] { if (auto* g = services().game_data) g->debug_force_vaccination_due(); });
        }
        if (!pet.has_mess) {
            entry("Шкода сейчас (тест)", [] { if (auto* g = services().game_data) g->debug_force_mess(); });
            entry("Промах на пелёнку (тест)", [] { if (auto* g = services().game_data) g->debug_force_toilet_miss(); });
        }
        if (pet.personality != Personality::none) {
            entry(format_text("Характер: %s (сбросить)", {std::string(id_of(pet.personality))}),
                  [] { if (auto* g = services().game_data) g->debug_reset_personality(); });
        }
        for (const auto& row : {std::pair{"Финал: не готовы (тест)", FinalOutcome::bad},
                                std::pair{"Финал: есть над чем (тест)", FinalOutcome::mid},
                                std::pair{"Финал: готовы! (тест)", FinalOutcome::good}}) {
            // a named copy: the browser build's compiler cannot capture a structured binding
            const FinalOutcome outcome = row.second;
            entry(row.first, [outcome] { if (auto* g = services().game_data) g->debug_show_final_report(outcome); });
        }
        entry("Сбросить питомца", [this] { erase_pet(); });
    }

    // Anchored to the top-right corner, 260 to 12 units in from the right
    // edge, 12 below the top, as tall as its content.
    box->set_anchors(1, 0, 1, 0);
    // Must come after the last entry, since the height is measured from the finished column. The
    // box is 260 - 12 = 248 units wide; content 500 high gives a bottom offset of 512.
    box->set_offsets(-260, 12, -12, 12 + box->combined_min_size().y);
}

void DebugPanel::time_jump(int64_t seconds) {
    GameData* game = services().game_data;
    if (!game || !game->has_save()) return;
    game->debug_time_jump(seconds);
}

void DebugPanel::quick_pet() {
    GameData* game = services().game_data;
    if (!game) return;
    game->create_pet("beagle", "Тест");
    game->fire_debug_state_changed();
}

void DebugPanel::erase_pet() {
    GameData* game = services().game_data;
    if (!game) return;
    game->reset_all();
    game->fire_debug_state_changed();
}

void DebugPanel::replay_intro() {
    if (GameData* game = services().game_data) {
        // Without game data there is no directory to look in, so the marker stays, but the intro
        // can still open.
        DataFiles(game->data_dir()).remove(INTRO_SEEN_MARKER);
    }
    // Closed before the switch; the button's own close() afterwards finds panel_ empty. open_intro
    // may be unset, and then no screen change follows.
    close();
    if (open_intro) open_intro();
}

}  // namespace velmora

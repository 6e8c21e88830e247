// Every popup of the pet screen, built in the screen's own popup frame, in
// both languages, at the desktop size and on a phone: no text shows a raw
// string key, and every label lies inside its panel (and the panel on the
// screen). One table of every popup, so a new one joins by a row.
#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/containers.h"
#include "pet_fixture.h"
#include "screens/book/pet_book.h"
#include "screens/pet/alerts.h"
#include "screens/pet/command_track.h"
#include "screens/pet/corner_buttons.h"
#include "screens/pet/mess_choice.h"
#include "screens/pet/overlays/celebrations.h"
#include "screens/pet/overlays/report_popups.h"
#include "screens/pet/overlays/vet_visit.h"
#include "screens/pet/pet_snapshot.h"

namespace velmora {
namespace {

// Opens popups one after another on a live pet screen and walks the nodes each one adds, checking
// texts and geometry. A row pairs a name with the call that opens its popup. For each row the test
// notes the layers already present, opens the popup, lets its tween end, checks the added layers
// and removes them before the next row. The whole table runs once for each Look, in two languages
// and two screen shapes. No button is pressed, so the callbacks handed to the popups do nothing.
struct PopupRow {
    const char* name;
    // Opens the popup on the built pet screen.
    std::function<void(PetScreen&, PetAlerts&)> open;
};

// Serves both the monthly report and the history detail, so the two are checked with the same
// figures. Fields not set here keep their defaults.
MonthlyReport a_report() {
    MonthlyReport r;
    r.month = 3;
    r.commands_learned = 1;
    r.illness_count = 1;
    r.toilet_accidents = 2;
    r.vet_visits = 1;
    r.avg_satisfaction = 72.0;
    r.skips_awarded = 2;
    return r;
}

// Hooks that can be called and do nothing. They have to be callable even though no button is
// pressed, since opening the progress history calls stop_history_blink by itself.
const PetHost NO_HOOKS = [] {
    PetHost h;
    h.start_history_blink = h.stop_history_blink = h.skip_award_closed = h.open_history = h.request_reset = [] {};
    return h;
}();

// Built on the first call and kept for the later runs in the same process. The rows hold nothing
// of a particular screen; the screen and the alerts come in as arguments, so one table serves each
// freshly built fixture.
const std::vector<PopupRow>& every_popup() {
    static const std::vector<PopupRow> rows = {
        {"alert_sick", [](PetScreen&, PetAlerts& a) { a.show_alert(PetAlerts::Kind::sick); }},
        {"alert_vet", [](PetScreen&, PetAlerts& a) { a.show_alert(PetAlerts::Kind::vet); }},
        {"alert_vaccination", [](PetScreen&, PetAlerts& a) { a.show_alert(PetAlerts::Kind::vaccination); }},
        {"alert_checkup", [](PetScreen&, PetAlerts& a) { a.show_alert(PetAlerts::Kind::checkup); }},
        {"alert_puddle", [](PetScreen&, PetAlerts& a) { a.show_alert(PetAlerts::Kind::puddle); }},
        {"praise_pad",
         [](PetScreen&, PetAlerts& a) {
             // Static, so the generator outlives the call that opens the popup. The seed is fixed,
             // but a later run in the same process goes on from where the last one left the
             // sequence.
             static Random r{5};
             a.show_toilet_success(true, r, [] {});
         }},
        {"praise_walk",
         [](PetScreen&, PetAlerts& a) {
             // A generator of its own, so the draws made for the pad's praise do not shift those
             // made here.
             static Random r{6};
             a.show_toilet_success(false, r, [] {});
         }},
        {"ran_away", [](PetScreen&, PetAlerts& a) { a.show_ran_away("", [] {}); }},
        {"welcome_back", [](PetScreen&, PetAlerts& a) { a.show_welcome_back(false, ""); }},
        {"welcome_back_long", [](PetScreen&, PetAlerts& a) { a.show_welcome_back(true, ""); }},
        {"restart_confirm", [](PetScreen&, PetAlerts& a) { a.show_restart_confirm([] {}); }},
        {"growth", [](PetScreen& s, PetAlerts&) { show_growth_popup(s._overlay_context(), [] {}); }},
        {"command_win", [](PetScreen& s, PetAlerts&) { show_command_win(s._overlay_context(), "sit", 3, [] {}); }},
        {"personality",
         [](PetScreen& s, PetAlerts&) { show_personality_reveal(s._overlay_context(), Personality::sporty, [] {}); }},
        {"skip_award", [](PetScreen& s, PetAlerts&) { show_monthly_skip_award_popup(s._overlay_context(), 2, [] {}); }},
        {"monthly_report",
         [](PetScreen& s, PetAlerts&) { show_monthly_report_popup(s._overlay_context(), NO_HOOKS, a_report()); }},
        {"history", [](PetScreen& s, PetAlerts&) { open_progress_history(s._overlay_context(), NO_HOOKS, s.game()->pet().monthly_reports_history);
         }},
        {"history_detail",
         [](PetScreen& s, PetAlerts&) { show_history_report_detail(s._overlay_context(), a_report()); }},
        {"final_good",
         [](PetScreen& s, PetAlerts&) {
             show_final_report_popup(s._overlay_context(), NO_HOOKS, FinalOutcome::good);
         }},
        {"final_mid",
         [](PetScreen& s, PetAlerts&) { show_final_report_popup(s._overlay_context(), NO_HOOKS, FinalOutcome::mid); }},
        {"final_bad",
         [](PetScreen& s, PetAlerts&) { show_final_report_popup(s._overlay_context(), NO_HOOKS, FinalOutcome::bad); }},
        {"vet_illness",
         [](PetScreen& s, PetAlerts&) {
             start_vet_visit_sequence(s.context(), VetReason::illness, VetVisitTexts{"3–5"});
         }},
        {"vet_vaccine",
         [](PetScreen& s, PetAlerts&) {
             start_vet_visit_sequence(s.context(), VetReason::vaccine, VetVisitTexts{"3–5"});
         }},
        {"vet_checkup",
         [](PetScreen& s, PetAlerts&) {
             start_vet_visit_sequence(s.context(), VetReason::checkup, VetVisitTexts{"3–5"});
         }},
        {"mess_toilet",
         [](PetScreen& s, PetAlerts&) {
             // The choice is built from this hand-made snapshot, so the pet in the game needs no
             // mess of its own.
             PetSnapshot snap;
             snap.has_mess = true;
             snap.mess_type = MessKind::both;
             show_mess_choice(s.context(), snap, {[] {}, [] {}, [] {}});
         }},
        {"mess_mischief",
         [](PetScreen& s, PetAlerts&) {
             PetSnapshot snap;
             snap.has_mess = true;
             // A mess without a toilet kind is the mischief case, the counterpart of the row
             // above, where the kind is both.
             snap.mess_type = MessKind::none;
             show_mess_choice(s.context(), snap, {[] {}, [] {}, [] {}});
         }},
        {"skip_none", [](PetScreen& s, PetAlerts&) { show_skip_none(s._overlay_context()); }},
        {"skip_confirm", [](PetScreen& s, PetAlerts&) { show_skip_confirm(s._overlay_context(), [] {}); }},
        {"skip_welcome", [](PetScreen& s, PetAlerts&) { show_skip_welcome(s._overlay_context(), [] {}); }},
        {"help", [](PetScreen& s, PetAlerts&) { s.corner_buttons()->on_help_pressed(); }},
        {"blocked_night", [](PetScreen& s, PetAlerts&) { show_blocked(s._overlay_context(), "night"); }},
        {"blocked_hungry", [](PetScreen& s, PetAlerts&) { show_blocked(s._overlay_context(), "hungry"); }},
        {"blocked_tired", [](PetScreen& s, PetAlerts&) { show_blocked(s._overlay_context(), "tired"); }},
    };
    return rows;
}

// One run of the whole table. The pair also makes up the run's name, so each pair in the list
// below must be different.
struct Look {
    const char* lang;
    bool phone;
};

class EveryPopup : public PetFixture, public ::testing::WithParamInterface<Look> {
protected:
    // The screen shape and the language are set before build(), so that the screen is made for
    // them from its first frame.
    void SetUp() override {
        PetFixture::SetUp();
        if (GetParam().phone) {
            // An 844 × 390 phone held sideways: the design space keeps its
            // 720 rows and widens to the screen's shape.
            loc_->is_mobile_web = true;
            // Comes to about 1558 × 720. The product is a float before the division, so the
            // fraction is kept.
            ui_.set_viewport({720.0f * 844 / 390, 720});
        }
        loc_->set_lang(GetParam().lang);
        build();
        frames(3);
        // A fatal failure in SetUp() makes the test framework skip the test body, so the table
        // does not run on a screen that was never built.
        ASSERT_TRUE(screen_->is_built());
    }

    // The shown layers of the layer stack (the popups live there).
    std::vector<Node*> layers() {
        std::vector<Node*> out;
        for (const auto& n : ui_.layers().children()) {
            // A node queued for removal stays among the children until a frame takes it away, so
            // it is left out here; otherwise a closing popup would still count as shown.
            if (!n->is_queued_for_removal() && n->is_visible_in_tree()) out.push_back(n.get());
        }
        return out;
    }
    // The layers that the popup added (what was there before it opened is left out).
    std::vector<Node*> layers_after(const std::vector<Node*>& before) {
        std::vector<Node*> out;
        for (Node* n : layers()) {
            // Layers are told apart by address, so `before` has to be taken right before the popup
            // opens.
            if (std::find(before.begin(), before.end(), n) == before.end()) out.push_back(n);
        }
        return out;
    }

    // Finds the nearest panel around a node. The search starts at the parent, so a panel is not
    // measured against itself. Null means there is no panel above, and then the caller checks the
    // text but not its place.
    static const Panel* panel_of(const Node* n) {
        for (const Node* p = n->parent(); p; p = p->parent()) {
            if (auto* panel = dynamic_cast<const Panel*>(p)) return panel;
        }
        return nullptr;
    }

    // Every shown text below `at`: not a raw key, and inside its panel.
    void check_texts(const Node& at, const std::string& popup, int& texts) {
        // Ends the walk for this whole branch, as nothing below a hidden or departing node is on
        // show.
        if (!at.is_visible_in_tree() || at.is_queued_for_removal()) return;
        // Matches lowercase words joined by underscores, such as skip_none_title. A single word
        // like sit passes as text, since it has no underscore to mark it as a key. Static, because
        // the walk reaches this line for each node and compiling a regex is slow.
        static const std::regex RAW_KEY("^[a-z][a-z0-9]*(_[a-z0-9]+)+$");
        const std::string text = at.display_text();
        if (!text.empty()) {
            // Counted so that the caller can demand at least one text; a popup without any would
            // otherwise pass all the checks.
            ++texts;
            EXPECT_FALSE(std::regex_match(text, RAW_KEY)) << popup << ": " << at.name() << " shows a key: " << text;
            if (const Panel* panel = panel_of(&at)) {
                const Rect r = at.global_rect();
                const Rect p = panel->global_rect();
                // Allows for rounding in the layout: with a panel starting at x = 100, a label at
                // 99 passes and one at 98.5 fails.
                constexpr float SLACK = 1.0f;
                EXPECT_TRUE(r.x >= p.x - SLACK && r.y >= p.y - SLACK && r.right() <= p.right() + SLACK &&
                            r.bottom() <= p.bottom() + SLACK)
                    << popup << ": " << at.name() << " \"" << text << "\" at " << r.x << "," << r.y << " " << r.w
                    << "x" << r.h << " leaves its panel " << panel->name() << " at " << p.x << "," << p.y << " "
                    << p.w << "x" << p.h;
            }
        }
        for (const auto& c : at.children()) check_texts(*c, popup, texts);
    }

    void check_panels_on_screen(const Node& at, const std::string& popup) {
        if (!at.is_visible_in_tree() || at.is_queued_for_removal()) return;
        if (auto* panel = dynamic_cast<const Panel*>(&at)) {
            const Rect p = panel->global_rect();
            const Vec2 view = ui_.viewport();
            EXPECT_TRUE(p.x >= -1 && p.y >= -1 && p.right() <= view.x + 1 && p.bottom() <= view.y + 1)
                << popup << ": panel " << panel->name() << " at " << p.x << "," << p.y << " " << p.w << "x" << p.h
                << " leaves the " << view.x << "x" << view.y << " screen";
            // Stops at the outermost panel of a branch. Panels nested in it are not compared with
            // the screen, though their labels are still held to them by check_texts().
            return;
        }
        for (const auto& c : at.children()) check_panels_on_screen(*c, popup);
    }
};

TEST_P(EveryPopup, ShowsNoRawKeyAndKeepsEveryLabelInsideItsPanel) {
    // One set of alerts for the whole table, living until the last row is done, so it outlasts the
    // popups opened through it.
    PetAlerts alerts(screen_->context());
    for (const PopupRow& row : every_popup()) {
        // Adds the row's name to failures reported inside the helpers too.
        SCOPED_TRACE(row.name);
        const std::vector<Node*> before = layers();
        row.open(*screen_, alerts);
        // The opening tween (a short scale-in) has ended after a second.
        frames(60);
        const std::vector<Node*> added = layers_after(before);
        // With no layer added, the loops below would have nothing to check. Being fatal, a failure
        // here also ends the run, so later rows are not tried.
        ASSERT_FALSE(added.empty()) << row.name << " opened nothing";
        int texts = 0;
        for (Node* layer : added) {
            check_texts(*layer, row.name, texts);
            check_panels_on_screen(*layer, row.name);
        }
        EXPECT_GT(texts, 0) << row.name << " shows no text";
        // Removal is deferred, so the two frames that follow carry it out before the next row
        // takes its list of layers.
        for (Node* layer : added) layer->queue_free();
        frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, EveryPopup,
                         ::testing::Values(Look{"ru", false}, Look{"en", false}, Look{"ru", true}, Look{"en", true}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             // Test names may hold letters, digits and underscores, and must be
                             // unique: {"ru", true} becomes ru_phone.
                             return std::string(info.param.lang) + (info.param.phone ? "_phone" : "_desktop");
                         });

}  // namespace
}  // namespace velmora

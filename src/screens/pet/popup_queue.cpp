/*
 * Picks the popup the pet screen opens next by testing a snapshot of the pet against an ordered
 * table and a few once-flags. The screen does the showing; this code chooses the moment and
 * records or clears what was offered. offer_main walks the table and asks before each row whether
 * something blocks, so the row order is the priority. The other offers are separate entry points
 * with flags of their own. A popup held back by a blocking one leaves its condition untouched, so
 * a later call can still offer it.
 */
#include "screens/pet/popup_queue.h"

#include "screens/pet/alerts.h"
#include "screens/pet/pet_screen.h"
#include "services/game_data.h"

namespace velmora {
namespace {

using Flag = GameData::PendingFlag;

// One step of the queue: whether it waits for a free screen, when it
// shows, and what showing it does (false: not shown, the flag stays).
struct Step {
    char id;
    // The lambdas of the table capture nothing, which lets them become plain function pointers in
    // a constexpr array; whatever a step needs has to come in as a parameter. The test sees the
    // queue and the screen as const.
    bool (*when)(const PetSnapshot&, const PopupQueue&, const PetScreen&);
    bool (*show)(const PetSnapshot&, PopupQueue&, PetScreen&);
};

bool consume(PetScreen& screen, Flag f) { return screen.actions().take_pending(f); }

constexpr Step MAIN_STEPS[] = {
    {'c',
     [](const PetSnapshot& s, const PopupQueue& q, const PetScreen&) {
         // The start time identifies the mess. One begun at 1000 is offered once, since the stored
         // value is then 1000 too; a new one begun at 5000 differs and is offered again.
         return s.has_mess && s.mess_started_unix != q._mess_popup_last_shown_for;
     },
     [](const PetSnapshot& s, PopupQueue& q, PetScreen& screen) {
         q._mess_popup_last_shown_for = s.mess_started_unix;
         screen._show_mess_choice();
         return true;
     }},
    {'d',
     [](const PetSnapshot& s, const PopupQueue&, const PetScreen&) {
         return s.pad_hit_pending && !s.punished && !s.resting;
     },
     [](const PetSnapshot&, PopupQueue&, PetScreen& screen) {
         consume(screen, Flag::pad_hit);
         screen._show_toilet_success_popup(true);
         return true;
     }},
    {'e',
     [](const PetSnapshot& s, const PopupQueue&, const PetScreen&) {
         return s.walk_hit_pending && !s.punished && !s.resting;
     },
     [](const PetSnapshot&, PopupQueue&, PetScreen& screen) {
         consume(screen, Flag::walk_hit);
         screen._show_toilet_success_popup(false);
         return true;
     }},
    {'f', [](const PetSnapshot& s, const PopupQueue&, const PetScreen&) { return s.growth_popup_pending; },
     [](const PetSnapshot&, PopupQueue&, PetScreen& screen) {
         // Here the flag is taken after the screen reports success. Taken first, a popup that
         // failed to open would be lost.
         if (!screen._show_growth_popup()) return false;
         consume(screen, Flag::growth_popup);
         return true;
     }},
    {'g', [](const PetSnapshot& s, const PopupQueue&, const PetScreen&) { return s.skip_welcome_bonus_pending; },
     // Showing it clears the one-shot flag and saves.
     [](const PetSnapshot&, PopupQueue&, PetScreen& screen) { return screen._show_skip_welcome(); }},
    // The growth animation holds back only the monthly report.
    {'h',
     [](const PetSnapshot& s, const PopupQueue&, const PetScreen& screen) {
         return s.monthly_report_pending && !screen._growth_popup_open;
     },
     [](const PetSnapshot&, PopupQueue&, PetScreen& screen) {
         if (!screen._show_monthly_report()) return false;
         consume(screen, Flag::monthly_report);
         return true;
     }},
    {'i', [](const PetSnapshot& s, const PopupQueue&, const PetScreen&) { return s.final_report_pending; },
     [](const PetSnapshot& s, PopupQueue&, PetScreen& screen) {
         if (!screen._show_final_report(s.final_outcome)) return false;
         consume(screen, Flag::final_report);
         return true;
     }},
};

}  // namespace

void PopupQueue::offer_ran_away(const PetSnapshot& s, PetScreen& screen) {
    if (!s.ran_away || _ran_away_popup_shown) return;
    _ran_away_popup_shown = true;
    screen._maybe_show_pet_ran_away();
}

void PopupQueue::offer_vet_alert(const PetSnapshot& s, PetScreen& screen) {
    // A busy screen returns before the flag is set, so the alert is postponed, not used up.
    if (_vaccination_alert_shown || screen._modal_open()) return;
    if (!(s.needs_vet || s.needs_vaccination) || s.at_vet || s.at_vaccination_visit) return;
    _vaccination_alert_shown = true;
    screen._show_vet_alert(s);
}

void PopupQueue::offer_main(const PetSnapshot& s, PetScreen& screen) {
    for (const Step& step : MAIN_STEPS) {
        // A blocking popup opened by an earlier step holds back the rest.
        if (screen._modal_open()) return;
        // The result of show is not looked at: after a false the walk goes on to the next row, and
        // the refused step is tested again on the next call.
        if (step.when(s, *this, screen)) step.show(s, *this, screen);
    }
}

void PopupQueue::offer_late(const PetSnapshot& s, PetScreen& screen) {
    // Recovery rearms the alert, so each new sickness is announced once.
    if (!s.sick) _sick_alert_shown = false;
    if (s.sick && !_sick_alert_shown && !screen._modal_open()) {
        _sick_alert_shown = true;
        screen.alerts().show_alert(PetAlerts::Kind::sick);
    }
    // The screen is tested again because the sick alert just above may have opened a blocking
    // layer.
    if (screen._personality_pending != Personality::none && !screen._modal_open()) {
        if (screen._show_personality_reveal(screen._personality_pending)) screen._personality_pending = Personality::none;
    }
}

}  // namespace velmora

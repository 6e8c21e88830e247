/*
 * Turns a snapshot of the pet into the look of each care button, keeping no state of its own. A
 * rule with several cases answers with the first that fits: hidden, then its own activity's
 * countdown, then the locks, so the order of the tests matters. The table ties each rule to a
 * handler. The toolbar runs the rule to draw, and PetScreen::_press runs it again on a new
 * snapshot before it calls the handler.
 */
#include "screens/pet/care_actions.h"

#include <cstdio>

#include "asset_paths.h"
#include "screens/pet/pet_screen.h"

namespace velmora {
namespace {

// The limit itself counts as full: a bar at 98.9 leaves the button enabled, one at 99.0 locks it.
bool full(const PetSnapshot& s, NeedBar b) { return s.bar(b) >= STAT_FULL_THRESHOLD; }

// A locked button stays visible. The countdown keeps its default of -1, so there is no badge.
CareState enabled_unless(bool off) { return CareState{true, !off}; }

// A `left` of 0 still shows a badge reading 0:00; only a negative one hides it.
CareState running(int64_t left, bool stays_enabled) { return CareState{true, stays_enabled, left}; }

// The everyday actions are locked while any timed activity runs; some also
// when their need is full or at night.
CareState feed_rule(const PetSnapshot& s) { return enabled_unless(s.busy() || full(s, NeedBar::hunger)); }
CareState water_rule(const PetSnapshot& s) { return enabled_unless(s.busy() || full(s, NeedBar::water)); }
CareState play_rule(const PetSnapshot& s) { return enabled_unless(s.busy() || full(s, NeedBar::mood) || s.night); }
CareState bathe_rule(const PetSnapshot& s) { return enabled_unless(s.busy() || full(s, NeedBar::hygiene) || s.night); }
CareState pet_me_rule(const PetSnapshot& s) { return enabled_unless(s.busy() || full(s, NeedBar::bond) || s.night); }
CareState practice_rule(const PetSnapshot& s) { return enabled_unless(s.busy() || !s.reinforcement_available || s.night); }
// Shown but never enabled, so _press returns before it reaches this row's handler.
CareState learn_rule(const PetSnapshot&) { return CareState{true, false}; }

// Rest, the pad change and the walk show their own activity's countdown;
// past that, what still runs is another activity.

// Night does not lock Rest: pressing it at night shows the night message.
CareState rest_rule(const PetSnapshot& s) {
    // Tested before busy(), so a resting pet gets the countdown and not just a locked button.
    if (s.resting) return running(s.rest_left, false);
    return enabled_unless(s.busy() || full(s, NeedBar::energy));
}

// A walk or a room cleaning does not hold the pad back.
CareState pad_change_rule(const PetSnapshot& s) {
    // This rule and the walk's test uses_pad in opposite ways, so the two buttons are never
    // visible together.
    if (!s.uses_pad) return CareState{false, false};
    if (s.changing_pad) return running(s.pad_change_left, false);
    // A toilet need or a mess is enough to open the button; with neither there is nothing to
    // change.
    return enabled_unless((!s.needs_toilet && !s.has_mess) ||
                          s.busy_besides({ActivityId::walk, ActivityId::room_clean}));
}

// A running walk keeps its button: pressing it opens the walk again.
CareState walk_rule(const PetSnapshot& s) {
    if (s.uses_pad) return CareState{false, false};
    // This return comes before the night test, so a walk that runs into the night can still be
    // opened.
    if (s.walking) return running(s.walk_left, true);
    return enabled_unless(s.busy() || s.night);
}

CareState vet_rule(const PetSnapshot& s) {
    if (!s.vet_matters()) return CareState{false, false};
    if (s.at_vet || s.at_vaccination_visit) {
        // Both kinds of visit share this button and caption. If both flags are set, the vet
        // visit's time is the one shown.
        return CareState{true, false, s.at_vet ? s.vet_visit_left : s.vaccination_visit_left, "at_vet"};
    }
    CareState st = enabled_unless(s.busy() || s.night);
    // A needed vet visit takes the caption before a vaccination does.
    st.caption_key = s.needs_vet ? "go_to_vet" : "go_to_vaccination";
    return st;
}

CareState medicine_rule(const PetSnapshot& s) {
    // While a vet visit is needed or running, a sick pet's medicine button is hidden, not greyed.
    if (!s.sick || s.needs_vet || s.at_vet) return CareState{false, false};
    return enabled_unless(s.busy() || s.night);
}

// Only a toilet mess in the walk phase needs the room cleaned; no other
// activity locks it.
CareState room_clean_rule(const PetSnapshot& s) {
    if (!s.is_toilet_mess() || s.uses_pad) return CareState{false, false};
    if (s.cleaning_room) return running(s.room_clean_left, false);
    return CareState{};
}

}  // namespace

// The rows must follow the order of CareId, because care_action and the toolbar's button array use
// the id as an index. A row moved alone would give one action another's rule and handler.
const std::array<CareAction, 13> CARE_ACTIONS = {{
    {CareId::feed, CareColumn::right, "care_feed", asset::sprites::items::dog_bowl, "feed", true, feed_rule,
     &PetScreen::_on_feed},
    {CareId::water, CareColumn::right, "care_water", asset::sprites::items::dog_bowl_water, "give_water", true,
     water_rule, &PetScreen::_on_give_water},
    {CareId::play, CareColumn::right, "care_play", asset::sprites::items::rope_toy, "play", true, play_rule,
     &PetScreen::_on_play},
    {CareId::rest, CareColumn::right, "care_rest", asset::sprites::items::mood_tired, "rest", true, rest_rule,
     &PetScreen::_on_rest},
    {CareId::bathe, CareColumn::right, "care_bathe", asset::sprites::items::icon_bathe, "bathe", true, bathe_rule,
     &PetScreen::_on_bathe},
    {CareId::pad_change, CareColumn::right, "care_pad_change", asset::sprites::items::icon_pad, "change_pad", true,
     pad_change_rule, &PetScreen::_on_change_pad},
    {CareId::walk, CareColumn::right, "care_walk", asset::sprites::items::leather_leash, "walk", true, walk_rule,
     &PetScreen::_on_walk},
    {CareId::vet, CareColumn::left, "care_vet", asset::sprites::items::icon_vet, "go_to_vaccination", false,
     vet_rule, &PetScreen::_on_vet_visit_pressed},
    {CareId::medicine, CareColumn::left, "care_medicine", asset::sprites::items::icon_medicine, "give_medicine",
     false, medicine_rule, &PetScreen::_on_give_medicine},
    {CareId::room_clean, CareColumn::left, "care_room_clean", asset::sprites::items::icon_cleaning_kit, "clean_up",
     false, room_clean_rule, &PetScreen::_on_room_clean_pressed},
    {CareId::practice, CareColumn::left, "care_practice", asset::sprites::items::dog_treat, "reinforce_training",
     true, practice_rule, &PetScreen::_on_reinforce_pressed},
    {CareId::learn_commands, CareColumn::left, "care_learn_commands", asset::sprites::items::diploma_badge,
     "commands_coming_soon", true, learn_rule, &PetScreen::_toggle_commands},
    {CareId::pet_me, CareColumn::left, "care_pet_me", asset::sprites::effects::hearts_burst, "pet_me", true,
     pet_me_rule, &PetScreen::_on_pet_me},
}};

const CareAction& care_action(CareId id) { return CARE_ACTIONS[static_cast<std::size_t>(id)]; }

CareState care_state(CareId id, const PetSnapshot& s) { return care_action(id).rule(s); }

// Negative input counts as 0. 125 gives 2:05 and 3725 gives 62:05. The largest int64_t needs 18
// digits of minutes, and with the colon, two digits and the terminator that makes 22 characters,
// so 24 are enough.
void format_mmss(int64_t total_seconds, char (&out)[24]) {
    if (total_seconds < 0) total_seconds = 0;
    std::snprintf(out, sizeof out, "%lld:%02lld", static_cast<long long>(total_seconds / 60),
                  static_cast<long long>(total_seconds % 60));
}

}  // namespace velmora

// The care action table's rules: what night, a full need and each timed
// activity do to every button, checked row by row on plain snapshots.
#include <gtest/gtest.h>

#include <string>

#include "screens/pet/care_actions.h"
#include "screens/pet/mess_choice.h"

namespace velmora {
namespace {

// A day-time pet in the pad phase with every need half full.
PetSnapshot calm_pet() {
    PetSnapshot s;
    s.exists = true;
    s.bars.fill(50);
    s.uses_pad = true;
    s.reinforcement_available = true;
    return s;
}

bool on(CareId id, const PetSnapshot& s) {
    const CareState st = care_state(id, s);
    return st.visible && st.enabled;
}

TEST(CareActions, RowsStandInTheOrderOfTheirIds) {
    for (std::size_t i = 0; i < CARE_ACTIONS.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(CARE_ACTIONS[i].id), i) << CARE_ACTIONS[i].name;
        EXPECT_NE(CARE_ACTIONS[i].handler, nullptr) << CARE_ACTIONS[i].name;
    }
}

TEST(CareActions, AtNightOnlyFeedWaterPadChangeRoomCleanAndRestStayUsable) {
    PetSnapshot s = calm_pet();
    s.night = true;
    s.sick = true;  // the medicine button shows
    s.needs_vaccination = true;  // so does the vet button
    s.needs_toilet = true;
    struct Case { CareId id; bool usable; };
    const Case cases[] = {
        {CareId::feed, true},      {CareId::water, true},     {CareId::pad_change, true}, {CareId::rest, true},
        {CareId::play, false},     {CareId::bathe, false},    {CareId::pet_me, false},    {CareId::medicine, false},
        {CareId::vet, false},      {CareId::practice, false},
    };
    for (const Case& c : cases) EXPECT_EQ(on(c.id, s), c.usable) << care_action(c.id).name;

    // In the walk phase a fresh walk is locked at night, a running one not;
    // the room cleaning works.
    s.uses_pad = false;
    s.has_mess = true;
    s.mess_type = MessKind::both;
    EXPECT_FALSE(on(CareId::walk, s));
    EXPECT_TRUE(on(CareId::room_clean, s));
    s.walking = true;
    EXPECT_TRUE(on(CareId::walk, s));
}

TEST(CareActions, ANeedAt99CountsAsFull) {
    struct Row { CareId id; NeedBar bar; };
    const Row rows[] = {{CareId::feed, NeedBar::hunger}, {CareId::water, NeedBar::water}, {CareId::play, NeedBar::mood},
                        {CareId::bathe, NeedBar::hygiene}, {CareId::pet_me, NeedBar::bond}, {CareId::rest, NeedBar::energy}};
    for (const Row& r : rows) {
        PetSnapshot s = calm_pet();
        s.bars[static_cast<std::size_t>(r.bar)] = 99.0;
        EXPECT_FALSE(on(r.id, s)) << care_action(r.id).name << " at 99.0";
        s.bars[static_cast<std::size_t>(r.bar)] = 98.9;
        EXPECT_TRUE(on(r.id, s)) << care_action(r.id).name << " at 98.9";
    }
}

TEST(CareActions, EveryTimedActivityLocksTheCareButtons) {
    bool PetSnapshot::*const timers[] = {&PetSnapshot::resting,       &PetSnapshot::walking, &PetSnapshot::punished,
                                         &PetSnapshot::at_vet,        &PetSnapshot::at_vaccination_visit,
                                         &PetSnapshot::changing_pad, &PetSnapshot::cleaning_room};
    const CareId locked[] = {CareId::feed, CareId::water, CareId::play, CareId::bathe, CareId::pet_me, CareId::practice};
    for (bool PetSnapshot::*timer : timers) {
        PetSnapshot s = calm_pet();
        s.*timer = true;
        for (CareId id : locked) EXPECT_FALSE(on(id, s)) << care_action(id).name;
        // The medicine and vet buttons, where they show, lock too.
        s.sick = true;
        EXPECT_FALSE(on(CareId::medicine, s) && !s.at_vet) << "medicine";
        s.needs_vaccination = true;
        EXPECT_FALSE(on(CareId::vet, s)) << "vet";
    }
    // Its own walk leaves the Walk button usable, with its countdown; the
    // room cleaning is never locked by another activity.
    PetSnapshot w = calm_pet();
    w.uses_pad = false;
    w.walking = true;
    w.walk_left = 600;
    EXPECT_EQ(care_state(CareId::walk, w), (CareState{true, true, 600}));
    w.has_mess = true;
    w.mess_type = MessKind::both;
    EXPECT_TRUE(on(CareId::room_clean, w));
}

// Rest, Walk and Change pad under each timed activity alone: Rest and Walk
// wait for every other one (their own keeps the button, with its countdown);
// the pad change waits for a rest, a time-out and the two visits, but not for
// a walk or a room cleaning.
TEST(CareActions, RestWalkAndPadChangeWaitForTheActivitiesTheirRulesName) {
    struct Case {
        const char* running;
        bool PetSnapshot::*flag;
        bool rest, walk, pad_change;
    };
    const Case cases[] = {
        {"rest", &PetSnapshot::resting, false, false, false},
        {"walk", &PetSnapshot::walking, false, true, true},
        {"time-out", &PetSnapshot::punished, false, false, false},
        {"vet visit", &PetSnapshot::at_vet, false, false, false},
        {"routine visit", &PetSnapshot::at_vaccination_visit, false, false, false},
        {"pad change", &PetSnapshot::changing_pad, false, false, false},
        {"room cleaning", &PetSnapshot::cleaning_room, false, false, true},
        {"nothing", nullptr, true, true, true},
    };
    for (const Case& c : cases) {
        PetSnapshot s = calm_pet();
        s.needs_toilet = true;  // so the pad change has something to do
        if (c.flag) s.*c.flag = true;
        EXPECT_EQ(on(CareId::rest, s), c.rest) << "rest during " << c.running;
        EXPECT_EQ(on(CareId::pad_change, s), c.pad_change) << "pad change during " << c.running;
        s.uses_pad = false;
        EXPECT_EQ(on(CareId::walk, s), c.walk) << "walk during " << c.running;
    }
}

TEST(CareActions, TheVetButtonsCaptionAndCountdownFollowTheVisit) {
    PetSnapshot s = calm_pet();
    EXPECT_FALSE(care_state(CareId::vet, s).visible);
    s.needs_vaccination = true;
    EXPECT_STREQ(care_state(CareId::vet, s).caption_key, "go_to_vaccination");
    s.sick = true;
    s.needs_vet = true;
    EXPECT_STREQ(care_state(CareId::vet, s).caption_key, "go_to_vet");
    EXPECT_FALSE(care_state(CareId::medicine, s).visible) << "the vet takes over from the medicine";
    s.needs_vet = false;
    s.at_vet = true;
    s.vet_visit_left = 299;
    EXPECT_EQ(care_state(CareId::vet, s), (CareState{true, false, 299, "at_vet"}));
}

TEST(CareActions, CountdownsReadMinutesAndTwoDigitSeconds) {
    struct Case { int64_t seconds; const char* text; };
    const Case cases[] = {{600, "10:00"}, {59, "0:59"}, {3725, "62:05"}, {0, "0:00"}, {-3, "0:00"}};
    for (const Case& c : cases) {
        char out[24];
        format_mmss(c.seconds, out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

TEST(CareActions, MischiefPicturesFollowTheRunningMessCount) {
    const std::string shoe = MESS_ILLUSTRATIONS[0], trash = MESS_ILLUSTRATIONS[1], pillow = MESS_ILLUSTRATIONS[2];
    EXPECT_EQ(mess_illustration(1), shoe);
    EXPECT_EQ(mess_illustration(2), trash);
    EXPECT_EQ(mess_illustration(3), pillow);
    EXPECT_EQ(mess_illustration(4), shoe);
    EXPECT_EQ(mess_illustration(0), pillow) << "a damaged count never reads outside the table";
}

}  // namespace
}  // namespace velmora

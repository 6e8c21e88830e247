// The care actions of the pet screen's toolbar as one table: each row's
// picture, caption, column, handler and the rule that decides whether its
// button shows, can be pressed and counts down. The toolbar draws the rows,
// the frame runs their handlers, and both ask the same rule, so a button's
// look and what pressing it does cannot disagree.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "screens/pet/pet_snapshot.h"

namespace velmora {

class PetScreen;

enum class CareId { feed, water, play, rest, bathe, pad_change, walk, vet, medicine, room_clean, practice, learn_commands, pet_me };
enum class CareColumn { right, left };

// A care action whose need is at this value or more counts as full.
constexpr double STAT_FULL_THRESHOLD = 99.0;

// What the rule decides for a button on one refresh.
struct CareState {
    bool visible = true;
    bool enabled = true;
    int64_t countdown = -1;             // seconds shown on the badge; -1: no badge
    const char* caption_key = nullptr;  // a caption other than the row's
    // Caption keys compare by their text: the same key written in two places
    // need not be the same pointer (sanitizer builds do not merge literals).
    bool operator==(const CareState& o) const {
        return visible == o.visible && enabled == o.enabled && countdown == o.countdown &&
               std::string_view(caption_key ? caption_key : "") == std::string_view(o.caption_key ? o.caption_key : "") &&
               (caption_key == nullptr) == (o.caption_key == nullptr);
    }
};

struct CareAction {
    CareId id;
    CareColumn column;
    const char* name;  // the button's node name
    const char* picture;
    const char* caption_key;
    bool visible_at_build;
    CareState (*rule)(const PetSnapshot&);
    void (PetScreen::*handler)();
};

// Right column top to bottom, then the left column top to bottom.
extern const std::array<CareAction, 13> CARE_ACTIONS;
const CareAction& care_action(CareId id);
// The row's rule with the lockout's last word.
CareState care_state(CareId id, const PetSnapshot& s);

// "%d:%02d" of whole minutes and seconds; minutes are not folded into hours.
void format_mmss(int64_t total_seconds, char (&out)[24]);

}  // namespace velmora

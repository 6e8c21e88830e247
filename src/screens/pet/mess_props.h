// What lies in the room under the puppy: the poop and pee of a toilet mess
// at the floor spots the simulation chose, and the time-out countdown
// while the puppy sits in its crate.
#pragma once

#include <cstdint>

#include "asset_paths.h"
#include "screens/pet/pet_snapshot.h"

namespace velmora {

class Label;
class Node;
class Panel;
class Picture;

class MessProps {
public:
    static constexpr const char* POOP = asset::sprites::items::mess_poop;
    static constexpr const char* PEE = asset::sprites::items::mess_pee;
    static constexpr float COUNTDOWN_WIDTH = 200;

    // The props go into `area` now, so they lie behind the figure added later.
    explicit MessProps(Node& area);
    // The countdown label is added above the figure.
    void build_countdown(Node& area);
    void refresh(const PetSnapshot& s);

private:
    Node& area_;
    Picture* poop_ = nullptr;
    Picture* pee_ = nullptr;
    Panel* countdown_ = nullptr;
    Label* countdown_text_ = nullptr;
    int64_t shown_left_ = -1;
};

}  // namespace velmora

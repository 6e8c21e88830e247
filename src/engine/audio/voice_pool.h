// A fixed set of players on one bus for short effects: a new effect takes
// the first idle voice in pool order, and when all are busy it is dropped
// rather than cutting a sound that plays.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/sound_player.h"

namespace velmora {

class VoicePool {
public:
    VoicePool(AudioEngine& engine, std::string_view bus, int count);

    // The first player that is not playing, or none when all are busy.
    SoundPlayer* first_idle();
    SoundPlayer& at(int i) { return *players_.at(i); }
    int size() const { return int(players_.size()); }
    int playing_count() const;

private:
    std::vector<std::unique_ptr<SoundPlayer>> players_;
};

}  // namespace velmora

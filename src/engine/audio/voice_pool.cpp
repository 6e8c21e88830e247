/*
 * Creates all its players up front and finds idle ones by scanning them in order.
 */
#include "engine/audio/voice_pool.h"

namespace velmora {

VoicePool::VoicePool(AudioEngine& engine, std::string_view bus, int count) {
    // A negative count becomes 0 here; cast directly, -1 would ask for an enormous reservation.
    players_.reserve(std::size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) players_.push_back(std::make_unique<SoundPlayer>(engine, bus));
}

SoundPlayer* VoicePool::first_idle() {
    for (auto& p : players_) {
        if (!p->is_playing()) return p.get();
    }
    return nullptr;
}

int VoicePool::playing_count() const {
    int n = 0;
    for (const auto& p : players_) n += p->is_playing() ? 1 : 0;
    return n;
}

}  // namespace velmora

// Fireworks over a celebration popup: sixteen bursts at random points of the
// 1280 × 720 design area, one after another, each a shower of falling sparks
// and a short bright flash in one colour of a fixed list.
#pragma once

#include <array>

#include "engine/math.h"

namespace velmora {

class Node;
class Random;

constexpr int FIREWORK_BURSTS = 16;
constexpr double FIREWORK_BURST_GAP_SEC = 0.14;
constexpr double FIREWORK_EMITTER_LINGER_SEC = 0.3;
inline constexpr std::array<Color, 10> FIREWORK_COLORS{
    Color::hex(0xFFD54F), Color::hex(0xFF7043), Color::hex(0x66BB6A), Color::hex(0x42A5F5), Color::hex(0xEC407A),
    Color::hex(0xFFFFFF), Color::hex(0xAB47BC), Color::hex(0xFFEE58), Color::hex(0x26C6DA), Color::hex(0xFF5252),
};

// Lays the bursts on `layer` (above everything already on it); they go when
// the layer goes. Positions come from `random`.
void spawn_firework(Node& layer, Random& random);

}  // namespace velmora

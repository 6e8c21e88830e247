// Volume conversions between decibels and linear gain, shared by the mixer
// model, its fades and the game's audio service.
#pragma once

#include <cmath>

namespace velmora {

// Anything at or below this level is treated as silence (gain exactly 0), so
// a fade that starts "from nothing" never leaves a faint residue.
inline constexpr double SILENCE_DB = -80.0;

inline double db_to_gain(double db) {
    if (!(db > SILENCE_DB)) return 0.0;  // also catches NaN
    return std::pow(10.0, db / 20.0);
}

inline double gain_to_db(double gain) {
    if (!(gain > 0.0)) return SILENCE_DB;
    const double db = 20.0 * std::log10(gain);
    return db < SILENCE_DB ? SILENCE_DB : db;
}

}  // namespace velmora

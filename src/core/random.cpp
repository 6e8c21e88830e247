/*
 * Turns one draw, queued or generated, into a fraction, a whole number or a float.
 */
#include "core/random.h"

#include <cmath>

namespace velmora {

double Random::uniform() {
    if (!queued_.empty()) {
        double v = queued_.front();
        queued_.pop_front();
        if (!(v >= 0.0)) v = 0.0;                 // NaN and negatives
        if (v >= 1.0) v = std::nextafter(1.0, 0.0);
        return v;
    }
    // 53 random bits, the usual way to a double in [0, 1).
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

int64_t Random::range(int64_t lo, int64_t hi) {
    // A single-value or reversed range uses no draw, so a queued value stays queued.
    if (hi <= lo) return lo;
    const double u = uniform();
    const auto span = static_cast<double>(hi - lo + 1);
    // For 1 to 6 and u = 0.5, floor(0.5 * 6) is 3, giving 4.
    auto k = static_cast<int64_t>(std::floor(u * span));
    if (k > hi - lo) k = hi - lo;
    return lo + k;
}

double Random::range_f(double lo, double hi) { return lo + (hi - lo) * uniform(); }

}  // namespace velmora

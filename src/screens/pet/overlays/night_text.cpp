/*
 * Turns the seconds left into the night label's two lines.
 */
#include "screens/pet/overlays/night_text.h"

#include <algorithm>
#include <cstdio>

#include "services/loc.h"

namespace velmora {

std::string night_time_left_text(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    char buf[32];
    // Seconds are dropped, not rounded: 5399 gives 1 hour and 1799 / 60 = 29 minutes, "1:29".
    // Negative input was raised to 0 and gives "0:00".
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds % 3600 / 60));
    return buf;
}

std::string night_label_text(const Loc& loc, int64_t seconds_remaining) {
    return loc.t("night_sleeping") + "\n" + night_time_left_text(seconds_remaining);
}

}  // namespace velmora

// The night layer's words: "Puppy is asleep" and the time left until 08:00
// as hours and minutes.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

class Loc;

// Hours and minutes of `seconds`, both cut to whole numbers: "9:00", "0:30".
std::string night_time_left_text(int64_t seconds);
// The label: the sleeping line, a line break, the time left.
std::string night_label_text(const Loc& loc, int64_t seconds_remaining);

}  // namespace velmora

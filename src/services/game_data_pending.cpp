/*
 * Reads one-shot notices: asking for one tells whether it was raised and lowers it in the same
 * call.
 */
#include "services/game_data.h"

#include <utility>

namespace velmora {

// The welcome counts as raised while its text is non-empty; consuming it erases the text, so read
// that first.
bool GameData::consume_pending(PendingFlag flag) {
    auto take = [](bool& f) { return std::exchange(f, false); };
    switch (flag) {
        case PendingFlag::pad_hit: return take(pad_hit_pending);
        case PendingFlag::walk_hit: return take(walk_hit_pending);
        case PendingFlag::growth_popup: return take(growth_popup_pending);
        case PendingFlag::skip_welcome_bonus: return take(skip_welcome_bonus_pending);
        case PendingFlag::monthly_report: return take(monthly_report_pending);
        case PendingFlag::final_report: return take(final_report_pending);
        case PendingFlag::welcome: {
            const bool was = !pending_welcome.empty();
            pending_welcome.clear();
            return was;
        }
    }
    // Reached only by a value with no case above; nothing is lowered.
    return false;
}

}  // namespace velmora

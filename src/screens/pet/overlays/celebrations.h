// The milestone popups that celebrate: the puppy has grown, a command was
// learned or practised, the adult personality has formed, and the free
// skips a month brought. Each is built in the pet screen's popup frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "screens/pet/overlays/overlay_context.h"
#include "services/pet_kinds.h"

namespace velmora {

// "Your puppy has grown!" with a close button; the jingle plays. `on_close`
// runs when "X" is pressed, after the popup is closed: the frame starts the
// growth animation there and releases the monthly report once it has ended.
OverlayPopup show_growth_popup(const OverlayContext& ctx, std::function<void()> on_close);

// The command win: hearts, the title, who learned what and the treats
// gained, "Continue". No sound of its own. `on_gone` runs once the popup is
// gone, by its button or with the screen.
OverlayPopup show_command_win(const OverlayContext& ctx, std::string_view cmd, int64_t treats_gained,
                            std::function<void()> on_gone);

// The personality reveal: the pet's picture, the title, the personality and
// its description, "Continue"; the bark plays. `on_gone` as above.
OverlayPopup show_personality_reveal(const OverlayContext& ctx, Personality personality,
                                   std::function<void()> on_gone);

// "+N free skips for this month!" with "Got it"; the jingle plays.
// `on_ok` runs after "Got it" closed it.
OverlayPopup show_monthly_skip_award_popup(const OverlayContext& ctx, int64_t amount, std::function<void()> on_ok);

}  // namespace velmora

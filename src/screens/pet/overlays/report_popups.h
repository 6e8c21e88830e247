// The report popups: the monthly report card with its fireworks and the
// skip award that follows it, the progress history with each report's
// details, and the final report for each outcome with its pulsing history
// button. Built in the pet screen's popup frame; what they ask of the frame
// (the history button's blink, the skip button's blink, the history,
// starting over) comes in through the screen's host.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "screens/pet/overlays/overlay_context.h"
#include "screens/pet/pet_host.h"
#include "services/pet_kinds.h"
#include "screens/pet/overlays/report_card.h"

namespace velmora {

struct StatCard;

// The stat card widget of one card.
std::unique_ptr<Node> make_report_stat_card(const StatCard& card);

// The month's report card (queue step h). "Close" files the report with the
// simulation, starts the history blink and, when the month brought skips,
// shows the skip award.
OverlayPopup show_monthly_report_popup(const OverlayContext& ctx, const PetHost& hooks,
                                     const MonthlyReportView& report);

// The list of every filed report (`history`, oldest first), shown newest
// first (the header's history button).
OverlayPopup open_progress_history(const OverlayContext& ctx, const PetHost& hooks,
                                   const std::vector<nlohmann::json>& history);
OverlayPopup show_history_report_detail(const OverlayContext& ctx, const MonthlyReportView& report);

// The verdict after the twelfth month (queue step i), outcome "bad", "mid" or
// "good". Only "good" can be left without starting over.
OverlayPopup show_final_report_popup(const OverlayContext& ctx, const PetHost& hooks, FinalOutcome outcome);

}  // namespace velmora

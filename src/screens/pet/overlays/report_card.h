// What a monthly report card says, as plain data: the report's numbers read
// from the simulation's record (MonthlyReport: a missing field is 0, a
// missing satisfaction 100) and the stat cards they make, in order, with
// their verdicts. The report popups draw these cards; nothing here knows
// about widgets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/monthly_report.h"

namespace velmora {

class Loc;

// The report as the simulation stores it (services/monthly_report.h).
using MonthlyReportView = MonthlyReport;

struct StatCard {
    std::string id;      // satisfaction, illness, medicine, vaccines, toilet, vet, commands
    std::string title;
    std::string detail;
    bool good = true;
    std::string status;  // empty: the card shows no verdict
    std::string icon;    // asset path; empty: none
    bool dimmed = false; // drawn at half opacity
};

// Satisfaction is judged on the whole number the card shows.
constexpr int64_t REPORT_SATISFACTION_GOOD_MIN = 40;
constexpr int64_t REPORT_ILLNESS_GOOD_BELOW = 2;
constexpr int64_t REPORT_MEDICINE_GOOD_MAX = 2;
constexpr int64_t REPORT_TOILET_GOOD_MAX = 2;
// Up to this month the card asks about vaccines; after it, about accidents
// and the routine vet.
constexpr int64_t REPORT_VACCINE_MONTHS = 3;
constexpr int64_t REPORT_COMMAND_COUNT = 8;

// The cards of one report in the language `loc` speaks now.
std::vector<StatCard> report_stat_cards(const MonthlyReportView& report, const Loc& loc);

}  // namespace velmora

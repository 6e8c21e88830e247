/*
 * Turns a monthly report into JSON and back. One table pairs each whole-number figure with its key
 * and drives both directions, so the two cannot drift apart. The satisfaction is a double and is
 * handled beside the table in both.
 */
#include "services/monthly_report.h"

#include <cmath>

#include "services/record_fields.h"

namespace velmora {

namespace {

// One figure of a stored report: the field's keys and where each lands.
struct IntFigure {
    const char* key;
    int64_t MonthlyReport::*field;
};
// A new whole-number figure needs a row here, or it is neither saved nor loaded.
constexpr IntFigure INT_FIGURES[] = {
    {"month", &MonthlyReport::month},
    {"commands_learned", &MonthlyReport::commands_learned},
    {"illness_count", &MonthlyReport::illness_count},
    {"illness_untreated", &MonthlyReport::illness_untreated},
    {"vaccines_missed", &MonthlyReport::vaccines_missed},
    {"toilet_accidents", &MonthlyReport::toilet_accidents},
    {"medicine_uses", &MonthlyReport::medicine_uses},
    {"vet_visits", &MonthlyReport::vet_visits},
    {"skips_awarded", &MonthlyReport::skips_awarded},
};
constexpr const char* SATISFACTION_KEY = "avg_satisfaction";

std::optional<int64_t> int_at(const nlohmann::json& report, const char* key) {
    if (!report.is_object()) return std::nullopt;
    const auto it = report.find(key);
    return it == report.end() ? std::nullopt : json_to_int64(*it);
}

}  // namespace

MonthlyReport MonthlyReport::from_json(const nlohmann::json& report) {
    MonthlyReport r;
    if (!report.is_object()) return r;
    // A missing key and an unusable value both end as 0 here.
    for (const IntFigure& f : INT_FIGURES) r.*f.field = int_at(report, f.key).value_or(0);
    if (const auto it = report.find(SATISFACTION_KEY); it != report.end() && it->is_number()) {
        const double v = it->get<double>();
        // NaN or infinity is passed over, so the figure keeps its initial 100.
        if (std::isfinite(v)) r.avg_satisfaction = v;
    }
    return r;
}

nlohmann::json MonthlyReport::to_json() const {
    nlohmann::json j = nlohmann::json::object();
    for (const IntFigure& f : INT_FIGURES) j[f.key] = this->*f.field;
    j[SATISFACTION_KEY] = avg_satisfaction;
    return j;
}

// Unlike from_json, this keeps "no usable month" (nullopt) apart from a stored month 0.
std::optional<int64_t> stored_report_month(const nlohmann::json& report) { return int_at(report, "month"); }

}  // namespace velmora

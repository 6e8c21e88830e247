// One monthly report card as the simulation writes it when a month of age is
// reached, and as the report popups and the final verdict read it back. The
// record stores reports as JSON objects (a save may hold one from an older
// version, or a damaged one); `from_json` reads any object, a figure that is
// missing or not a usable number reading as 0 (the satisfaction as 100).
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace velmora {

struct MonthlyReport {
    int64_t month = 0;
    int64_t commands_learned = 0;
    int64_t illness_count = 0;
    int64_t illness_untreated = 0;
    int64_t vaccines_missed = 0;
    int64_t toilet_accidents = 0;
    int64_t medicine_uses = 0;
    int64_t vet_visits = 0;
    double avg_satisfaction = 100.0;
    int64_t skips_awarded = 0;

    bool operator==(const MonthlyReport&) const = default;

    static MonthlyReport from_json(const nlohmann::json& report);
    // Every figure under its key, as the save file stores it.
    nlohmann::json to_json() const;
};

// The stored report's month, when it holds a usable whole number there.
std::optional<int64_t> stored_report_month(const nlohmann::json& report);

}  // namespace velmora

// What the simulation tells the player about its history: free skips per
// month and the welcome bonus, the monthly report card and the final verdict,
// the adult's personality, and the puppy's critical bars and current thought.
#include <algorithm>
#include <array>
#include <utility>

#include "services/game_data.h"

namespace velmora {

namespace {

// The months of the first calendar entry: a new pet starts there.
constexpr int64_t FIRST_MONTH = 2;
// The months of the last calendar entry: its report is the last one.
constexpr int64_t FINAL_MONTH = 12;
// A month whose average satisfaction is below this counts against the owner.
constexpr double FINAL_REPORT_BAD_SATISFACTION = 40.0;

}  // namespace

// ---- skips -------------------------------------------------------------

int64_t GameData::_check_monthly_skip_award() {
    if (pet_ran_away) return 0;
    const int64_t months = _whole_age_months();
    bool changed = false;
    if (skip_last_awarded_month <= 0) {
        // A new pet, or a save from before skips existed.
        skip_last_awarded_month = FIRST_MONTH;
        changed = true;
        if (!skip_welcome_bonus_given) {
            skip_welcome_bonus_given = true;
            available_skips += SKIP_WELCOME_BONUS;
            skip_welcome_bonus_pending = true;
        }
    }
    int64_t gain = 0;
    if (months > skip_last_awarded_month) {
        gain = (months - skip_last_awarded_month) * FREE_SKIPS_PER_MONTH;
        available_skips += gain;
        skip_last_awarded_month = months;
        changed = true;
    }
    if (changed) save_game();
    return gain;
}

// ---- monthly and final reports ------------------------------------------

void GameData::_check_monthly_report(int64_t skips_awarded) {
    if (monthly_report_pending) return;
    const int64_t months = _whole_age_months();
    if (last_report_month <= 0) {
        last_report_month = months;
        return;
    }
    if (months <= last_report_month) return;
    const double avg = _period_mood_samples > 0 ? _period_mood_sum / static_cast<double>(_period_mood_samples) : mood;
    MonthlyReport report;
    report.month = months;
    report.commands_learned = static_cast<int64_t>(commands_done.size());
    report.illness_count = period_illness_count;
    report.illness_untreated = period_untreated_illness + (is_sick ? 1 : 0);
    report.vaccines_missed = std::max<int64_t>(0, EXPECTED_VACCINE_DOSES - vaccinations_done);
    report.toilet_accidents = period_toilet_accidents;
    report.medicine_uses = period_medicine_uses;
    report.vet_visits = period_vet_visits;
    report.avg_satisfaction = avg;
    report.skips_awarded = skips_awarded;
    _pending_monthly_report = report.to_json();
    monthly_report_pending = true;
}

MonthlyReport GameData::pending_monthly_report() const { return MonthlyReport::from_json(_pending_monthly_report); }

void GameData::commit_pending_monthly_report() {
    if (!_pending_monthly_report.is_object() || _pending_monthly_report.empty()) return;
    monthly_reports_history.push_back(_pending_monthly_report);
    // A damaged save may leave a report without a usable month: the last
    // report month stays.
    last_report_month = stored_report_month(_pending_monthly_report).value_or(last_report_month);
    if (last_report_month >= FINAL_MONTH) {
        final_report_pending = true;
        final_report_outcome = _compute_final_report_outcome();
    }
    period_illness_count = 0;
    period_medicine_uses = 0;
    period_toilet_accidents = 0;
    period_vet_visits = 0;
    period_untreated_illness = 0;
    _period_mood_sum = 0.0;
    _period_mood_samples = 0;
    monthly_report_pending = false;
    _pending_monthly_report = nlohmann::json::object();
    save_game();
}

FinalOutcome GameData::_compute_final_report_outcome() const {
    int64_t bad_months = 0;
    for (const auto& report : monthly_reports_history) {
        // A report without the figure counts as a good month.
        if (MonthlyReport::from_json(report).avg_satisfaction < FINAL_REPORT_BAD_SATISFACTION) ++bad_months;
    }
    if (bad_months >= FINAL_REPORT_BAD_MONTHS) return FinalOutcome::bad;
    if (bad_months >= FINAL_REPORT_MID_MONTHS) return FinalOutcome::mid;
    return FinalOutcome::good;
}

void GameData::debug_show_final_report(FinalOutcome outcome) {
    final_report_pending = true;
    final_report_outcome = outcome;
    fire_bars_changed();
}

// ---- personality -------------------------------------------------------

void GameData::_evaluate_personality() {
    if (personality != Personality::none || age != AgeBucket::adult) return;
    if (neglect_score >= PERSONALITY_NEGLECT_THRESHOLD) {
        personality = Personality::anxious;
    } else if (bond >= PERSONALITY_BOND_HIGH &&
               static_cast<int64_t>(commands_done.size()) >= PERSONALITY_TRAINED_MIN) {
        personality = Personality::calm;
    } else if (lifetime_plays + lifetime_walks >= PERSONALITY_ACTIVITY_HIGH) {
        personality = Personality::sporty;
    } else if (bond < PERSONALITY_BOND_LOW) {
        personality = Personality::independent;
    } else {
        personality = Personality::friendly;
    }
    fire_personality_assigned(personality);
    save_game();
}

void GameData::debug_reset_personality() {
    personality = Personality::none;
    recompute_calendar();
    fire_bars_changed();
    save_game();
}

// ---- critical bars and thoughts ----------------------------------------

int64_t GameData::critical_bar_count() const {
    int64_t n = 0;
    for (double bar : {hunger, energy, mood, hygiene, water, health, bond}) {
        if (is_bar_critical(bar)) ++n;
    }
    return n;
}

bool GameData::is_distressed() const { return critical_bar_count() >= 2; }

std::vector<std::string> GameData::active_needs() const {
    std::vector<std::string> needs;
    fill_active_needs(needs);
    return needs;
}

void GameData::fill_active_needs(std::vector<std::string>& needs) const {
    needs.clear();
    if (needs_toilet) needs.emplace_back("want_out");
    if (is_bar_critical(hunger)) needs.emplace_back("hungry");
    if (is_bar_critical(energy)) needs.emplace_back("tired");
    if (is_bar_critical(mood)) needs.emplace_back("lonely");
    if (is_bar_critical(water)) needs.emplace_back("thirsty");
}

std::string GameData::dominant_thought() const {
    if (needs_toilet) return "want_out";
    const std::array<std::pair<double, const char*>, 4> bars{{
        {hunger, "hungry"},
        {energy, "tired"},
        {mood, "lonely"},
        {water, "thirsty"},
    }};
    auto lowest = bars[0];
    for (const auto& b : bars) {
        if (b.first < lowest.first) lowest = b;  // a tie keeps the earlier bar
    }
    if (lowest.first >= THOUGHT_HAPPY_THRESHOLD) return bond < THOUGHT_WANT_PET_BOND ? "want_pet" : "happy";
    return lowest.second;
}

}  // namespace velmora

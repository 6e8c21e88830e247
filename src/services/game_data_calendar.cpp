// Training progression and the day calendar: the command order and its
// unlocking, learning and practice, the mini-game's difficulty, the age in
// months, bucket and stage by game day, and the growth of the figure.
#include <algorithm>
#include <cmath>

#include "services/game_data.h"

namespace velmora {

namespace {

constexpr int64_t DAY_SEC = 86400;
// Days of a calendar month used to split a fractional month into weeks.
constexpr double DAYS_PER_MONTH = 4.345 * 7.0;
constexpr double TRAIN_MIN_BAR = 20.0;

// The index of the last calendar entry whose first day is not above `day`.
std::size_t entry_index_for(double day) {
    std::size_t idx = 0;
    for (std::size_t i = 0; i < GameData::DAY_CALENDAR.size(); ++i) {
        if (static_cast<double>(GameData::DAY_CALENDAR[i].day) <= day) idx = i;
    }
    return idx;
}

}  // namespace

const std::array<std::string_view, 8> GameData::COMMAND_ORDER{"sit", "down", "place", "come",
                                                              "heel", "stand", "paw", "no"};

const std::array<GameData::CalendarEntry, 11> GameData::DAY_CALENDAR{{
    {1, 2, AgeBucket::puppy, 0},
    {4, 3, AgeBucket::puppy, 0},
    {7, 4, AgeBucket::puppy, 1},
    {10, 5, AgeBucket::puppy, 1},
    {13, 6, AgeBucket::teen, 2},
    {16, 7, AgeBucket::teen, 2},
    {18, 8, AgeBucket::teen, 2},
    {21, 9, AgeBucket::teen, 3},
    {24, 10, AgeBucket::teen, 3},
    {27, 11, AgeBucket::teen, 3},
    {30, 12, AgeBucket::adult, 3},
}};

// ---- commands ----------------------------------------------------------

bool GameData::is_command_done(std::string_view cmd) const {
    return std::find(commands_done.begin(), commands_done.end(), cmd) != commands_done.end();
}

bool GameData::is_command_unlocked(std::string_view cmd) const {
    auto it = std::find(COMMAND_ORDER.begin(), COMMAND_ORDER.end(), cmd);
    // The first command, and any id outside the order, is always open.
    if (it == COMMAND_ORDER.end() || it == COMMAND_ORDER.begin()) return true;
    return is_command_done(*(it - 1));
}

std::string GameData::next_command() const {
    for (std::string_view cmd : COMMAND_ORDER) {
        if (!is_command_done(cmd)) return std::string(cmd);
    }
    return "";
}

std::string GameData::can_train() const {
    if (is_night()) return "night";
    // Strictly below: at exactly 20 training is still allowed.
    if (hunger < TRAIN_MIN_BAR) return "hungry";
    if (energy < TRAIN_MIN_BAR) return "tired";
    return "";
}

int64_t GameData::reps_needed() const { return breed_data().reps; }

int64_t GameData::treat_reward() const { return breed_data().treat; }

GameData::TrainingReward GameData::complete_command(std::string_view cmd) {
    if (is_command_done(cmd)) return {};
    commands_done.emplace_back(cmd);
    return _reward_training(treat_reward(), 18.0, 5.0);
}

bool GameData::reinforcement_available() const {
    return static_cast<int64_t>(commands_done.size()) >= REINFORCEMENT_MIN_COMMANDS;
}

std::string GameData::random_learned_command() const {
    if (commands_done.empty()) return "";
    const auto i = random().range(0, static_cast<int64_t>(commands_done.size()) - 1);
    return commands_done[static_cast<std::size_t>(i)];
}

GameData::TrainingReward GameData::reinforce_command(std::string_view cmd) {
    if (!is_command_done(cmd)) return {};
    // Practice pays half a new command's treats, but never nothing.
    return _reward_training(std::max<int64_t>(1, treat_reward() / 2), 8.0, 3.0);
}

GameData::TrainingReward GameData::_reward_training(int64_t gain, double mood_gain, double bond_gain) {
    treats += gain;
    _change_bar(mood, mood_gain);
    _bump_bond(bond_gain);
    fire_bars_changed();
    save_game();
    return {gain};
}

double GameData::calm_chance() const {
    const double c = breed_data().calm - age_data().distract + (mood - 50.0) / 50.0 * 0.12;
    return std::clamp(c, 0.12, 0.85);
}

double GameData::reaction_window() const {
    const double w = 2.6 + (static_cast<double>(breed_data().train) - 3.0) * 0.22 + age_data().focus * 2.0 +
                     (mood - 50.0) / 50.0 * 0.4;
    return std::clamp(w, 1.4, 4.2);
}

int64_t GameData::growth_points() const {
    return age_data().start_growth + 20 * static_cast<int64_t>(commands_done.size()) +
           care_bonus;
}

void GameData::debug_learn_next_command() {
    const std::string cmd = next_command();
    if (!cmd.empty()) complete_command(cmd);
}

// ---- calendar ----------------------------------------------------------

double GameData::_age_in_months() const {
    const double d = std::max(1.0, static_cast<double>(_now() - created_unix) / DAY_SEC + 1.0);
    const std::size_t lo = entry_index_for(d);
    const CalendarEntry& lower = DAY_CALENDAR[lo];
    double age = static_cast<double>(lower.months);
    if (lo + 1 < DAY_CALENDAR.size()) {
        // Between two entries the age runs on a straight line.
        const CalendarEntry& upper = DAY_CALENDAR[lo + 1];
        age += static_cast<double>(upper.months - lower.months) * (d - static_cast<double>(lower.day)) /
               static_cast<double>(upper.day - lower.day);
    }
    return age;
}

GameData::AgeParts GameData::age_months_weeks() const {
    const double age = _age_in_months();
    int64_t months = static_cast<int64_t>(std::trunc(age));
    const auto rem_days = static_cast<int64_t>(std::trunc((age - static_cast<double>(months)) * DAYS_PER_MONTH));
    int64_t weeks = rem_days / 7;
    const int64_t days = rem_days % 7;
    // A month holds a little more than four weeks: the fifth rolls over.
    if (weeks >= 4) {
        weeks = 0;
        ++months;
    }
    return {months, weeks, days};
}

int64_t GameData::_whole_age_months() const { return age_months_weeks().months; }

void GameData::recompute_calendar() {
    if (created_unix <= 0) return;
    game_day = std::max<int64_t>(1, (_now() - created_unix) / DAY_SEC + 1);
    const CalendarEntry& entry = DAY_CALENDAR[entry_index_for(static_cast<double>(game_day))];
    age = entry.bucket;
    stage = entry.stage;
    _evaluate_personality();
    _check_growth_scale();
    const int64_t skips = _check_monthly_skip_award();
    _check_monthly_report(skips);
}

double GameData::stage_progress() const {
    const CalendarEntry& entry = DAY_CALENDAR[entry_index_for(static_cast<double>(game_day))];
    const auto next = std::find_if(DAY_CALENDAR.begin(), DAY_CALENDAR.end(),
                                   [&](const CalendarEntry& e) { return e.stage > stage; });
    if (next == DAY_CALENDAR.end()) return 1.0;
    // The bar restarts at every calendar entry inside a stage.
    const double f = static_cast<double>(game_day - entry.day) / static_cast<double>(next->day - entry.day);
    return std::clamp(f, 0.0, 1.0);
}

// ---- growth of the figure ----------------------------------------------

double GameData::growth_scale_mult() const {
    return std::pow(GROWTH_SCALE_STEP, static_cast<double>(growth_scale_steps));
}

void GameData::_check_growth_scale() {
    if (growth_popup_pending) return;
    const int64_t target =
        std::clamp<int64_t>(_whole_age_months() - (GROWTH_SCALE_START_MONTH - 1), 0, GROWTH_SCALE_MAX_STEPS);
    if (target > growth_scale_steps) {
        // One popup covers every step gained since the last one.
        _growth_scale_pending_target = target;
        growth_popup_pending = true;
    }
}

void GameData::commit_pending_growth_scale() {
    growth_scale_steps = _growth_scale_pending_target;
    save_game();
}

}  // namespace velmora

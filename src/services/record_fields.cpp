/*
 * Describes the pet record as a table of name, save key and member pointer, then reads, writes and
 * copies single fields through that table. The table is built on the first request and never
 * changes afterwards; lookup by name walks it from the start. The conversion functions take one of
 * its entries and let std::visit choose the code by the type of the member pointer, so they hold
 * no field names. What field_to_json produces for a kind of field is the shape field_from_json
 * checks for, so a change to one usually needs the matching change in the other.
 */
#include "services/record_fields.h"

#include <cmath>
#include <limits>

namespace velmora {

namespace {

using R = PetRecord;

// The save-file key of a stored field is its name without the leading
// underscore; in-memory fields have no key.
const std::vector<FieldInfo>& build_fields() {
    // Built once, on the first call, and const from then on, so references and pointers to its
    // entries stay valid while the program runs normally. The string views in it point into string
    // literals, which outlive the local rows array.
    static const std::vector<FieldInfo> fields = [] {
        struct Row {
            std::string_view name;
            bool stored;
            FieldPtr ptr;
        };
        // The order here is the order callers walk the fields in. The compiler rejects a member
        // whose type is not an alternative of FieldPtr, but it cannot tell whether the name
        // matches the member beside it, so check both when adding a row.
        const Row rows[] = {
            {"exists", true, &R::exists},
            {"breed", true, &R::breed},
            {"_pet_name_raw", true, &R::_pet_name_raw},
            {"age", true, &R::age},
            {"stage", true, &R::stage},
            {"game_day", true, &R::game_day},
            {"created_unix", true, &R::created_unix},
            {"pet_ran_away", true, &R::pet_ran_away},
            {"pending_welcome", false, &R::pending_welcome},
            {"last_seen_unix", true, &R::last_seen_unix},
            {"_last_continuous_tick_unix", false, &R::_last_continuous_tick_unix},
            {"last_15min_unix", true, &R::last_15min_unix},
            {"last_hour_unix", true, &R::last_hour_unix},
            {"last_day_unix", true, &R::last_day_unix},
            {"last_wake_energy_reset_unix", true, &R::last_wake_energy_reset_unix},
            {"last_interaction_unix", true, &R::last_interaction_unix},
            {"hunger", true, &R::hunger},
            {"energy", true, &R::energy},
            {"mood", true, &R::mood},
            {"hygiene", true, &R::hygiene},
            {"health", true, &R::health},
            {"bond", true, &R::bond},
            {"water", true, &R::water},
            {"treats", true, &R::treats},
            {"commands_done", true, &R::commands_done},
            {"care_bonus", true, &R::care_bonus},
            {"lifetime_plays", true, &R::lifetime_plays},
            {"lifetime_walks", true, &R::lifetime_walks},
            {"available_skips", true, &R::available_skips},
            {"skip_last_awarded_month", true, &R::skip_last_awarded_month},
            {"skip_welcome_bonus_given", true, &R::skip_welcome_bonus_given},
            {"skip_welcome_bonus_pending", true, &R::skip_welcome_bonus_pending},
            {"needs_toilet", true, &R::needs_toilet},
            {"toilet_timer_started_unix", true, &R::toilet_timer_started_unix},
            {"toilet_accidents_lifetime", true, &R::toilet_accidents_lifetime},
            {"toilet_triggers_today", true, &R::toilet_triggers_today},
            {"walks_today", true, &R::walks_today},
            {"last_walk_unix", true, &R::last_walk_unix},
            {"has_mess", true, &R::has_mess},
            {"mess_started_unix", true, &R::mess_started_unix},
            {"mess_type", true, &R::mess_type},
            {"mess_source", true, &R::mess_source},
            {"_walk_incident_rolled", true, &R::_walk_incident_rolled},
            {"mess_poop_pos", true, &R::mess_poop_pos},
            {"mess_pee_pos", true, &R::mess_pee_pos},
            {"pad_hit_pending", true, &R::pad_hit_pending},
            {"walk_hit_pending", true, &R::walk_hit_pending},
            {"mess_display_index", true, &R::mess_display_index},
            {"discipline_score", true, &R::discipline_score},
            {"walk_discipline_score", true, &R::walk_discipline_score},
            {"resting_started_unix", true, &R::resting_started_unix},
            {"_rest_start_energy", true, &R::_rest_start_energy},
            {"walk_started_unix", true, &R::walk_started_unix},
            {"_walk_pending_resolved_toilet", true, &R::_walk_pending_resolved_toilet},
            {"pad_change_started_unix", true, &R::pad_change_started_unix},
            {"_pad_change_pending_resolved_toilet", false, &R::_pad_change_pending_resolved_toilet},
            {"room_clean_started_unix", true, &R::room_clean_started_unix},
            {"punish_started_unix", true, &R::punish_started_unix},
            {"vet_visit_started_unix", true, &R::vet_visit_started_unix},
            {"vaccination_visit_started_unix", true, &R::vaccination_visit_started_unix},
            {"is_sick", true, &R::is_sick},
            {"sickness_started_unix", true, &R::sickness_started_unix},
            {"_sick_recovery_hours", true, &R::_sick_recovery_hours},
            {"next_vaccination_due_unix", true, &R::next_vaccination_due_unix},
            {"needs_vaccination", true, &R::needs_vaccination},
            {"vaccinations_done", true, &R::vaccinations_done},
            {"vaccinated", true, &R::vaccinated},
            {"neglect_score", true, &R::neglect_score},
            {"growth_scale_steps", true, &R::growth_scale_steps},
            {"growth_popup_pending", true, &R::growth_popup_pending},
            {"_growth_scale_pending_target", true, &R::_growth_scale_pending_target},
            {"period_illness_count", true, &R::period_illness_count},
            {"period_medicine_uses", true, &R::period_medicine_uses},
            {"period_toilet_accidents", true, &R::period_toilet_accidents},
            {"period_vet_visits", true, &R::period_vet_visits},
            {"period_untreated_illness", true, &R::period_untreated_illness},
            {"_period_mood_sum", true, &R::_period_mood_sum},
            {"_period_mood_samples", true, &R::_period_mood_samples},
            {"last_report_month", true, &R::last_report_month},
            {"monthly_report_pending", true, &R::monthly_report_pending},
            {"_pending_monthly_report", true, &R::_pending_monthly_report},
            {"monthly_reports_history", true, &R::monthly_reports_history},
            {"final_report_pending", true, &R::final_report_pending},
            {"final_report_outcome", true, &R::final_report_outcome},
            {"personality", true, &R::personality},
        };
        std::vector<FieldInfo> out;
        for (const Row& r : rows) {
            // Stays empty for a row that is not stored, which is what FieldInfo::stored() tests.
            std::string_view key;
            // Only one underscore is dropped, as a view into the same literal:
            // "_sick_recovery_hours" gives "sick_recovery_hours" and "hunger" stays as it is.
            // "_last_continuous_tick_unix" is not stored, so it gets no key in spite of its
            // underscore.
            if (r.stored) key = r.name.starts_with('_') ? r.name.substr(1) : r.name;
            // The stored name lives in the file under the name the player sees.
            if (r.name == "_pet_name_raw") key = "pet_name";
            out.push_back(FieldInfo{r.name, key, r.ptr});
        }
        return out;
    }();
    return fields;
}

// Merges several lambdas into one callable whose overloads are chosen by argument type. The using
// line is needed because call operators inherited from different bases would otherwise be
// ambiguous.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
// Lets Overload{...} deduce its bases from the lambdas in the braces, whose types cannot be
// written out.
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

const std::vector<FieldInfo>& record_fields() { return build_fields(); }

// Compares with the member name and not the save key: "_pet_name_raw" is found, "pet_name" gives
// nullptr. The result points into the shared table, so the caller must not free it.
const FieldInfo* find_record_field(std::string_view name) {
    for (const FieldInfo& f : record_fields()) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// Integers are converted without passing through double, which would lose digits above 2^53; only
// floating values take the truncating path.
std::optional<int64_t> json_to_int64(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // is_number_integer() is true for unsigned values too, and the parser stores non-negative
        // integers as unsigned, so a plain 5 takes this branch.
        if (value.is_number_unsigned()) {
            const uint64_t u = value.get<uint64_t>();
            // Without this test 9223372036854775808 would wrap to the most negative int64.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return static_cast<int64_t>(u);
        }
        return value.get<int64_t>();
    }
    if (!value.is_number_float()) return std::nullopt;
    // Truncating first means the range test sees the value that will be cast: 3.9 becomes 3 and
    // -3.9 becomes -3. NaN and infinities pass through trunc and are refused below.
    const double d = std::trunc(value.get<double>());
    // 2^63 is exactly representable; anything at or past it would overflow.
    constexpr double LIMIT = 9223372036854775808.0;
    // The bounds differ on purpose: -2^63 is a valid int64, 2^63 is not. The test must come before
    // the cast, which is undefined for a value out of range.
    if (!std::isfinite(d) || d >= LIMIT || d < -LIMIT) return std::nullopt;
    return static_cast<int64_t>(d);
}

nlohmann::json field_to_json(const PetRecord& rec, const FieldInfo& field) {
    // Points, object lists and enums have branches of their own; the other kinds fall to the last,
    // generic one, which a more specific match always beats. Each branch names its return type
    // because std::visit needs them all to agree.
    return std::visit(Overload{
                          [&](Point2 PetRecord::*p) -> nlohmann::json {
                              const Point2& v = rec.*p;
                              return nlohmann::json::array({v.x, v.y});
                          },
                          [&](std::vector<nlohmann::json> PetRecord::*p) -> nlohmann::json {
                              // Starts as an array so that an empty list is written as []; a
                              // default json is null, which field_from_json would refuse.
                              nlohmann::json a = nlohmann::json::array();
                              for (const auto& e : rec.*p) a.push_back(e);
                              return a;
                          },
                          [&]<PetKind E>(E PetRecord::*p) -> nlohmann::json { return nlohmann::json(id_of(rec.*p)); },
                          [&](auto p) -> nlohmann::json { return nlohmann::json(rec.*p); },
                      },
                      field.ptr);
}

// Each branch finishes its checks before it assigns, so a refused value never leaves a field half
// changed. Only the kind of value and finiteness are tested, not the game's limits. There is no
// generic branch: a new kind in FieldPtr that no branch accepts fails to compile here.
bool field_from_json(PetRecord& rec, const FieldInfo& field, const nlohmann::json& v) {
    return std::visit(Overload{
                          [&](bool PetRecord::*p) {
                              // Strict: the numbers 0 and 1 are not taken as booleans.
                              if (!v.is_boolean()) return false;
                              rec.*p = v.get<bool>();
                              return true;
                          },
                          [&](int64_t PetRecord::*p) {
                              const auto n = json_to_int64(v);
                              if (!n) return false;
                              rec.*p = *n;
                              return true;
                          },
                          [&](double PetRecord::*p) {
                              // Whole numbers are accepted too, so 80 is stored as 80.0.
                              if (!v.is_number()) return false;
                              const double d = v.get<double>();
                              if (!std::isfinite(d)) return false;
                              rec.*p = d;
                              return true;
                          },
                          [&](std::string PetRecord::*p) {
                              if (!v.is_string()) return false;
                              rec.*p = v.get<std::string>();
                              return true;
                          },
                          [&](std::vector<std::string> PetRecord::*p) {
                              if (!v.is_array()) return false;
                              // Collected in a local first, so a non-string late in the array
                              // leaves the old list intact. An empty array is valid and clears the
                              // list.
                              std::vector<std::string> out;
                              for (const auto& e : v) {
                                  if (!e.is_string()) return false;
                                  out.push_back(e.get<std::string>());
                              }
                              rec.*p = std::move(out);
                              return true;
                          },
                          [&](Point2 PetRecord::*p) {
                              // The size is tested before v[0] and v[1], since indexing a const
                              // json array past its end is undefined.
                              if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
                              const double x = v[0].get<double>(), y = v[1].get<double>();
                              if (!std::isfinite(x) || !std::isfinite(y)) return false;
                              rec.*p = Point2{x, y};
                              return true;
                          },
                          [&](nlohmann::json PetRecord::*p) {
                              if (!v.is_object()) return false;
                              rec.*p = v;
                              return true;
                          },
                          [&](std::vector<nlohmann::json> PetRecord::*p) {
                              if (!v.is_array()) return false;
                              // All elements are checked before the list is replaced; their
                              // contents are not examined.
                              for (const auto& e : v) {
                                  if (!e.is_object()) return false;
                              }
                              rec.*p = std::vector<nlohmann::json>(v.begin(), v.end());
                              return true;
                          },
                          [&]<PetKind E>(E PetRecord::*p) {
                              // Must precede get_ref, which throws when the value is not a string.
                              if (!v.is_string()) return false;
                              // Supplies the fallback for an unknown id, which therefore still
                              // counts as success. The lambda is a template, so each enum type has
                              // its own copy, built on first use.
                              static const PetRecord defaults;
                              rec.*p = from_id<E>(v.get_ref<const std::string&>()).value_or(defaults.*p);
                              return true;
                          },
                      },
                      field.ptr);
}

// One member pointer serves both records, so the types always match. Nothing goes through JSON, so
// in-memory fields copy like stored ones and no value is checked or replaced by a default.
void copy_field(PetRecord& to, const PetRecord& from, const FieldInfo& field) {
    std::visit([&](auto p) { to.*p = from.*p; }, field.ptr);
}

}  // namespace velmora

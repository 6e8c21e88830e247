// The record's own operations: adoption, giving the pet up, the breed and
// age rows, the clock, the derived name, and the save file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include "services/game_data.h"
#include "services/loc.h"
#include "services/pet_tables.h"
#include "services/record_fields.h"
#include "services/save_file.h"

namespace velmora {

namespace {

constexpr int64_t SECONDS_PER_DAY = 86400;
// The first routine vet visit falls due this long after adoption.
constexpr int64_t FIRST_ROUTINE_VET_AFTER_SEC = 59655;

// A save without an adoption time dates the adoption back by the stored age.
int64_t backfill_days_for_age(AgeBucket age) {
    if (age == AgeBucket::puppy) return 0;
    if (age == AgeBucket::adult) return 30;
    return 14;  // a teen, and no bucket at all
}

// Times read from a file can be anything; arithmetic on them saturates
// instead of overflowing.
int64_t saturating_add(int64_t a, int64_t b) {
    int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// How many arrays and objects nest in `v` (a number or text is 0 deep).
int json_depth(const nlohmann::json& v) {
    if (!v.is_structured()) return 0;
    int deepest = 0;
    for (const auto& e : v) deepest = std::max(deepest, json_depth(e));
    return deepest + 1;
}

// The first `chars` characters of UTF-8 text (a broken byte counts as one).
std::string utf8_prefix_chars(const std::string& s, std::size_t chars) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto byte = static_cast<unsigned char>(s[i]);
        if ((byte & 0xC0) == 0x80) continue;  // inside a character
        if (count++ == chars) return s.substr(0, i);
    }
    return s;
}

// Characters a name may not begin or end with: white space, the other
// spaces of Unicode, and the ones that show nothing at all (zero-width
// spaces and joiners, direction marks, the byte-order mark, the soft
// hyphen). A name of nothing else is an empty name.
bool is_blank_code_point(char32_t c) {
    switch (c) {
        case U' ': case U'\t': case U'\n': case U'\r': case U'\v': case U'\f':
        case 0x00A0: case 0x00AD: case 0x034F: case 0x061C: case 0x115F: case 0x1160: case 0x1680: case 0x180E:
        case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0x3164: case 0xFEFF: case 0xFFA0:
            return true;
        default:
            return (c >= 0x2000 && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F);
    }
}

// The character that starts at byte `pos`: its code point and byte length
// (a broken sequence reads as one byte of U+FFFD, which is not blank).
struct CodePoint {
    char32_t value;
    std::size_t bytes;
};

CodePoint code_point_at(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[pos + i]); };
    const unsigned char lead = byte(0);
    const std::size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || pos + len > s.size()) return {0xFFFD, 1};
    char32_t c = len == 1 ? lead : lead & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {0xFFFD, 1};
        c = (c << 6) | (byte(i) & 0x3F);
    }
    return {c, len};
}

std::string_view trim_white_space(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size()) {
        const CodePoint c = code_point_at(s, b);
        if (!is_blank_code_point(c.value)) break;
        b += c.bytes;
    }
    std::size_t e = s.size();
    while (e > b) {
        // Back to the start of the last character (at most three continuation bytes).
        std::size_t start = e - 1;
        while (start > b && e - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
        const CodePoint c = code_point_at(s, start);
        if (start + c.bytes != e || !is_blank_code_point(c.value)) break;
        e = start;
    }
    return s.substr(b, e - b);
}

}  // namespace

int64_t GameData::_now() const {
    const double t = clock_.now();
    // A clock pushed past what 64 bits hold (or not a number at all) must not
    // turn into undefined behaviour; it pins to the nearest end.
    if (std::isnan(t)) return 0;
    constexpr double LIMIT = 9223372036854775808.0;
    if (t >= LIMIT) return std::numeric_limits<int64_t>::max();
    if (t <= -LIMIT) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(t);
}

std::filesystem::path GameData::save_path() const { return data_dir_ / SAVE_FILE_NAME; }

bool GameData::set_field(std::string_view name, const nlohmann::json& value) {
    const FieldInfo* field = find_record_field(name);
    return field && field_from_json(*this, *field, value);
}

std::string GameData::pet_name() const {
    if (!_pet_name_raw.empty()) return _pet_name_raw;
    return loc_.breed_name(breed);
}

void GameData::set_pet_name(std::string_view name) { _pet_name_raw = std::string(name); }

void GameData::create_pet(std::string_view breed_id, std::string_view name_str) {
    // Adoption keeps these four as they were.
    const int64_t keep_wake_reset = last_wake_energy_reset_unix;
    const bool keep_incident_rolled = _walk_incident_rolled;
    const double keep_rest_start_energy = _rest_start_energy;
    const bool keep_pad_change_resolved = _pad_change_pending_resolved_toilet;
    const std::string new_breed(breed_id);
    const std::string new_name(trim_white_space(name_str));

    // Everything else starts afresh: the record's defaults, then what a new
    // pet has instead of them.
    static_cast<PetRecord&>(*this) = PetRecord{};
    breed = new_breed;
    _pet_name_raw = new_name;
    hunger = 25.0;
    energy = 30.0;
    mood = 20.0;
    hygiene = 100.0;
    health = 100.0;
    bond = 0.0;
    water = 25.0;
    age = AgeBucket::puppy;
    stage = 0;
    game_day = 1;
    vaccinated = false;
    exists = true;
    pending_welcome = "";
    pet_ran_away = false;
    last_wake_energy_reset_unix = keep_wake_reset;
    _walk_incident_rolled = keep_incident_rolled;
    _rest_start_energy = keep_rest_start_energy;
    _pad_change_pending_resolved_toilet = keep_pad_change_resolved;

    const int64_t now = _now();
    last_seen_unix = now;
    _last_continuous_tick_unix = now;
    created_unix = now;
    last_15min_unix = now;
    last_hour_unix = now;
    last_day_unix = now;
    last_interaction_unix = now;
    next_vaccination_due_unix = saturating_add(created_unix, FIRST_ROUTINE_VET_AFTER_SEC);

    recompute_calendar();
    save_game();
}

void GameData::reset_all() {
    exists = false;
    breed = "";
    age = AgeBucket::none;
    _pet_name_raw = "";
    commands_done.clear();
    treats = 0;
    care_bonus = 0;
    stage = 0;
    pending_welcome = "";
    save_game();
}

nlohmann::json GameData::to_save_json() const {
    nlohmann::json j = nlohmann::json::object();
    for (const FieldInfo& f : record_fields()) {
        if (f.stored()) j[std::string(f.key)] = field_to_json(*this, f);
    }
    j["lang"] = loc_.lang;
    return j;
}

bool GameData::save_game() {
    last_seen_unix = _now();
    // A name with broken UTF-8 is written with replacement characters rather
    // than failing the whole save.
    const std::string text = to_save_json().dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const bool was_failing = save_file_.failing();
    // On failure the old file stays as it was. Nothing is written that the
    // loader would refuse (too long is refused by the file itself).
    const bool ok = json_nesting_within(text, SAVE_MAX_NESTING)
                        ? save_file_.write(text + "\n")
                        : save_file_.refuse("values nested deeper than " + std::to_string(SAVE_MAX_NESTING) + " levels");
    if (save_file_.failing() != was_failing) save_failing_changed.emit(save_file_.failing());
    return ok;
}

void GameData::load_game() {
    const FileRead file = save_file_.read();
    if (file.status == FileRead::Status::missing) {
        exists = false;
        return;
    }
    // There but unreadable: nothing changes, and the file is moved aside
    // before anything is saved over it.
    if (!file.ok()) return;
    const std::string* text = &file.bytes;

    nlohmann::json doc;
    if (json_nesting_within(*text, SAVE_MAX_NESTING)) doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        // Keep the damaged bytes: the next save would overwrite them.
        save_file_.keep_damaged(*text);
        exists = false;
        return;
    }

    const auto value_of = [&](std::string_view key) -> const nlohmann::json* {
        const auto it = doc.find(key);
        return it == doc.end() ? nullptr : &*it;
    };

    const nlohmann::json* stored_exists = value_of("exists");
    exists = stored_exists && stored_exists->is_boolean() && stored_exists->get<bool>();

    if (loc_.url_lang_override.empty()) {
        const nlohmann::json* stored_lang = value_of("lang");
        loc_.set_lang(stored_lang && stored_lang->is_string() ? stored_lang->get<std::string>() : std::string("ru"));
    }
    if (!exists) return;

    // Every stored field from its key, or its default when the key is
    // missing or holds the wrong kind of value.
    const PetRecord defaults;
    const auto read_field = [&](const FieldInfo& f) {
        const nlohmann::json* v = value_of(f.key);
        if (v && field_from_json(*this, f, *v)) return true;
        copy_field(*this, defaults, f);
        return false;
    };
    bool have_rest_start = false, have_growth_target = false, have_last_seen = false, have_last_interaction = false;
    for (const FieldInfo& f : record_fields()) {
        if (!f.stored() || f.name == "exists" || f.name == "stage" || f.name == "game_day") continue;
        const bool read = read_field(f);
        // A time no clock can show is pinned where every rule's arithmetic
        // on it stays in range.
        if (read && f.name.ends_with("_unix")) {
            if (const auto* p = std::get_if<int64_t PetRecord::*>(&f.ptr)) {
                this->*(*p) = std::clamp(this->*(*p), -Clock::LIMIT_SEC, Clock::LIMIT_SEC);
            }
        }
        if (f.name == "_rest_start_energy") have_rest_start = read;
        if (f.name == "_growth_scale_pending_target") have_growth_target = read;
        if (f.name == "last_seen_unix") have_last_seen = read;
        if (f.name == "last_interaction_unix") have_last_interaction = read;
    }
    // Defaults that refer to other fields use the values just read.
    if (!have_rest_start) _rest_start_energy = energy;
    if (!have_growth_target) _growth_scale_pending_target = growth_scale_steps;
    if (!have_last_seen) last_seen_unix = _now();
    if (!have_last_interaction) last_interaction_unix = last_seen_unix;

    // A report is a few levels deep. One nested deeper than
    // REPORT_MAX_NESTING can only be damage: it is dropped, so that moving it
    // into the history (a level deeper) never writes a save the loader
    // refuses.
    if (json_depth(_pending_monthly_report) > REPORT_MAX_NESTING) {
        _pending_monthly_report = defaults._pending_monthly_report;
    }
    std::erase_if(monthly_reports_history, [](const nlohmann::json& r) { return json_depth(r) > REPORT_MAX_NESTING; });

    // Scores are shares from 0 to 1; the name is held to what the name field
    // lets a player type, so a long one cannot stretch the screen.
    discipline_score = _clamp_score(discipline_score);
    walk_discipline_score = _clamp_score(walk_discipline_score);
    _pet_name_raw = utf8_prefix_chars(_pet_name_raw, PET_NAME_MAX_CHARS);

    // A name that is just the breed's name in either language is dropped, so
    // the pet is called by its breed name in whichever language is active.
    const auto& names = Loc::BREED_NAMES();
    if (const auto it = names.find(breed); it != names.end()) {
        if (_pet_name_raw == it->second.ru || _pet_name_raw == it->second.en) _pet_name_raw.clear();
    }

    if (created_unix <= 0) {
        created_unix = std::clamp(saturating_add(last_seen_unix, -backfill_days_for_age(age) * SECONDS_PER_DAY),
                                  -Clock::LIMIT_SEC, Clock::LIMIT_SEC);
    }

    // The calendar step may save (a month's skips), and a save stamps
    // last_seen_unix with now: the catch-up must still measure the absence
    // from the time the file was last saved before this start.
    const int64_t seen_before_start = last_seen_unix;
    recompute_calendar();
    last_seen_unix = seen_before_start;
    apply_offline_decay();
    fire_state_loaded();
}

}  // namespace velmora

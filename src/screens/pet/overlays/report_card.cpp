/*
 * Turns one report's numbers into an ordered list of cards, each with a translated title, detail
 * and verdict. The month decides which cards appear, and an untreated illness weighs on two of
 * them. Texts are fixed when the list is made, so a change of language needs a new list.
 */
#include "screens/pet/overlays/report_card.h"

#include <cmath>

#include "asset_paths.h"
#include "services/loc.h"

namespace velmora {

namespace {

// `good` sets both the card's flag and which of the two verdict keys is translated, so colour and
// words cannot disagree. The final false leaves the card undimmed.
StatCard card(const char* id, std::string title, std::string detail, bool good, const Loc& loc, const char* good_key,
              const char* bad_key, const char* icon) {
    return {id, std::move(title), std::move(detail), good, loc.t(good ? good_key : bad_key), icon, false};
}

}  // namespace

std::vector<StatCard> report_stat_cards(const MonthlyReportView& r, const Loc& loc) {
    std::vector<StatCard> cards;
    // Rounded before judging, so the verdict matches the number shown: 39.5 becomes 40 and passes,
    // 39.4 becomes 39 and fails.
    const int64_t satisfaction = static_cast<int64_t>(std::lround(r.avg_satisfaction));
    cards.push_back(card("satisfaction", loc.t("monthly_report_satisfaction"),
                         loc.t("monthly_report_satisfaction_detail", {satisfaction}),
                         satisfaction >= REPORT_SATISFACTION_GOOD_MIN, loc, "progress_great", "progress_bad", ""));

    // One untreated illness fails both the illness and the medicine card, however low their
    // counts: with 1 illness, untreated, and 0 medicine uses, both are bad. The illness detail
    // still receives the total count, not the untreated one.
    const bool untreated = r.illness_untreated > 0;
    cards.push_back(card("illness", loc.t("monthly_report_illness"),
                         loc.t(untreated ? "monthly_report_illness_untreated" : "monthly_report_illness_detail",
                               {r.illness_count}),
                         r.illness_count < REPORT_ILLNESS_GOOD_BELOW && !untreated, loc, "progress_great", "progress_bad",
                         asset::sprites::items::mood_tired));

    cards.push_back(card("medicine", loc.t("monthly_report_medicine"),
                         loc.t("monthly_report_medicine_detail", {r.medicine_uses}),
                         r.medicine_uses <= REPORT_MEDICINE_GOOD_MAX && !untreated, loc, "progress_good", "progress_bad",
                         asset::sprites::items::icon_medicine));

    // Month 3 still gets the vaccine card, five cards in all; month 4 gets toilet and vet instead,
    // six in all.
    if (r.month <= REPORT_VACCINE_MONTHS) {
        cards.push_back(card("vaccines", loc.t("monthly_report_vaccines"),
                             loc.t("monthly_report_vaccines_detail", {r.vaccines_missed}), r.vaccines_missed == 0, loc,
                             "progress_great", "progress_bad", asset::sprites::items::icon_vet));
    } else {
        cards.push_back(card("toilet", loc.t("monthly_report_toilet"),
                             loc.t("monthly_report_toilet_detail", {r.toilet_accidents}),
                             r.toilet_accidents <= REPORT_TOILET_GOOD_MAX, loc, "progress_good", "progress_bad",
                             asset::sprites::items::mess_poop));
        cards.push_back(card("vet", loc.t("monthly_report_vet_missed"),
                             loc.t("monthly_report_vet_missed_detail", {r.vet_visits}), r.vet_visits >= 1, loc,
                             "progress_good", "progress_bad", asset::sprites::items::icon_vet));
    }

    // Progress without a judgement: the empty status hides the verdict, while `good` only picks
    // the card's colour. Three learned commands read "3/8".
    StatCard commands{"commands",
                      loc.t("monthly_report_commands"),
                      format_text("%d/%d", {r.commands_learned, REPORT_COMMAND_COUNT}),
                      true,
                      "",
                      asset::sprites::items::diploma_badge,
                      true};
    cards.push_back(std::move(commands));
    return cards;
}

}  // namespace velmora

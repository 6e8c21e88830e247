// The monthly report card's content: which cards a month shows, their
// verdicts and details, and how a stored report is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/pet/overlays/report_card.h"
#include "services/loc.h"

namespace velmora {
namespace {

// Keeps the order of the cards, so comparing its result with a list checks which cards are shown
// and also their sequence.
std::vector<std::string> ids(const std::vector<StatCard>& cards) {
    std::vector<std::string> out;
    for (const auto& c : cards) out.push_back(c.id);
    return out;
}
// The result refers into `cards`, so a caller that passes a temporary vector must copy the card,
// or read it, before the statement ends. An unknown id records a failure without stopping the test
// and yields an empty card.
const StatCard& find(const std::vector<StatCard>& cards, const std::string& id) {
    for (const auto& c : cards) {
        if (c.id == id) return c;
    }
    // Static, so that the returned reference stays valid after the call.
    static StatCard none;
    ADD_FAILURE() << "no card " << id;
    return none;
}

class ReportCard : public ::testing::Test {
protected:
    void SetUp() override { loc.set_lang("en"); }
    Loc loc{PlatformInfo{}};
};

TEST_F(ReportCard, MonthThreeAsksAboutVaccinesMonthFourAboutAccidentsAndTheVet) {
    MonthlyReportView r;
    r.month = 3;
    EXPECT_EQ(ids(report_stat_cards(r, loc)),
              (std::vector<std::string>{"satisfaction", "illness", "medicine", "vaccines", "commands"}));
    r.month = 4;
    EXPECT_EQ(ids(report_stat_cards(r, loc)),
              (std::vector<std::string>{"satisfaction", "illness", "medicine", "toilet", "vet", "commands"}));
}

TEST_F(ReportCard, SatisfactionIsJudgedOnTheRoundedNumberItShows) {
    // The pass mark is 40 inclusive, applied after rounding: 39.6 shows as 40% and passes although
    // the raw value is below 40, while 39.4 shows as 39% and fails.
    struct Case {
        double avg;
        const char* detail;
        bool good;
        const char* status;
    };
    for (const Case& c : {Case{39.6, "Average: 40%", true, "Great!"}, Case{39.4, "Average: 39%", false, "Bad!"},
                          Case{40.0, "Average: 40%", true, "Great!"}, Case{100.0, "Average: 100%", true, "Great!"}}) {
        MonthlyReportView r;
        r.avg_satisfaction = c.avg;
        // Taken by value: the vector returned here is gone once this line is done.
        const StatCard s = find(report_stat_cards(r, loc), "satisfaction");
        EXPECT_EQ(s.detail, c.detail) << c.avg;
        EXPECT_EQ(s.good, c.good) << c.avg;
        EXPECT_EQ(s.status, c.status) << c.avg;
        EXPECT_TRUE(s.icon.empty());
    }
}

TEST_F(ReportCard, AnUntreatedIllnessMakesIllnessAndMedicineBad) {
    MonthlyReportView r;
    r.month = 5;
    r.illness_count = 1;
    r.illness_untreated = 1;
    // Zero uses in both halves of the test, so the medicine verdict can only follow from the
    // untreated count.
    r.medicine_uses = 0;
    const auto cards = report_stat_cards(r, loc);
    EXPECT_EQ(find(cards, "illness").detail, "Sick: 1 time(s), never treated");
    EXPECT_FALSE(find(cards, "illness").good);
    EXPECT_FALSE(find(cards, "medicine").good);
    EXPECT_EQ(find(cards, "medicine").status, "Bad!");

    // The illness itself stays counted; one illness is still good once none is left untreated.
    r.illness_untreated = 0;
    const auto treated = report_stat_cards(r, loc);
    EXPECT_EQ(find(treated, "illness").detail, "Sick: 1 time(s)");
    EXPECT_TRUE(find(treated, "illness").good);
    EXPECT_EQ(find(treated, "medicine").status, "Good!");
}

TEST_F(ReportCard, ThresholdsOfTheCountingCards) {
    struct Case {
        const char* id;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*set)(MonthlyReportView&);
        bool good;
    };
    const Case cases[] = {
        {"illness", [](MonthlyReportView& r) { r.illness_count = 2; }, false},
        {"medicine", [](MonthlyReportView& r) { r.medicine_uses = 2; }, true},
        {"medicine", [](MonthlyReportView& r) { r.medicine_uses = 3; }, false},
        {"toilet", [](MonthlyReportView& r) { r.toilet_accidents = 2; }, true},
        {"toilet", [](MonthlyReportView& r) { r.toilet_accidents = 3; }, false},
        {"vet", [](MonthlyReportView& r) { r.vet_visits = 0; }, false},
        {"vet", [](MonthlyReportView& r) { r.vet_visits = 1; }, true},
    };
    for (const Case& c : cases) {
        MonthlyReportView r;
        // A month that has both the toilet and the vet card; without them `find` would report a
        // failure.
        r.month = 6;
        // Set before the case runs, so that the case with no vet visits can overwrite it.
        r.vet_visits = 1;
        c.set(r);
        EXPECT_EQ(find(report_stat_cards(r, loc), c.id).good, c.good) << c.id;
    }
    // The vaccines card needs an earlier month than the table's cases use, hence a report of its
    // own.
    MonthlyReportView early;
    early.month = 2;
    early.vaccines_missed = 1;
    const StatCard v = find(report_stat_cards(early, loc), "vaccines");
    EXPECT_EQ(v.detail, "Missed: 1 of 4");
    EXPECT_FALSE(v.good);
}

TEST_F(ReportCard, CommandsCardHasNoVerdictAndIsDimmed) {
    MonthlyReportView r;
    r.commands_learned = 3;
    const StatCard c = find(report_stat_cards(r, loc), "commands");
    EXPECT_EQ(c.detail, "3/8");
    EXPECT_TRUE(c.status.empty());
    EXPECT_TRUE(c.dimmed);
    // With no verdict to show, `good` still reads true, so an empty `status` is what tells this
    // card apart.
    EXPECT_TRUE(c.good);
}

TEST_F(ReportCard, RussianTexts) {
    // Must come before the cards are built, as their texts are compared in this language.
    loc.set_lang("ru");
    MonthlyReportView r;
    r.avg_satisfaction = 39.4;
    r.month = 4;
    const auto cards = report_stat_cards(r, loc);
    EXPECT_EQ(find(cards, "satisfaction").detail, "В среднем: 39%");
    EXPECT_EQ(find(cards, "satisfaction").status, "Плохо!");
    EXPECT_EQ(find(cards, "vet").title, "Плановый ветеринар");
}

TEST(ReportView, MissingFieldsReadAsZeroAndSatisfactionAsHundred) {
    // A whole number stored as 2.0 is still read as the count 2.
    const MonthlyReportView v = MonthlyReportView::from_json({{"month", 5}, {"toilet_accidents", 2.0}});
    EXPECT_EQ(v.month, 5);
    EXPECT_EQ(v.toilet_accidents, 2);
    EXPECT_EQ(v.vet_visits, 0);
    EXPECT_DOUBLE_EQ(v.avg_satisfaction, 100.0);
    // A value of the wrong type falls back to the same default as a missing one: 0 for the month,
    // 100 for satisfaction.
    const MonthlyReportView bad = MonthlyReportView::from_json({{"month", "x"}, {"avg_satisfaction", "low"}});
    EXPECT_EQ(bad.month, 0);
    EXPECT_DOUBLE_EQ(bad.avg_satisfaction, 100.0);
    // A document that is not an object gives the defaults too, instead of throwing.
    EXPECT_EQ(MonthlyReportView::from_json(nlohmann::json::array()).month, 0);
}

}  // namespace
}  // namespace velmora

// Values no player could make (an edited save, a clock moved by 1e19 s) are
// held at the boundary where they come in, so no rule does arithmetic that
// leaves its type. The sanitizer builds turn any such slip into a failure.
#include <gtest/gtest.h>

#include <limits>

#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {


TEST(ExtremeValues, ASaveIsHeldToWhatTheRulesCanWorkWith) {
    SimWorld w;
    const std::string long_name(10000, 'W');
    w.write_save(nlohmann::json{{"exists", true},
                                {"breed", "beagle"},
                                {"discipline_score", -9.2e18},
                                {"walk_discipline_score", 7e300},
                                {"created_unix", 0},
                                {"last_seen_unix", std::numeric_limits<int64_t>::min()},
                                {"mess_started_unix", std::numeric_limits<int64_t>::min()},
                                {"next_vaccination_due_unix", std::numeric_limits<int64_t>::max()},
                                {"pet_name", long_name}});
    GameData* g = &w.start();
    ASSERT_TRUE(g->pet().exists);
    EXPECT_EQ(g->pet().discipline_score, 0.0);
    EXPECT_EQ(g->pet().walk_discipline_score, 1.0);
    for (int64_t t : {g->pet().created_unix, g->pet().mess_started_unix, g->pet().next_vaccination_due_unix}) {
        EXPECT_LE(std::abs(t), Clock::LIMIT_SEC) << t;
    }
    EXPECT_EQ(g->pet_name(), std::string(GameData::PET_NAME_MAX_CHARS, 'W'));

    // What the pet screen and every tick then compute stays in range.
    (void)w.query("_effective_toilet_grace_sec");
    (void)g->age_months_weeks();
    g->feed();
    w.clock.advance(700);
    g->tick();
    EXPECT_TRUE(g->save_game());
}

TEST(ExtremeValues, ANameIsCutByCharactersNotBytes) {
    SimWorld w;
    w.write_save(nlohmann::json{{"exists", true}, {"breed", "beagle"}, {"pet_name", "Рексик Рексович Третий"}});
    EXPECT_EQ(w.start().pet_name(), "Рексик Рексович ");
}

TEST(ExtremeValues, AClockMovedBeyondAnyCalendarStopsAtTheLimit) {
    for (const double jump : {1e19, -1e19}) {
        SimWorld w;
        GameData* g = &w.start();
        g->create_pet("beagle", "Rex");
        w.clock.advance(jump);
        EXPECT_EQ(std::abs(w.query("_now").get<int64_t>()), Clock::LIMIT_SEC) << jump;
        g->tick();
        g->feed();
        w.clock.advance(700);
        g->tick();
        (void)g->age_months_weeks();
        (void)g->is_night();
        EXPECT_TRUE(g->save_game()) << jump;
        EXPECT_TRUE(w.start().has_save()) << jump;
    }
}

// A pending report nested to just within the loader's limit is damage: were
// it kept, committing it would put it one level deeper, and the next start
// would refuse the game's own save.
TEST(ExtremeValues, WhatTheGameWritesAfterLoadingItCanRead) {
    SimWorld w;
    std::string deep = "{\"month\": 2, \"x\": ";
    const int levels = GameData::SAVE_MAX_NESTING - 2;  // the file's object and the report's own
    for (int i = 0; i < levels; ++i) deep += '[';
    for (int i = 0; i < levels; ++i) deep += ']';
    deep += "}";
    const std::string history_entry = "{\"month\": 1, \"x\": [[[[[[[[[[1]]]]]]]]]]}";
    w.write_save(std::string(R"({"exists": true, "breed": "beagle", "monthly_report_pending": true, )") +
                 "\"pending_monthly_report\": " + deep + ", \"monthly_reports_history\": [" + history_entry +
                 ", {\"month\": 0}]}");
    GameData* g = &w.start();
    ASSERT_TRUE(g->pet().exists) << "the file is within the limit";
    g->commit_pending_monthly_report();
    ASSERT_TRUE(g->save_game());
    GameData* again = &w.start();
    EXPECT_TRUE(again->pet().exists);
    EXPECT_FALSE(std::filesystem::exists(w.bad_path()));
    ASSERT_EQ(again->pet().monthly_reports_history.size(), 1u) << "the entry too deep for a report is dropped";
    EXPECT_EQ(again->pet().monthly_reports_history[0], nlohmann::json({{"month", 0}}));
}

}  // namespace
}  // namespace velmora::sim_test

// The milestone popups on their own: the monthly report card and the skip
// award after it, the progress history, the final report for each outcome,
// the growth popup and the popups that report themselves gone, fireworks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/particles.h"
#include "overlay_fixture.h"
#include "screens/pet/overlays/celebrations.h"
#include "screens/pet/overlays/report_popups.h"
#include "services/game_data.h"

namespace velmora {
namespace {

// Opens the milestone popups without a pet screen and presses their buttons, then checks what is
// left behind in the pet's record, the hook counters, the sounds and the node tree. The PetHost
// from hooks() counts its calls in the fixture, while its open_history opens the real history
// popup, so the way from one popup to the next is exercised too. Closing a monthly report files
// the report waiting in the simulation, so pending() has to plant one before each such popup is
// opened.
class MilestonePopups : public OverlayFixture {
protected:
    PetHost hooks() {
        PetHost h;
        h.start_history_blink = [this] { ++blink_on_; };
        h.stop_history_blink = [this] { ++blink_off_; };
        h.skip_award_closed = [this] { ++skip_award_closed_; };
        h.request_reset = [this] { ++resets_; };
        // The inner hooks() runs when the history is opened, not when the host is built, so this
        // does not recurse without end. The history gets the same counters.
        h.open_history = [this] { open_progress_history(context(), hooks(), game_->pet().monthly_reports_history); };
        return h;
    }
    // A report waiting in the simulation as its month's end leaves it.
    MonthlyReportView pending(int64_t month, int64_t skips) {
        // Goes through the stored field and then the game's own reader, so the popup's view and
        // the report filed at closing come from the same data.
        game_->set_field("_pending_monthly_report", {{"month", month}, {"avg_satisfaction", 55.0}, {"skips_awarded", skips}});
        return game_->pending_monthly_report();
    }
    int blink_on_ = 0, blink_off_ = 0, skip_award_closed_ = 0, resets_ = 0;
};

TEST_F(MilestonePopups, ClosingTheReportFilesItAndShowsTheSkipAwardWhenTheMonthBroughtSkips) {
    const OverlayContext ctx = context();
    show_monthly_report_popup(ctx, hooks(), pending(2, 3));
    frame();
    EXPECT_TRUE(shown("card_vaccines"));
    EXPECT_FALSE(shown("card_toilet"));
    EXPECT_EQ(text_of("card_satisfaction_detail"), "Average: 55%");
    EXPECT_TRUE(game_->pet().monthly_reports_history.empty()) << "filed only when closed";
    EXPECT_EQ(sounds_.back().first, SFX_JINGLE);

    // One press has three effects: the report is filed, the history button's blink is started, and
    // the award popup opens because the month brought 3 skips.
    press("monthly_report_close");
    EXPECT_EQ(game_->pet().monthly_reports_history.size(), 1u);
    EXPECT_EQ(blink_on_, 1);
    EXPECT_FALSE(shown("monthly_report_popup"));
    ASSERT_TRUE(shown("skip_award_popup"));
    EXPECT_EQ(text_of("skip_award_body"), "+3 free skips for this month!");
    press("skip_award_ok");
    EXPECT_EQ(skip_award_closed_, 1);
    EXPECT_FALSE(shown("skip_award_popup"));

    // A month with 0 skips is filed like the other, but no award popup follows.
    show_monthly_report_popup(ctx, hooks(), pending(3, 0));
    frame();
    press("monthly_report_close");
    EXPECT_EQ(game_->pet().monthly_reports_history.size(), 2u);
    EXPECT_FALSE(shown("skip_award_popup"));
}

TEST_F(MilestonePopups, HistoryListsTheNewestMonthFirstAndOpensItsDetails) {
    const OverlayContext ctx = context();
    open_progress_history(ctx, hooks(), game_->pet().monthly_reports_history);
    frame();
    // Opening the history stops the blink even when there is nothing to list.
    EXPECT_EQ(blink_off_, 1);
    EXPECT_EQ(text_of("progress_history_empty"),
              "No reports yet — the first one shows up at the end of month one.");
    EXPECT_EQ(node("progress_history_list"), nullptr);
    press("progress_history_close");

    // Stored oldest first, while the list shows the newest at the top, so the rows below are
    // expected in reverse order.
    game_->set_field("monthly_reports_history", {{{"month", 1}}, {{"month", 2}}, {{"month", 3}, {"toilet_accidents", 5}}});
    open_progress_history(ctx, hooks(), game_->pet().monthly_reports_history);
    frame();
    auto* list = node("progress_history_list");
    ASSERT_NE(list, nullptr);
    // The list's first child is the container that holds the rows, one for each month.
    const Node& rows = *list->children().front();
    ASSERT_EQ(rows.children().size(), 3u);
    EXPECT_EQ(rows.children()[0]->display_text(), "Month 3");
    EXPECT_EQ(rows.children()[2]->display_text(), "Month 1");
    const std::size_t sounds_before = sounds_.size();
    // The number in a row's name is its month, not its place: history_month_3 is the first row
    // here.
    press("history_month_3");
    EXPECT_EQ(text_of("history_detail_title"), "Month 3");
    EXPECT_TRUE(shown("card_vaccines"));
    EXPECT_EQ(sounds_.size(), sounds_before) << "the detail opens quietly";
    EXPECT_EQ(count_prefix(ui_.root(), "firework_"), 0);
    press("history_detail_close");
    EXPECT_EQ(game_->pet().monthly_reports_history.size(), 3u) << "the detail files nothing";
}

TEST_F(MilestonePopups, BadAndMidFinalReportsOnlyLetThePlayerStartOver) {
    for (FinalOutcome outcome : {FinalOutcome::bad, FinalOutcome::mid}) {
        // Both outcomes share this counter, so it is cleared to let each be checked for exactly
        // one reset.
        resets_ = 0;
        show_final_report_popup(context(), hooks(), outcome);
        frame();
        ASSERT_TRUE(shown("final_report_popup")) << id_of(outcome);
        EXPECT_TRUE(shown("final_report_picture"));
        EXPECT_TRUE(shown("final_report_restart"));
        // A null node means the button was not built at all, which says more than its being
        // hidden.
        EXPECT_EQ(node("final_report_train_again"), nullptr);
        EXPECT_EQ(node("final_report_new_breed"), nullptr);
        EXPECT_EQ(count_prefix(ui_.root(), "firework_"), 0) << "no fireworks for a sad verdict";
        // The history opens over it and leaves it in place.
        press("final_report_history");
        // This popup came from the host's open_history hook, so it closes on its own and the final
        // report below it stays.
        press("progress_history_close");
        EXPECT_TRUE(shown("final_report_popup"));
        press("final_report_restart");
        EXPECT_EQ(resets_, 1) << id_of(outcome);
        EXPECT_FALSE(shown("final_report_popup"));
    }
    // Set before the popup opens, so that its texts are made in Russian.
    loc_->set_lang("ru");
    show_final_report_popup(context(), hooks(), FinalOutcome::mid);
    frame();
    EXPECT_EQ(text_of("final_report_title"), "Вам есть над чем работать");
    EXPECT_EQ(text_of("final_report_restart"), "Начать заново");
}

TEST_F(MilestonePopups, AGoodFinalReportAlsoLetsThePlayerGoOnAndPulsesItsHistoryButton) {
    show_final_report_popup(context(), hooks(), FinalOutcome::good);
    frame();
    EXPECT_EQ(node("final_report_picture"), nullptr);
    EXPECT_EQ(text_of("final_report_title"),
              "You're ready for the responsibility! Go get your new family member!");
    auto* history = node("final_report_history");
    float lowest = 1;
    // With the frame above this makes 71 frames of 1/60 s, about 1.18 s, which is nearly one whole
    // pulse of 1.2 s: down to 0.35 halfway and almost back at the end. The opacity is sampled once
    // a frame, hence the tolerance on the lowest value.
    for (int i = 0; i < 70; ++i) {
        frame();
        lowest = std::min(lowest, history->opacity());
    }
    EXPECT_NEAR(lowest, 0.35f, 0.03f);
    EXPECT_GT(history->opacity(), 0.9f) << "back up after 1.2 s";
    press("final_report_train_again");
    // Training on closes the report and keeps the pet; choosing a new breed, further down, is what
    // asks for the reset.
    EXPECT_EQ(resets_, 0);
    EXPECT_FALSE(shown("final_report_popup"));

    show_final_report_popup(context(), hooks(), FinalOutcome::good);
    frame();
    press("final_report_new_breed");
    EXPECT_EQ(resets_, 1);
}

TEST_F(MilestonePopups, FireworksBurstOneAfterAnotherAndGoWithThePopup) {
    show_monthly_report_popup(context(), hooks(), pending(4, 0));
    Node* layer = node("monthly_report_popup");
    ASSERT_NE(layer, nullptr);
    // Every emitter seen, with the frame it first and last showed up in.
    std::map<std::string, std::pair<int, int>> seen;
    // Four seconds are enough for the whole show: the last burst goes off at 15 × 0.14 = 2.1 s and
    // its sparks are gone 1.7 s later, at 3.8 s.
    for (int f = 0; f < 60 * 4; ++f) {
        frame();
        for (const auto& c : layer->children()) {
            // rfind() with position 0 tests the start of the name. Emitters queued for removal are
            // skipped, so the last frame noted is one in which the emitter was still there.
            if (c->name().rfind("firework_", 0) != 0 || c->is_queued_for_removal()) continue;
            // Inserts on the first sighting and otherwise finds the existing entry, so the first
            // frame stays fixed while the last one moves on.
            auto [it, fresh] = seen.try_emplace(c->name(), f, f);
            it->second.second = f;
            // The particles are counted on the first sighting, before any have died: the whole
            // load is released at once.
            if (fresh) {
                auto* e = dynamic_cast<ParticleEmitter*>(c.get());
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->alive(), c->name().ends_with("_sparks") ? 130u : 36u);
            }
        }
    }
    // 16 bursts, each with one emitter for the sparks and one for the flash.
    ASSERT_EQ(seen.size(), 32u);
    // Burst i goes off i × 0.14 s after the popup opened.
    EXPECT_NEAR(seen["firework_15_sparks"].first / 60.0 - seen["firework_0_sparks"].first / 60.0, 15 * 0.14, 0.02);
    // An emitter goes 0.3 s after its particles died (1.4 s sparks, 0.45 s flash).
    const auto life = [&](const std::string& n) { return (seen[n].second - seen[n].first) / 60.0; };
    // Lives are measured in whole frames of about 0.017 s, so the tolerance of 0.03 allows for
    // just under two frames.
    EXPECT_NEAR(life("firework_3_sparks"), 1.7, 0.03);
    EXPECT_NEAR(life("firework_3_flash"), 0.75, 0.03);
    EXPECT_EQ(count_prefix(*layer, "firework_"), 0);
    press("monthly_report_close");

    const OverlayPopup second = show_monthly_report_popup(context(), hooks(), pending(5, 0));
    // Half a second in, burst 1 is in full flight: it went off at 0.14 s and its sparks would last
    // until about 1.84 s.
    for (int f = 0; f < 30; ++f) frame();
    // A weak reference, which does not keep the emitter alive and so can tell that it has gone.
    NodeRef<Node> burst = second.layer->find("firework_1_sparks")->ref();
    press("monthly_report_close");
    EXPECT_TRUE(burst.expired()) << "closing takes the bursts with it";
}

TEST_F(MilestonePopups, GrowthCloseStartsTheAnimationAndWaitingPopupsReportThemselvesGone) {
    int grown = 0;
    show_growth_popup(context(), [&] { ++grown; });
    frame();
    EXPECT_EQ(text_of("growth_title"), "Your puppy has grown!");
    EXPECT_EQ(sounds_.back(), std::make_pair(std::string(SFX_JINGLE), -6.0));
    press("growth_close");
    EXPECT_EQ(grown, 1);
    EXPECT_FALSE(shown("growth_popup"));

    int gone = 0;
    show_command_win(context(), "sit", 5, [&] { ++gone; });
    frame();
    EXPECT_EQ(text_of("command_win_body"), "Rex now knows \"Sit\". +5 treats, mood improved.");
    EXPECT_EQ(gone, 0);
    press("command_win_continue");
    // The popup reports itself when its node is removed, which is deferred; this frame lets that
    // happen before the count is read.
    frame();
    EXPECT_EQ(gone, 1);

    game_->set_field("breed", "beagle");
    show_personality_reveal(context(), Personality::calm, [&] { ++gone; });
    frame();
    EXPECT_EQ(sounds_.back(), std::make_pair(std::string(SFX_BARK), -4.0));
    // Removed with the screen rather than by its button: still reported.
    node("personality_popup")->queue_free();
    frame();
    // The count goes on from the command popup's 1, so 2 means that this popup reported itself
    // exactly once.
    EXPECT_EQ(gone, 2);
}

}  // namespace
}  // namespace velmora

// Leaving and returning: the save, the background reminders with their
// kinds, delays and texts, and their cancellation on return.
#include <fstream>

#include "support/sim_world.h"

namespace velmora::sim_test {
namespace {

using Kind = Notifications::Kind;

// Checks what handle_app_lifecycle does when the app is left and reopened. Leaving writes the save
// and then schedules a reminder for each condition that holds; returning cancels them. Most tests
// set fields on the pet, send the event and compare the add-on's log with JSON arrays built by
// these helpers, or reduce the pending reminders to ids and delays. The facade has to be in place
// before the event, and the language too, because the texts are chosen when a reminder is
// scheduled.
nlohmann::json schedule_call(Kind k, int64_t delay, const std::string& title, const std::string& body) {
    return nlohmann::json::array({"schedule", static_cast<int>(k), delay, title, body});
}
// Background cancels a kind right before scheduling it, so expected logs hold these in pairs with
// schedule_call.
nlohmann::json cancel_call(Kind k) { return nlohmann::json::array({"cancel", static_cast<int>(k)}); }

// The ids of the reminders a background leaves pending, with their delays.
std::map<int, int64_t> pending_delays(const RecordingNotificationAddon& a) {
    std::map<int, int64_t> out;
    // Titles and texts are dropped, so the table of conditions further down compares only which
    // reminders are pending and when they fire.
    for (const auto& [id, p] : a.pending()) out[id] = p.delay_sec;
    return out;
}

TEST_F(GrownTeenTest, BackgroundWhileRestingWithToiletNeedThenForeground) {
    use_android_notifications();
    loc().set_lang("en");
    GameData& g = game();
    set(&PetRecord::resting_started_unix, now() - 100);  // 200 s left of 300
    set(&PetRecord::_rest_start_energy, 50);
    set(&PetRecord::needs_toilet, true);
    // A timed activity is reminded at its end, 300 - 100 = 200 s from now. The toilet need has no
    // end time and gets a flat 180 s.
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    const nlohmann::json expected = nlohmann::json::array({
        cancel_call(Kind::TIMER_REST),
        schedule_call(Kind::TIMER_REST, 200, "Puppy is well rested!", "Come check the game — energy is full."),
        cancel_call(Kind::TOILET_NEED),
        schedule_call(Kind::TOILET_NEED, 180, "Puppy needs to go!", "Don't forget to walk them or change the pad."),
    });
    // take_calls also empties the log, so the next check sees only what foreground adds.
    EXPECT_EQ(addon.take_calls(), expected);

    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    nlohmann::json all = nlohmann::json::array();
    // Foreground cancels each kind in ALL_KINDS order, including those that were not scheduled.
    for (Kind k : Notifications::ALL_KINDS) all.push_back(cancel_call(k));
    EXPECT_EQ(addon.take_calls(), all);
    EXPECT_TRUE(addon.pending().empty());
}

// An add-on that looks at the save file whenever something is scheduled.
class SaveWatchingAddon final : public NotificationAddon {
public:
    explicit SaveWatchingAddon(std::filesystem::path save) : save_(std::move(save)) {}
    // Completion is reported from within the call, so start() has its answer before it returns.
    void initialize() override { initialization_completed.emit(); }
    void create_channel(const std::string&, const std::string&, const std::string&, int) override {}
    // Both permissions read as granted, so a missing one cannot be the reason for a missing
    // reminder.
    bool has_post_notifications_permission() override { return true; }
    void request_post_notifications_permission() override {}
    bool has_exact_alarm_permission() override { return true; }
    void request_exact_alarm_permission() override {}
    // Looks at the disk at the very moment of scheduling. The two counters are equal only if the
    // save was there for each reminder, which means something only when the test removed the file
    // beforehand.
    void schedule(int, const std::string&, const std::string&, const std::string&, int64_t) override {
        ++scheduled;
        if (std::filesystem::exists(save_)) ++scheduled_after_save;
    }
    void cancel(int) override {}
    int scheduled = 0;
    int scheduled_after_save = 0;

private:
    std::filesystem::path save_;
};

TEST_F(GrownTeenTest, BackgroundAndCloseSaveBeforeScheduling) {
    GameData& g = game();
    SaveWatchingAddon watcher(g.save_path());
    Notifications facade(loc(), PlatformKind::android, &watcher);
    facade.start();
    g.set_notifications(&facade);
    set(&PetRecord::needs_toilet, true);
    for (auto event : {GameData::AppLifecycle::background, GameData::AppLifecycle::close_requested}) {
        // Without this the save left by the background event would still be there for
        // close_requested and hide a wrong order.
        std::filesystem::remove(g.save_path());
        set(&PetRecord::last_seen_unix, now() - 500);
        watcher.scheduled = watcher.scheduled_after_save = 0;
        g.handle_app_lifecycle(event);
        // The toilet need is the one condition set, so one reminder is expected for each event.
        EXPECT_EQ(watcher.scheduled, 1);
        EXPECT_EQ(watcher.scheduled_after_save, 1);
        EXPECT_EQ(pet().last_seen_unix, now()) << "the save stamps the time";
    }
    // The facade and the add-on are locals of this test, while the game belongs to the fixture and
    // outlives them. Detaching keeps it from holding a dangling pointer.
    g.set_notifications(nullptr);
}

// Two conditions that would normally remind are set, so the missing pet is what keeps the log
// empty. Not even cancellations are sent.
TEST_F(GrownTeenTest, NoPetMeansNoSaveAndNoReminders) {
    use_android_notifications();
    GameData& g = game();
    set(&PetRecord::exists, false);
    set(&PetRecord::needs_toilet, true);
    set(&PetRecord::is_sick, true);
    std::filesystem::remove(g.save_path());
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    g.handle_app_lifecycle(GameData::AppLifecycle::close_requested);
    EXPECT_FALSE(std::filesystem::exists(g.save_path()));
    EXPECT_EQ(addon.take_calls(), nlohmann::json::array());
}

TEST_F(GrownTeenTest, EachConditionSchedulesItsReminder) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything; the world
        // and the current time come in as arguments.
        void (*setup)(SimWorld&, int64_t now);
        // Reminder id to delay in seconds; an empty map means that nothing may be pending.
        std::map<int, int64_t> pending;
    };
    // Timed activities give their length minus the time already spent: a walk 250 s in leaves 600
    // - 250 = 350, a pad change 179 s in leaves 1. A rest that has used up its 300 s leaves 0 and
    // gets no reminder. Conditions without an end time use 180. Distress takes two critical bars,
    // which is why low bond alone gives nothing.
    const Case cases[] = {
        {"nothing to remind", [](SimWorld&, int64_t) {}, {}},
        {"walk 250 s in", [](SimWorld& w, int64_t t) { w.set(&PetRecord::walk_started_unix, t - 250); }, {{2, 350}}},
        {"time-out just begun", [](SimWorld& w, int64_t t) { w.set(&PetRecord::punish_started_unix, t); }, {{3, 300}}},
        {"vet visit 10 s in", [](SimWorld& w, int64_t t) { w.set(&PetRecord::vet_visit_started_unix, t - 10); }, {{4, 290}}},
        {"pad change 179 s in", [](SimWorld& w, int64_t t) { w.set(&PetRecord::pad_change_started_unix, t - 179); }, {{5, 1}}},
        {"rest already over", [](SimWorld& w, int64_t t) { w.set(&PetRecord::resting_started_unix, t - 300); }, {}},
        {"distressed", [](SimWorld& w, int64_t) { w.set(&PetRecord::mood, 20); w.set(&PetRecord::bond, 5); }, {{7, 180}}},
        {"one critical bar is no distress", [](SimWorld& w, int64_t) { w.set(&PetRecord::bond, 5); }, {}},
        {"ill", [](SimWorld& w, int64_t) { w.set(&PetRecord::is_sick, true); }, {{8, 180}}},
        {"vaccination due", [](SimWorld& w, int64_t) { w.set(&PetRecord::needs_vaccination, true); }, {{9, 180}}},
        {"vaccination visit under way",
         [](SimWorld& w, int64_t t) { w.set(&PetRecord::needs_vaccination, true); w.set(&PetRecord::vaccination_visit_started_unix, t - 5); }, {}},
        {"room cleaning has no reminder", [](SimWorld& w, int64_t t) { w.set(&PetRecord::room_clean_started_unix, t); }, {}},
        {"toilet timer not yet due has none", [](SimWorld& w, int64_t t) { w.set(&PetRecord::toilet_timer_started_unix, t + 300); }, {}},
        {"everything at once",
         [](SimWorld& w, int64_t t) {
             // Each activity is one second in, so each delay is its full length less one. The mix
             // is set by hand to show that no reminder pushes out another.
             w.set(&PetRecord::resting_started_unix, t - 1);
             w.set(&PetRecord::walk_started_unix, t - 1);
             w.set(&PetRecord::punish_started_unix, t - 1);
             w.set(&PetRecord::vet_visit_started_unix, t - 1);
             w.set(&PetRecord::pad_change_started_unix, t - 1);
             w.set(&PetRecord::needs_toilet, true);
             // Hunger and water at zero are the two critical bars behind reminder 7.
             w.set(&PetRecord::hunger, 0);
             w.set(&PetRecord::water, 0);
             w.set(&PetRecord::is_sick, true);
             w.set(&PetRecord::needs_vaccination, true);
         },
         {{1, 299}, {2, 599}, {3, 299}, {4, 299}, {5, 179}, {6, 180}, {7, 180}, {8, 180}, {9, 180}}},
    };
    use_android_notifications();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grown_teen(15 * DAY);
        GameData& g = game();
        set(&PetRecord::hunger, 100);
        set(&PetRecord::energy, 100);
        set(&PetRecord::mood, 100);
        set(&PetRecord::water, 100);
        set(&PetRecord::hygiene, 100);
        set(&PetRecord::health, 100);
        set(&PetRecord::bond, 50);
        set(&PetRecord::resting_started_unix, 0);
        set(&PetRecord::walk_started_unix, 0);
        set(&PetRecord::punish_started_unix, 0);
        set(&PetRecord::vet_visit_started_unix, 0);
        set(&PetRecord::pad_change_started_unix, 0);
        set(&PetRecord::room_clean_started_unix, 0);
        set(&PetRecord::vaccination_visit_started_unix, 0);
        set(&PetRecord::toilet_timer_started_unix, 0);
        set(&PetRecord::needs_toilet, false);
        set(&PetRecord::is_sick, false);
        set(&PetRecord::needs_vaccination, false);
        // Runs after the resets above, so a row starts from full bars and no running activity,
        // whatever the row before it set.
        c.setup(*this, now());
        // Coming to the foreground first clears the reminders of the previous row; otherwise they
        // would still be pending and show up in this row's map.
        g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
        g.handle_app_lifecycle(GameData::AppLifecycle::background);
        EXPECT_EQ(pending_delays(addon), c.pending);
    }
}

TEST_F(GrownTeenTest, ReminderOrderAndTextsFollowTheLanguageOfTheMoment) {
    use_android_notifications();
    GameData& g = game();
    set(&PetRecord::is_sick, true);
    set(&PetRecord::needs_toilet, true);
    loc().set_lang("ru");
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    nlohmann::json calls = addon.take_calls();
    // Two reminders make four calls, a cancel and a schedule each, so the schedules sit at 1 and
    // 3. The assert also keeps the indexing below within bounds.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1], schedule_call(Kind::TOILET_NEED, 180, "Щенок просится в туалет!",
                                      "Не забудьте вывести его или сменить пелёнку."));
    EXPECT_EQ(calls[3], schedule_call(Kind::ILLNESS, 180, "Щенок приболел", "Ему нужны лекарство и забота."));
    loc().set_lang("en");
    // No foreground comes in between, so the second background has to replace reminders that are
    // still pending, now with English texts.
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    calls = addon.take_calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3], schedule_call(Kind::ILLNESS, 180, "Puppy isn't feeling well", "They need medicine and some care."));
    EXPECT_EQ(addon.pending().size(), 2u) << "each kind replaces its earlier reminder";
}

TEST_F(GrownTeenTest, RestReminderTextInRussianReadsInCyrillic) {
    use_android_notifications();
    loc().set_lang("ru");
    GameData& g = game();
    set(&PetRecord::resting_started_unix, now());
    set(&PetRecord::_rest_start_energy, 10);
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    // Id 1 is the rest reminder. Asserting first matters because at(1) throws when the entry is
    // missing.
    ASSERT_EQ(addon.pending().count(1), 1u);
    EXPECT_EQ(addon.pending().at(1).title, "Щенок выспался!");
    EXPECT_EQ(addon.pending().at(1).text, "Загляните в игру — энергия полна.");
}

TEST_F(GrownTeenTest, LifecycleOnDesktopStillSavesAndSchedulesNothing) {
    // The facade is given a working add-on on purpose: the empty log then comes from the desktop
    // platform and not from a missing add-on. It is held by the fixture, so it need not be
    // detached at the end.
    facade = std::make_unique<Notifications>(loc(), PlatformKind::desktop, &addon);
    facade->start();
    game().set_notifications(facade.get());
    GameData& g = game();
    set(&PetRecord::needs_toilet, true);
    // Removed first, so that finding the file afterwards proves this background event wrote it.
    std::filesystem::remove(g.save_path());
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    EXPECT_TRUE(std::filesystem::exists(g.save_path()));
    EXPECT_EQ(addon.take_calls(), nlohmann::json::array());
}

TEST_F(GrownTeenTest, LifecycleWithoutAFacadeIsHarmless) {
    GameData& g = game();
    set(&PetRecord::needs_toilet, true);
    // This test sets no facade, yet a reminder condition holds, so both events have to get through
    // the reminder step with nothing to call.
    g.handle_app_lifecycle(GameData::AppLifecycle::background);
    g.handle_app_lifecycle(GameData::AppLifecycle::foreground);
    EXPECT_TRUE(std::filesystem::exists(g.save_path()));
}

}  // namespace
}  // namespace velmora::sim_test

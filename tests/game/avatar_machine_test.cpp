// The figure's behaviour without a window: which motion runs, what it yields
// to and what comes next, with clip lengths from the clip table and a fake
// asset tree that can lose any clip or pose.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "screens/avatar/avatar_machine.h"
#include "screens/avatar/clip_table.h"

namespace velmora {
namespace {

// The asset tree and the pet as the machine sees them.
struct FakePet {
    bool adult = false;
    bool distressed = false;
    double growth = 1.0;
    // The transparent std::less<> lets facts() look up a string_view directly in a container keyed
    // by std::string; with the default comparator, find(c) and count(p) would not compile. The
    // poses set needs it for the same reason.
    std::map<std::string, int, std::less<>> clips;
    std::set<std::string, std::less<>> poses;

    // Every clip of the slot at its table length (adults fall back to the
    // puppy's clips of the names they lack), and every pose.
    static FakePet full(bool adult) {
        FakePet p;
        p.adult = adult;
        for (const ClipRow& r : CLIP_TABLE) {
            // The result does not depend on the order of the table's rows. For an adult, a puppy
            // row is skipped if the name is already present, and an adult row that comes later
            // overwrites a puppy length stored earlier. A puppy never gets an adult row, so a clip
            // such as wake stays absent for it.
            if (r.adult && !adult) continue;
            if (!r.adult && adult && p.clips.count(std::string(r.name))) continue;
            p.clips[std::string(r.name)] = r.frames;
        }
        for (const char* pose : {"sit", "stand", "walka", "walkb", "lie", "sleep", "eat", "eatbowl", "play", "playwag"})
            p.poses.insert(pose);
        return p;
    }
    AvatarFacts facts() {
        // The callbacks capture this and read the fields at the moment of the call, so a test can
        // change distressed or growth after the machine is built. The FakePet must therefore stay
        // at the same address for as long as the machine uses these facts; facts taken from a
        // temporary or a copy would read the wrong object.
        return AvatarFacts{
            [this] { return adult; },
            [this](std::string_view c) {
                // A missing clip is reported as 0 frames, which is how a test makes the machine
                // see a lost asset: it erases the name from the map.
                auto it = clips.find(c);
                return it == clips.end() ? 0 : it->second;
            },
            [this](std::string_view p) { return poses.count(p) > 0; },
            [this] { return growth; },
            [this] { return distressed; },
        };
    }
};

// Each test, and each case inside a looping test, calls make() first, because m_ is null until
// then. pet_ is declared before m_ so that it is destroyed after the machine whose callbacks point
// into it.
class AvatarMachineTest : public ::testing::Test {
protected:
    void make(FakePet pet) {
        // The pet moves into the member before facts() is called, so the callbacks are bound to
        // pet_ and not to the parameter, which is gone when make() returns. Replacing pet_ also
        // drops changes an earlier case made, such as distressed = true.
        pet_ = std::move(pet);
        m_ = std::make_unique<AvatarMachine>(pet_.facts(), 7);
        // A machine ignores ticks until its first layout, so this has to come before time can run.
        // At height 390 the figure is 390 wide, which leaves 1240 - 390 = 850 px, or 425 px on
        // each side: room enough for a full 220 px trot.
        m_->layout(1240, 390);
        // Both flags are false when the pet has no poses, which is the bare figure of the
        // missing-asset test; the second is true only for a puppy that has poses.
        m_->set_pet(!pet_.poses.empty(), !pet_.adult && !pet_.poses.empty());
    }
    // Runs frames of 1/60 s for the given seconds.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) m_->tick(1.0 / 60);
    }
    // Seconds until the state leaves `s` (at most `limit`), ticking `dt`.
    double time_in(AvatarState s, double limit = 60, double dt = 0.001) {
        // The answer is a whole number of ticks, so it can exceed the true length by up to one dt;
        // callers using the default 1 ms step allow 0.003 s. It is 0 if the machine is not in `s`
        // to begin with, and about `limit` if the state never ends, so an endless motion fails the
        // comparison instead of hanging the test.
        double t = 0;
        while (m_->state() == s && t < limit) {
            m_->tick(dt);
            t += dt;
        }
        return t;
    }
    std::string clip() const { return m_->segment().clip; }
    bool shows_clip() const { return m_->view().show == AvatarView::Show::clip; }
    // Gives an empty string while a clip or anything else is shown, so comparing with a pose name
    // also checks that the view has switched to still poses.
    std::string pose() const { return m_->view().show == AvatarView::Show::pose ? m_->view().pose : ""; }

    FakePet pet_;
    std::unique_ptr<AvatarMachine> m_;
};

// The arguments are frames, fps, tail length and tail repeats, and the time is (frames + tail *
// repeats) / fps. So (24 + 24 * 2) / 12 = 6 s, and (24 + 10 * 2) / 12 = 3.67 s. In the last case
// the tail of 30 is cut to the clip's 10 frames, giving (10 + 10) / 10 = 2 s.
TEST(ClipTable, DurationsOfThePlayers) {
    EXPECT_DOUBLE_EQ(clip_once_seconds(24, 12), 2.0);
    EXPECT_DOUBLE_EQ(clip_once_seconds(24, 12, 24, 2), 6.0);
    EXPECT_NEAR(clip_once_seconds(24, 12, 10, 2), 3.67, 0.005);
    EXPECT_DOUBLE_EQ(clip_once_seconds(0, 12), 0.0);
    // a tail longer than the clip repeats the whole clip
    EXPECT_DOUBLE_EQ(clip_once_seconds(10, 10, 30, 1), 2.0);
}

// The fallback goes one way: an adult borrows the puppy's drink row, but a puppy asking for the
// adult's wake gets null, as does a name in neither set. The adult step of 0.078 s is 0.06 s times
// 1.3, the same stretch that turns 12 fps into 12/1.3 in the tests below.
TEST(ClipTable, AdultsFallBackToThePuppyRowsTheyLack) {
    ASSERT_NE(clip_row("drink", true), nullptr);
    EXPECT_FALSE(clip_row("drink", true)->adult);
    EXPECT_TRUE(clip_row("eat", true)->adult);
    EXPECT_EQ(clip_row("wake", false), nullptr);
    EXPECT_EQ(clip_row("nap", true), nullptr);
    EXPECT_NEAR(walk_points(true).step_seconds, 0.078, 1e-12);
    EXPECT_EQ(walk_points(false).loop_length(), 26);
    EXPECT_EQ(walk_points(true).loop_length(), 7);
}

TEST_F(AvatarMachineTest, ClipMotionsLastWhatTheirFramesSay) {
    struct Case {
        const char* what;
        bool adult;
        std::function<void(AvatarMachine&)> start;
        AvatarState state;
        double seconds;
    };
    // The expected times follow from frame counts. Adult feeding is (48 + 2 * 24) / 12 = 8 s, the
    // adult play-bow 44 frames at about 9.23 fps or 4.77 s, and the adult wake 19 frames or 2.06
    // s.
    const Case cases[] = {
        {"puppy feeding: 48 frames at 12 fps", false, [](AvatarMachine& m) { m.play_feed(); }, AvatarState::care, 4.0},
        {"adult feeding: 48 frames, then its last 24 twice", true, [](AvatarMachine& m) { m.play_feed(); },
         AvatarState::care, 8.0},
        {"adult play-bow: 24 frames and a 10-frame tail twice at 12/1.3 fps", true,
         [](AvatarMachine& m) { m._act_playbow(); }, AvatarState::ambient, 44 / (12 / 1.3)},
        {"puppy play-bow", false, [](AvatarMachine& m) { m._act_playbow(); }, AvatarState::ambient, 2.0},
        {"adult wake: 19 frames", true,
         [](AvatarMachine& m) {
             // Waking is entered only by leaving a rest, so the case has to put the adult to sleep
             // first; no tick is needed between the two calls.
             m.set_resting(true);
             m.set_resting(false);
         },
         AvatarState::waking, 19 / (12 / 1.3)},
        {"puppy punishment exit", false,
         [](AvatarMachine& m) {
             m.set_punished(true);
             m.set_punished(false);
         },
         AvatarState::waking, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(FakePet::full(c.adult));
        c.start(*m_);
        // The state must change inside the starting call itself, before any tick; otherwise
        // time_in would return 0 at once.
        EXPECT_EQ(m_->state(), c.state);
        EXPECT_NEAR(time_in(c.state), c.seconds, 0.003);
        EXPECT_EQ(m_->state(), AvatarState::idle);
        EXPECT_EQ(pose(), "sit");
    }
    make(FakePet::full(true));
    m_->_act_playbow();
    // The bark is queued when the play-bow starts, so it can be collected without a tick. A new
    // machine is made first so that the queue holds nothing from the cases above.
    auto sounds = m_->take_sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].path, ADULT_PLAYBOW_BARK_SFX);
    EXPECT_EQ(sounds[0].volume_db, -6);
    make(FakePet::full(false));
    m_->_act_playbow();
    EXPECT_TRUE(m_->take_sounds().empty()) << "the puppy's play-bow is silent";
}

TEST_F(AvatarMachineTest, AnAdultFallsAsleepThenLoopsItsLastFrames) {
    make(FakePet::full(true));
    m_->set_resting(true);
    EXPECT_EQ(m_->state(), AvatarState::sleeping);
    EXPECT_EQ(clip(), "rest_sleep");
    EXPECT_EQ(m_->view().frame, 1);
    const double fps = 12 / 1.3;
    // Stopping half a frame into frame 96 keeps the check away from a frame boundary, where
    // rounding could tip it either way. One more frame of time makes 96.5, half a frame into the
    // loop, which shows frame 73.
    m_->tick(95.5 / fps);
    EXPECT_EQ(m_->view().frame, 96) << "96 frames take about 10.4 s";
    m_->tick(1 / fps);
    EXPECT_EQ(m_->view().frame, 73) << "then the last 24 frames loop";
    // Twenty whole rounds of the 24-frame loop (73 to 96) must land on the same frame. It is one
    // tick of about 52 s, so it also covers a step that spans many loops.
    m_->tick(24 * 20 / fps);
    EXPECT_EQ(m_->view().frame, 73);
    EXPECT_EQ(m_->state(), AvatarState::sleeping);

    make(FakePet::full(false));
    m_->set_resting(true);
    m_->tick(30);
    EXPECT_EQ(m_->view().frame, 48) << "the puppy holds its last sleep frame";
    m_->set_resting(false);
    EXPECT_EQ(m_->state(), AvatarState::idle) << "a puppy has no wake clip: it sits at once";
    EXPECT_EQ(pose(), "sit");
}

// (state, event) → next state, each row from a fresh machine.
TEST_F(AvatarMachineTest, TransitionTable) {
    using Fn = std::function<void(AvatarMachine&, FakePet&)>;
    const Fn idle = [](AvatarMachine&, FakePet&) {};
    const Fn ambient = [](AvatarMachine& m, FakePet&) { m._act_wander(1); };
    const Fn care = [](AvatarMachine& m, FakePet&) { m.play_feed(); };
    const Fn sleeping = [](AvatarMachine& m, FakePet&) { m.set_resting(true); };
    const Fn punished = [](AvatarMachine& m, FakePet&) { m.set_punished(true); };
    // Distress is stored twice, as the fact the machine can query and as the event it is told
    // about. Both are set together so that the machine sees one consistent pet, whichever it
    // consults.
    const Fn crying = [](AvatarMachine& m, FakePet& p) {
        p.distressed = true;
        m.set_distressed(true);
    };
    const Fn book = [](AvatarMachine& m, FakePet&) { m.enter_book_pose(); };
    const Fn growing = [](AvatarMachine& m, FakePet&) { m.play_growth(1.0, 1.1, false); };
    const Fn distress = [](AvatarMachine& m, FakePet& p) {
        p.distressed = true;
        m.set_distressed(true);
    };
    const Fn calm = [](AvatarMachine& m, FakePet& p) {
        p.distressed = false;
        m.set_distressed(false);
    };
    const Fn feed = [](AvatarMachine& m, FakePet&) { m.play_feed(); };
    const Fn rest = [](AvatarMachine& m, FakePet&) { m.set_resting(true); };
    const Fn wake = [](AvatarMachine& m, FakePet&) { m.set_resting(false); };
    const Fn punish = [](AvatarMachine& m, FakePet&) { m.set_punished(true); };
    const Fn release = [](AvatarMachine& m, FakePet&) { m.set_punished(false); };
    const Fn settle = [](AvatarMachine& m, FakePet&) { m.settle_for_growth_popup(); };
    const Fn close_book = [](AvatarMachine& m, FakePet&) { m.exit_book_pose(); };
    // runs long enough for any finite motion to end
    const Fn finish = [](AvatarMachine& m, FakePet&) {
        // Only these four states end by themselves; the others hold until an event, so the loop
        // must not wait for them. The cap of 2400 ticks, 40 s, keeps a motion that never ends from
        // hanging the test, and the row then fails on its state.
        for (int i = 0; i < 60 * 40 && (m.state() == AvatarState::ambient || m.state() == AvatarState::care ||
                                         m.state() == AvatarState::waking || m.state() == AvatarState::growing);
             ++i)
            m.tick(1.0 / 60);
    };
    struct Row {
        const char* from_name;
        Fn from;
        const char* event;
        Fn ev;
        bool adult;
        AvatarState next;
    };
    using S = AvatarState;
    // The rows show two kinds of rule. Care interrupts ambient motion, sleep, punishment and
    // crying at once, and when it ends the figure returns to whatever still holds it. Distress
    // does not cut into ambient motion, sleep or punishment; it is remembered and turns into
    // crying when those end. Settling for growth stops an ambient motion but leaves crying alone.
    const Row rows[] = {
        {"idle", idle, "feed", feed, false, S::care},
        {"idle", idle, "rest", rest, false, S::sleeping},
        {"idle", idle, "punish", punish, false, S::punished},
        {"idle", idle, "distress", distress, false, S::crying},
        {"idle", idle, "book", book, false, S::book},
        {"ambient", ambient, "distress", distress, false, S::ambient},
        {"ambient", ambient, "motion end while distressed", [&](AvatarMachine& m, FakePet& p) {
             p.distressed = true;
             m.set_distressed(true);
             finish(m, p);
         }, false, S::crying},
        {"ambient", ambient, "motion end", finish, false, S::idle},
        {"ambient", ambient, "feed", feed, false, S::care},
        {"care", care, "rest", rest, false, S::sleeping},
        {"care", care, "motion end", finish, false, S::idle},
        {"sleeping", sleeping, "feed", feed, false, S::care},
        {"sleeping", sleeping, "feed, motion end", [&](AvatarMachine& m, FakePet& p) {
             feed(m, p);
             finish(m, p);
         }, false, S::sleeping},
        {"sleeping", sleeping, "distress", distress, false, S::sleeping},
        {"sleeping", sleeping, "wake (puppy)", wake, false, S::idle},
        {"sleeping", sleeping, "wake (adult)", wake, true, S::waking},
        {"sleeping", sleeping, "wake (adult), motion end", [&](AvatarMachine& m, FakePet& p) {
             wake(m, p);
             finish(m, p);
         }, true, S::idle},
        {"sleeping", sleeping, "distress, wake", [&](AvatarMachine& m, FakePet& p) {
             distress(m, p);
             wake(m, p);
         }, false, S::crying},
        {"punished", punished, "distress", distress, false, S::punished},
        {"punished", punished, "release", release, false, S::waking},
        {"punished", punished, "distress, release, motion end", [&](AvatarMachine& m, FakePet& p) {
             distress(m, p);
             release(m, p);
             finish(m, p);
         }, false, S::crying},
        {"punished", punished, "feed, motion end", [&](AvatarMachine& m, FakePet& p) {
             feed(m, p);
             finish(m, p);
         }, false, S::punished},
        {"crying", crying, "calm", calm, false, S::idle},
        {"crying", crying, "feed", feed, false, S::care},
        {"crying", crying, "feed, motion end", [&](AvatarMachine& m, FakePet& p) {
             feed(m, p);
             finish(m, p);
         }, false, S::crying},
        {"crying", crying, "rest", rest, false, S::sleeping},
        {"crying", crying, "settle for growth", settle, false, S::crying},
        {"growing", growing, "motion end", finish, false, S::idle},
        {"book", book, "a long while", [](AvatarMachine& m, FakePet&) { m.tick(30); }, false, S::book},
        {"book", book, "close", close_book, false, S::idle},
        {"ambient", ambient, "settle for growth", settle, false, S::idle},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.from_name) + " + " + r.event);
        make(FakePet::full(r.adult));
        r.from(*m_, pet_);
        r.ev(*m_, pet_);
        // The names are compared instead of the enum values so that a failing row prints readable
        // states.
        EXPECT_EQ(avatar_state_name(m_->state()), avatar_state_name(r.next));
    }
}

TEST_F(AvatarMachineTest, AFeedingDuringSleepReturnsToTheSleepClipFromItsFirstFrame) {
    make(FakePet::full(false));
    m_->set_resting(true);
    m_->tick(2.0);
    // Shows the sleep clip is well past its start before the feeding, so that frame 1 afterwards
    // proves a restart and not a clip that never moved.
    EXPECT_GT(m_->view().frame, 20);
    m_->play_feed();
    EXPECT_EQ(clip(), "eat");
    EXPECT_TRUE(m_->is_hard_locked());
    time_in(AvatarState::care, 10, 1.0 / 60);
    EXPECT_EQ(m_->state(), AvatarState::sleeping);
    EXPECT_EQ(clip(), "rest_sleep");
    EXPECT_EQ(m_->view().frame, 1);
}

TEST_F(AvatarMachineTest, TheAdultCycleKeepsItsOrderThroughCareAndSleep) {
    make(FakePet::full(true));
    std::vector<std::string> seen;
    // Each step starts one ambient action, records it before any tick, then runs it to its end so
    // the next step starts from a finished motion. Walks are named by direction, since the mirror
    // flag there means left; other clips get a suffix.
    auto next = [&] {
        m_->_random_ambient();
        std::string what = clip() + (m_->view().mirror ? "/mirrored" : "");
        if (clip() == "walk") what = m_->view().mirror ? "wander left" : "wander right";
        seen.push_back(what);
        time_in(AvatarState::ambient, 60, 1.0 / 60);
    };
    next();
    next();
    // The feeding falls between the second and third actions, and the sleep between the third and
    // fourth. The expected list runs on unbroken, so neither may advance or reset the cycle. Its
    // sixth entry repeats the first: the cycle has five actions.
    m_->play_feed();
    time_in(AvatarState::care, 20, 1.0 / 60);
    next();
    m_->set_resting(true);
    m_->tick(5);
    m_->set_resting(false);
    time_in(AvatarState::waking, 20, 1.0 / 60);
    next();
    next();
    next();
    const std::vector<std::string> want = {"wander right", "wander left", "sniff/mirrored", "playbow",
                                           "sniff",        "wander right"};
    EXPECT_EQ(seen, want);

    // without its own sniff clip the adult takes the puppy's random rule
    FakePet p = FakePet::full(true);
    p.clips.erase("sniff");
    make(p);
    // The queued value is the next draw. At 0.1 the random rule picks idle, and the index staying
    // at 0 shows that the ordered cycle was not used.
    m_->rng().queue(0.1);
    m_->_random_ambient();
    EXPECT_EQ(m_->state(), AvatarState::idle);
    EXPECT_EQ(m_->ambient_cycle_index(), 0);
}

TEST_F(AvatarMachineTest, ThePuppysRandomRule) {
    struct Case {
        double r;
        bool has_playbow;
        AvatarState state;
        const char* clip;
    };
    // The draws sit at the edges of the bands: below 0.4 the puppy stays idle, from 0.4 it
    // wanders, and from 0.85 it play-bows. If the play-bow clip is missing, the top band wanders
    // too, as the 0.99 case shows.
    const Case cases[] = {
        {0.0, true, AvatarState::idle, ""},       {0.39, true, AvatarState::idle, ""},
        {0.4, true, AvatarState::ambient, "walk"}, {0.84, true, AvatarState::ambient, "walk"},
        {0.85, true, AvatarState::ambient, "playbow"}, {0.99, false, AvatarState::ambient, "walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        FakePet p = FakePet::full(false);
        if (!c.has_playbow) p.clips.erase("playbow");
        make(p);
        m_->rng().queue(c.r);
        m_->_random_ambient();
        EXPECT_EQ(m_->state(), c.state);
        if (c.state == AvatarState::idle) {
            // Only the choice itself was queued; the new wait comes from a later draw, so the test
            // can check just its range.
            EXPECT_GE(m_->ambient_timer(), 3.0);
            EXPECT_LE(m_->ambient_timer(), 5.5);
        } else {
            EXPECT_EQ(clip(), c.clip);
        }
    }
}

TEST_F(AvatarMachineTest, TheAmbientTimerRunsOnlyWhenNothingHoldsTheFigure) {
    make(FakePet::full(false));
    m_->rng().queue(0.1);  // the first ambient choice: idle
    // A new machine waits 1.5 s, so 1.4 s leaves 0.1 s. The following 0.2 s tick runs past zero
    // and triggers the choice, which takes the queued draw.
    m_->tick(1.4);
    EXPECT_NEAR(m_->ambient_timer(), 0.1, 1e-9);
    m_->tick(0.2);
    EXPECT_GE(m_->ambient_timer(), 3.0) << "idle drew a new wait";

    m_->enter_book_pose();
    EXPECT_TRUE(m_->view().mirror);
    EXPECT_TRUE(m_->is_breathing());
    // The later comparison is exact on purpose: with the book open the timer must not be touched
    // at all. Closing the book then draws a fresh, shorter wait of 1.5 to 3 s.
    const double t = m_->ambient_timer();
    m_->tick(20);
    EXPECT_EQ(m_->ambient_timer(), t) << "no ambient action while the book is open";
    m_->exit_book_pose();
    EXPECT_FALSE(m_->view().mirror);
    EXPECT_GE(m_->ambient_timer(), 1.5);
    EXPECT_LE(m_->ambient_timer(), 3.0);

    // before the first layout nothing happens at all
    AvatarMachine fresh(pet_.facts());
    // This machine gets no layout, and 10 s is far beyond its first wait of 1.5 s, so an untouched
    // timer shows that tick() did nothing.
    fresh.tick(10);
    EXPECT_EQ(fresh.state(), AvatarState::idle);
    EXPECT_EQ(fresh.ambient_timer(), 1.5);
}

TEST_F(AvatarMachineTest, AWanderNeverLeavesTheBoxAndTrotsItsSteps) {
    for (bool adult : {false, true}) {
        for (int dir : {1, -1}) {
            SCOPED_TRACE(std::string(adult ? "adult " : "puppy ") + (dir > 0 ? "right" : "left"));
            make(FakePet::full(adult));
            m_->layout(500, 390);  // the figure is 390 wide: 110 px of room
            m_->rng().queue(0.999);  // the longest distance
            m_->_act_wander(dir);
            // Both extremes start at the centre, offset 0, and are updated after each tick. The
            // 110 px of room is split into 55 px on either side, so the walk must reach 55 px in
            // its direction, never pass it on either side, and be back at 0 and unmirrored at the
            // end.
            float lo = 0, hi = 0;
            bool went_out = false;
            while (m_->state() == AvatarState::ambient) {
                m_->tick(1.0 / 120);
                lo = std::min(lo, m_->view().offset.x);
                hi = std::max(hi, m_->view().offset.x);
                if (m_->view().mirror == (dir < 0) && shows_clip() && clip() == "walk") went_out = true;
            }
            EXPECT_TRUE(went_out);
            EXPECT_GE(lo, -55.f - 1e-3f);
            EXPECT_LE(hi, 55.f + 1e-3f);
            EXPECT_NEAR(dir > 0 ? hi : -lo, 55.f, 1e-3f);
            EXPECT_EQ(m_->view().offset.x, 0.f);
            EXPECT_FALSE(m_->view().mirror);
        }
    }
    // a puppy's trot of up to 220 px takes its 26 clip steps (1.56 s)
    make(FakePet::full(false));
    m_->rng().queue(0.999);
    m_->_act_wander(1);
    const double stand_up = 19 / 22.0;
    // The extra millisecond puts the clock just inside the trot. The next tick ends at 1.559 s of
    // 1.56 s, still on the 26th step, frame 19 + 25 = 44; the last 2 ms cross over to frame 45.
    m_->tick(stand_up + 0.001);
    EXPECT_EQ(m_->view().frame, 19) << "the trot begins on the cycle's first frame";
    m_->tick(1.56 - 0.002);
    EXPECT_EQ(m_->view().frame, 44) << "26 steps of 0.06 s, one cycle frame each";
    m_->tick(0.002);
    EXPECT_EQ(m_->view().frame, 45) << "the sit-down follows the trot";
}

TEST_F(AvatarMachineTest, PlayRequestsAlternateRopeAndShake) {
    make(FakePet::full(false));
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // No time passes between the requests, so each replaces a play still running. The
        // alternation therefore counts requests, not finished motions.
        m_->play_play();
        seen.push_back(clip());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"play_rope", "play_shake", "play_rope", "play_shake"}));
}

TEST_F(AvatarMachineTest, EveryCareAnimationWorksWithItsAssetsMissing) {
    struct Care {
        const char* name;
        std::function<void(AvatarMachine&)> go;
        const char* pose;  // shown first in the pose rendering ("" if none)
        double pose_seconds;
        PropKind prop;     // beside the pose (the eating picture has its own bowl, the water comes in)
        double procedural_seconds;
    };
    // Each care has two lengths, one for still poses and one for the bare figure. Feeding takes
    // 1.6 + 0.12 + 0.15 = 1.87 s with poses, and 0.25 + 0.96 + 0.2 + 0.12 + 0.15 = 1.68 s without.
    const Care cares[] = {
        {"feed", [](AvatarMachine& m) { m.play_feed(); }, "eatbowl", 10 * 0.16 + 0.12 + 0.15, PropKind::none,
         0.25 + 8 * 0.12 + 0.2 + 0.12 + 0.15},
        {"play", [](AvatarMachine& m) { m.play_play(); }, "play", 6 * 0.2 + 0.12, PropKind::none, 6 * 0.16 + 0.2 + 0.36},
        {"drink", [](AvatarMachine& m) { m.play_drink(); }, "eatbowl", 8 * 0.14, PropKind::water, 0.2 + 8 * 0.14 + 0.2},
        {"pet me", [](AvatarMachine& m) { m.play_pet_me(); }, "", 0.7, PropKind::none, 0.7},
        {"walk", [](AvatarMachine& m) { m.play_walk(); }, "walka", 8 * 0.15, PropKind::none, 1.0},
    };
    for (const Care& c : cares) {
        SCOPED_TRACE(c.name);
        // no clips at all: the still poses
        FakePet poses_only = FakePet::full(false);
        poses_only.clips.clear();
        make(poses_only);
        c.go(*m_);
        EXPECT_EQ(m_->state(), AvatarState::care);
        // An empty name means the care shows no pose of its own, as with "pet me", so there is
        // nothing to compare.
        if (*c.pose) {
            EXPECT_EQ(pose(), c.pose);
        }
        EXPECT_EQ(m_->view().prop, c.prop);
        EXPECT_NEAR(time_in(AvatarState::care, 10), c.pose_seconds, 0.003);
        EXPECT_EQ(m_->state(), AvatarState::idle);
        // Whatever the motion did to offset and rotation must be undone when it ends, or the error
        // would carry into the next motion.
        EXPECT_EQ(m_->view().offset.x, 0.f);
        EXPECT_EQ(m_->view().rotation, 0.f);

        // nothing at all: the bare figure moves
        FakePet bare;
        make(bare);
        c.go(*m_);
        EXPECT_NEAR(time_in(AvatarState::care, 10), c.procedural_seconds, 0.003);
        EXPECT_EQ(m_->view().offset.y, 0.f);
        EXPECT_NEAR(m_->view().scale.x, IDLE_SCALE, 1e-6);
    }
    // the drink without its clip borrows the eating clip and brings the water bowl
    FakePet no_drink = FakePet::full(false);
    no_drink.clips.erase("drink");
    make(no_drink);
    m_->play_drink();
    EXPECT_EQ(clip(), "eat");
    EXPECT_EQ(m_->view().prop, PropKind::water);
    // The length follows the borrowed clip, 48 frames at 12 fps, and not the 1.12 s of the
    // drinking pose.
    EXPECT_NEAR(time_in(AvatarState::care), 4.0, 0.003);
    m_->tick(0.3);
    EXPECT_EQ(m_->view().prop, PropKind::none) << "the motion end takes the bowl away";

    // resting with no sleep clip lies down; with nothing at all it only locks
    FakePet no_sleep = FakePet::full(false);
    no_sleep.clips.clear();
    // With the sleep pose gone as well as the clips, resting has to take its next choice, the
    // lying pose.
    no_sleep.poses.erase("sleep");
    make(no_sleep);
    m_->set_resting(true);
    EXPECT_EQ(pose(), "lie");
    make(FakePet{});
    m_->set_resting(true);
    EXPECT_TRUE(m_->is_hard_locked());
    EXPECT_FALSE(m_->is_breathing());
    m_->set_distressed(true);
    EXPECT_FALSE(m_->is_crying()) << "no cry clip: distress changes nothing";
}

TEST_F(AvatarMachineTest, GrowthScalesAndFlashesWhenBecomingAdult) {
    make(FakePet::full(false));
    // The return value is the length of the whole animation, and time_in confirms that the state
    // lasts as long. The scale goes from the first factor to the second, each multiplied by
    // IDLE_SCALE.
    EXPECT_DOUBLE_EQ(m_->play_growth(1.1, 1.21, false), 3.0);
    EXPECT_NEAR(m_->view().scale.x, IDLE_SCALE * 1.1, 1e-6);
    EXPECT_NEAR(time_in(AvatarState::growing), 3.0, 0.003);
    EXPECT_NEAR(m_->view().scale.y, IDLE_SCALE * 1.21, 1e-3);

    make(FakePet::full(false));
    // Set after make() and before the animation, so that the growth the machine can query matches
    // the value the animation ends on.
    pet_.growth = 1.4641;
    EXPECT_NEAR(m_->play_growth(1.331, 1.4641, true), 5.1, 1e-9);
    // Becoming adult adds 2.1 s to the 3 s of growing, which makes 5.1 s, and the flash peaks
    // halfway through that, at 4.05 s. The test stops just before the peak, then steps 0.01 s
    // across it to see the picture change; 5.1 - 4.06 leaves the 1.04 s checked below.
    m_->tick(3.0 + 1.05 - 1e-4);
    EXPECT_NEAR(m_->view().tint.r, 3.0, 1e-2) << "over-bright at the top of the flash";
    m_->tick(0.01);
    EXPECT_EQ(pose(), "sit") << "the sit picture swaps in under the flash";
    EXPECT_NEAR(time_in(AvatarState::growing), 1.04, 0.003);
    EXPECT_NEAR(m_->view().tint.r, 1.0, 1e-6);
    EXPECT_TRUE(m_->is_breathing());

    // sickness tints over everything until it ends
    m_->set_sick(true);
    EXPECT_FLOAT_EQ(m_->view().tint.g, SICK_TINT.g);
    // Feeding runs for a second under the sickness tint to show that a motion does not replace it;
    // only set_sick(false) brings the plain colour back.
    m_->play_feed();
    m_->tick(1);
    EXPECT_FLOAT_EQ(m_->view().tint.g, SICK_TINT.g);
    m_->set_sick(false);
    EXPECT_FLOAT_EQ(m_->view().tint.g, 1.f);
}

}  // namespace
}  // namespace velmora

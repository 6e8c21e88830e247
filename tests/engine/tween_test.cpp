// Tweens: easing values, step timing with carried-over time, parallel
// groups, waits and calls, loops, and binding to a node's life.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/tween.h"
#include "engine/ui.h"

namespace velmora {
namespace {

TEST(Ease, ValuesFollowTheCurves) {
    struct Case {
        Ease e;
        double t, expected;
    };
    const double pi = std::numbers::pi;
    // The in_out curves join two half-size curves at 0.5: quad_in_out gives 2 * 0.25^2 = 0.125 at
    // 0.25 and, mirrored, 1 - 0.125 = 0.875 at 0.75.
    const Case cases[] = {
        {Ease::linear, 0.3, 0.3},
        {Ease::quad_in, 0.5, 0.25},
        {Ease::quad_out, 0.5, 0.75},
        {Ease::quad_in_out, 0.25, 0.125},
        {Ease::quad_in_out, 0.75, 0.875},
        {Ease::cubic_in, 0.5, 0.125},
        {Ease::cubic_out, 0.5, 0.875},
        {Ease::cubic_in_out, 0.25, 0.0625},
        {Ease::sine_in, 0.5, 1 - std::cos(pi / 4)},
        {Ease::sine_out, 0.5, std::sin(pi / 4)},
        {Ease::sine_in_out, 0.5, 0.5},
        {Ease::expo_in, 0.5, std::pow(2.0, -5)},
        {Ease::expo_out, 0.5, 1 - std::pow(2.0, -5)},
        // back overshoots: below 0 going in, above 1 coming out
        {Ease::back_in, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {Ease::back_out, 0.5, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
        {Ease::back_in_out, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ease_value(c.e, c.t), c.expected, 1e-9) << static_cast<int>(c.e) << " at " << c.t;
    }
    // Walks the enum by number, so it relies on expo_in_out being the last value; a curve added
    // after it would go unchecked. The ends must be exact: a bare 2^(10(t - 1)) is about 0.001 at
    // 0, far outside the tolerance.
    for (int e = 0; e <= static_cast<int>(Ease::expo_in_out); ++e) {
        EXPECT_NEAR(ease_value(static_cast<Ease>(e), 0.0), 0.0, 1e-9) << e;
        EXPECT_NEAR(ease_value(static_cast<Ease>(e), 1.0), 1.0, 1e-9) << e;
        EXPECT_NEAR(ease_value(static_cast<Ease>(e), 2.0), 1.0, 1e-9) << "clamped " << e;
    }
    // Here back_in is 0.09 * (2.70158 * 0.3 - 1.70158), about -0.08; back_out at 0.7 mirrors it at
    // about 1.08.
    EXPECT_LT(ease_value(Ease::back_in, 0.3), 0.0);
    EXPECT_GT(ease_value(Ease::back_out, 0.7), 1.0);
    EXPECT_EQ(ease_from_name("cubic_out"), Ease::cubic_out);
    EXPECT_EQ(ease_from_name("bouncy"), std::nullopt);
}

TEST(Tween, PropertyStepsRunInOrderAndCarryLeftoverTime) {
    Node n;
    Tween t(&n);
    t.prop(&n, TweenProp::position, Vec2{100, 0}, 0.5);
    t.prop(&n, TweenProp::position, Vec2{100, 100}, 0.5);
    EXPECT_TRUE(t.step(0.25));
    EXPECT_NEAR(n.position().x, 50, 1e-3);
    EXPECT_TRUE(t.step(0.35));  // 0.1 s into the second step
    EXPECT_NEAR(n.position().x, 100, 1e-3);
    // The 0.1 s left over is a fifth of the second step, hence y = 20; if leftover time were
    // dropped, y would still be 0.
    EXPECT_NEAR(n.position().y, 20, 1e-3);
    EXPECT_FALSE(t.step(0.5));
    EXPECT_EQ(n.position(), (Vec2{100, 100}));
    EXPECT_FALSE(t.is_running());
}

TEST(Tween, StartValueIsTakenWhenTheStepBegins) {
    Node n;
    n.set_opacity(0.2f);
    Tween t(&n);
    t.wait(0.5);
    t.prop(&n, TweenProp::opacity, 1.f, 1.0);
    t.step(0.25);
    n.set_opacity(0.6f);  // changed during the wait
    t.step(0.75);         // 0.5 s into the fade from 0.6
    // Halfway from 0.6 to 1 is 0.8. A start value read when the tween was built, 0.2, would give
    // 0.6 here.
    EXPECT_NEAR(n.opacity(), 0.8f, 1e-4);
}

TEST(Tween, ParallelTweenersRunTogetherWithTheirOwnEasing) {
    Node n;
    Tween t(&n);
    t.prop(&n, TweenProp::scale, Vec2{2, 2}, 1.0, Ease::quad_in);
    // parallel() puts the next tweener in the same step as the one before. The step lasts as long
    // as its longest member, so the tween still runs at 0.5 s although the tint is done.
    t.parallel().prop(&n, TweenProp::tint, Color{0, 0, 0, 1}, 0.5);
    t.step(0.5);
    EXPECT_NEAR(n.scale().x, 1.25f, 1e-4);  // quad_in(0.5) = 0.25
    EXPECT_NEAR(n.tint().r, 0.f, 1e-4);
    EXPECT_TRUE(t.is_running());
    EXPECT_FALSE(t.step(0.5));
    EXPECT_NEAR(n.scale().x, 2.f, 1e-4);
}

TEST(Tween, WaitsAndCallsFireOnceAtTheirTime) {
    Node n;
    Tween t(&n);
    int calls = 0;
    double seen_at = -1, clock = 0;
    t.wait(0.3).call([&] {
        ++calls;
        seen_at = clock;
    });
    int finished = 0;
    t.finished.connect_forever([&] { ++finished; });
    for (int i = 0; i < 10; ++i) {
        // The clock moves before the step, so the callback records the end of the frame it fires
        // in: the third, at 0.3. The remaining frames would expose a second firing.
        clock += 0.1;
        t.step(0.1);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(seen_at, 0.3, 1e-9);
    EXPECT_EQ(finished, 1);
}

TEST(Tween, LoopsRepeatAndEndlessZeroTimeLoopsStop) {
    Node n;
    Tween counted(&n);
    int calls = 0;
    // Three passes of 0.1 s need 0.3 s; the 0.5 s stepped below leaves room for a fourth pass,
    // which must not come.
    counted.set_loops(3).wait(0.1).call([&] { ++calls; });
    for (int i = 0; i < 10; ++i) counted.step(0.05);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(counted.is_running());

    Tween endless(&n);
    // Zero loops means endless. from(0) restarts each pass at 0; otherwise a new pass would begin
    // at the 1 left by the last and show no motion. After 2.5 s the third pass is half done, hence
    // 0.5.
    endless.set_loops(0).prop(&n, TweenProp::rotation, 1.f, 1.0).from(0.f);
    for (int i = 0; i < 25; ++i) endless.step(0.1);
    EXPECT_TRUE(endless.is_running());
    EXPECT_NEAR(n.rotation(), 0.5f, 1e-4);

    Tween spinning(&n);
    int spins = 0;
    spinning.set_loops(0).call([&] { ++spins; });
    EXPECT_FALSE(spinning.step(0.1));  // a pass that takes no time ends it
    EXPECT_EQ(spins, 1);
}

TEST(Tween, EndsWithItsNodeAndSkipsGoneTargets) {
    Ui ui;
    Node* owner = ui.root().add<Node>();
    Node* other = ui.root().add<Node>();
    auto t = owner->create_tween();
    int calls = 0;
    t->prop(other, TweenProp::opacity, 0.f, 0.2).call([&] { ++calls; });
    ui.update(0.0);  // a tween made during a frame starts with the next
    ui.update(0.1);
    EXPECT_NEAR(other->opacity(), 0.5f, 1e-4);
    // queue_free only marks the node; the zero-time update that follows lets it go before any more
    // tween time passes. The pointer must not be used after that.
    other->queue_free();
    ui.update(0.0);
    ui.update(0.2);  // target gone: the step ends, the call still runs
    EXPECT_EQ(calls, 1);

    auto bound = owner->create_tween();
    bound->wait(1.0).call([&] { ++calls; });
    ui.update(0.5);
    owner->queue_free();
    ui.update(0.0);
    // Enough time for the 1 s wait to run out, so an unchanged call count shows that the tween
    // ended with its owner. The handle held here outlives the node and can still be asked.
    ui.update(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bound->is_running());
    EXPECT_EQ(ui.tween_count(), 0u);
}

TEST(Tween, KillStopsWhereItIs) {
    Node n;
    Tween t(&n);
    t.prop(&n, TweenProp::position, Vec2{10, 0}, 1.0);
    t.step(0.5);
    t.kill();
    EXPECT_FALSE(t.step(0.5));
    // Killing leaves the half-finished value, 5, and does not jump to the target.
    EXPECT_NEAR(n.position().x, 5, 1e-4);
}

TEST(Tween, CallThatKillsItsOwnTweenIsSafe) {
    Node n;
    Tween t(&n);
    // The kill comes from inside step() with all 0.5 s still to spend; the fade behind it must not
    // start, or the opacity would drop to 0.5.
    t.call([&] { t.kill(); }).prop(&n, TweenProp::opacity, 0.f, 1.0);
    EXPECT_FALSE(t.step(0.5));
    EXPECT_FLOAT_EQ(n.opacity(), 1.f);
}

TEST(Tween, NodeOutsideATreeGetsATweenThatNeverRuns) {
    Node n;
    // No Ui is there to advance it, yet the caller gets a usable handle, not null.
    auto t = n.create_tween();
    EXPECT_FALSE(t->is_running());
}

TEST(Timers, SecondsAndFramesFireOnceInOrder) {
    Ui ui;
    std::vector<std::string> log;
    ui.after(0.05, [&] { log.push_back("time"); });
    ui.after_frames(2, [&] { log.push_back("frames"); });
    const auto id = ui.after(0.01, [&] { log.push_back("cancelled"); });
    ui.cancel(id);
    ui.update(0.02);
    // The cancelled timer was due at 0.01 s, so it would have fired in this 0.02 s update.
    EXPECT_TRUE(log.empty());
    ui.update(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"frames"}));
    ui.update(0.02);
    // The time reaches 0.06 s only in the third update, past the 0.05 s asked for, so the
    // two-frame timer comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"frames", "time"}));
    ui.update(1.0);
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
}  // namespace velmora

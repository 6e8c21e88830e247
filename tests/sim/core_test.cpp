/*
 * Pins down the rules of signals, the settable clock and the random source. Connecting a slot
 * yields a Connection that owns the subscription: destroying or disconnecting it removes the slot,
 * and it may outlive its signal. An emit works through the slots present when it began, in
 * connection order, and skips those disconnected meanwhile, so a slot may connect, disconnect,
 * emit again or destroy the signal while being called. The clock is held to fixed Unix seconds in
 * both directions under several offsets. The random source hands out queued draws before
 * generating its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/random.h"
#include "core/signal.h"

namespace velmora {
namespace {

TEST(Signal, ConnectionDisconnectsWhenDestroyed) {
    Signal<int> s;
    int sum = 0;
    {
        // The inner braces end this handle's life between the two emits, so the 5 is not added and
        // the sum stays 2.
        Connection c = s.connect([&](int v) { sum += v; });
        s.emit(2);
    }
    s.emit(5);
    EXPECT_EQ(sum, 2);
    EXPECT_EQ(s.size(), 0u);
}

TEST(Signal, SlotDisconnectedDuringEmitIsNotCalled) {
    Signal<> s;
    // Declared ahead of the slot that captures it by reference, and filled afterwards. When the
    // emit reaches it, the first slot has already disconnected it, although it was connected when
    // the emit began.
    Connection second;
    int calls = 0;
    Connection first = s.connect([&] { second.disconnect(); });
    second = s.connect([&] { ++calls; });
    s.emit();
    EXPECT_EQ(calls, 0);
}

TEST(Signal, ConnectionOutlivingSignalIsHarmless) {
    Connection c;
    {
        Signal<> s;
        c = s.connect([] {});
    }
    // The signal is gone by now, so the handle must notice that instead of reaching into freed
    // memory.
    c.disconnect();
    EXPECT_FALSE(c.connected());
}

// What a slot may do to its own signal while an emit runs, and what each
// emit then calls.
TEST(Signal, SlotsConnectedDuringEmitWaitForTheNextEmit) {
    Signal<int> s;
    std::vector<std::string> calls;
    // Keeps the new handles alive beyond the callback; a Connection dropped inside the loop would
    // disconnect its slot at once.
    std::vector<Connection> added;
    Connection first = s.connect([&](int v) {
        calls.push_back("first " + std::to_string(v));
        if (v == 1) {
            for (int i = 0; i < 20; ++i) {  // enough to move the slot list
                added.push_back(s.connect([&calls, i](int w) {
                    if (i == 0) calls.push_back("added " + std::to_string(w));
                }));
            }
        }
    });
    Connection last = s.connect([&](int v) { calls.push_back("last " + std::to_string(v)); });
    s.emit(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "last 1"}));
    // Two original slots and twenty added ones. They count as connected straight away although the
    // running emit passed them over.
    EXPECT_EQ(s.size(), 22u);
    calls.clear();
    s.emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "last 2", "added 2"}));
}

TEST(Signal, ASlotMayDisconnectItselfAndOthersMidEmit) {
    Signal<> s;
    std::vector<std::string> calls;
    Connection a, b, c;
    a = s.connect([&] {
        calls.push_back("a");
        const std::string kept = "still here";
        a.disconnect();  // its own callback keeps running
        c.disconnect();
        // Uses the captured reference after the slot has disconnected itself. If disconnecting
        // destroyed the callback at once, this line would read freed memory.
        calls.push_back(kept);
    });
    b = s.connect([&] { calls.push_back("b"); });
    c = s.connect([&] { calls.push_back("c"); });
    EXPECT_EQ(s.size(), 3u);
    s.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "still here", "b"}));
    EXPECT_EQ(s.size(), 1u);
    EXPECT_FALSE(a.connected());
    calls.clear();
    s.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    // A slot connected after the sweep comes after those that stayed.
    Connection d = s.connect([&] { calls.push_back("d"); });
    calls.clear();
    s.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "d"}));
}

TEST(Signal, NestedEmitsSeeTheSameDisconnections) {
    Signal<int> s;
    std::vector<std::string> calls;
    Connection outer, inner, after;
    outer = s.connect([&](int depth) {
        calls.push_back("outer " + std::to_string(depth));
        if (depth == 0) s.emit(1);
    });
    inner = s.connect([&](int depth) {
        calls.push_back("inner " + std::to_string(depth));
        if (depth == 1) after.disconnect();  // in the nested emit
    });
    after = s.connect([&](int depth) { calls.push_back("after " + std::to_string(depth)); });
    s.emit(0);
    // The outer slot emits 1 before the first emit moves on, so "outer 1" and "inner 1" come
    // before "inner 0". The last slot is disconnected at depth 1 and is skipped by both the nested
    // emit and the one still running around it.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 0", "outer 1", "inner 1", "inner 0"}));
    EXPECT_EQ(s.size(), 2u);
    calls.clear();
    s.emit(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer 5", "inner 5"}));
}

TEST(Signal, ASlotMayDestroyTheSignalItIsCalledFrom) {
    auto owner = std::make_unique<Signal<>>();
    int later = 0;
    // Resetting the owner deletes the signal in the middle of its own emit, so the emit has to
    // keep its slots alive without relying on the signal object.
    Connection gone = owner->connect([&] { owner.reset(); });
    Connection next = owner->connect([&] { ++later; });
    owner->emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 1) << "the emit that was running finishes its list";
    gone.disconnect();
    next.disconnect();
    EXPECT_FALSE(next.connected());
}

TEST(FakeClock, LocalTimeRoundTripsUnderOffsets) {
    struct Case { int offset; LocalTime local; int64_t unix; };
    // Unix time is local time minus the offset. The third row is 23:30:15 on a leap day at UTC-5,
    // already 04:30:15 on 1 March in UTC; the last is New Year's midnight at UTC+5:30, still 18:30
    // on 31 December in UTC.
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}, 0},
        {3 * 3600, {2026, 6, 1, 10, 0, 0}, 1780297200},
        {-5 * 3600, {2024, 2, 29, 23, 30, 15}, 1709267415},
        {5 * 3600 + 1800, {2027, 1, 1, 0, 0, 0}, 1798741800},
    };
    for (const auto& c : cases) {
        FakeClock clock(0, c.offset);
        EXPECT_EQ(clock.from_local(c.local), c.unix) << c.local.year << "-" << c.local.month;
        const LocalTime back = clock.to_local(c.unix);
        EXPECT_EQ(back.year, c.local.year);
        EXPECT_EQ(back.month, c.local.month);
        EXPECT_EQ(back.day, c.local.day);
        EXPECT_EQ(back.hour, c.local.hour);
        EXPECT_EQ(back.minute, c.local.minute);
        EXPECT_EQ(back.second, c.local.second);
    }
}

TEST(FakeClock, OutOfRangeFieldsNormalise) {
    FakeClock clock(0, 0);
    // Hour 24 of Feb 28 2025 is Mar 1 00:00; day 32 of December rolls the year.
    EXPECT_EQ(clock.from_local({2025, 2, 28, 24, 0, 0}), clock.from_local({2025, 3, 1, 0, 0, 0}));
    EXPECT_EQ(clock.from_local({2025, 12, 32, 8, 0, 0}), clock.from_local({2026, 1, 1, 8, 0, 0}));
}

TEST(Random, QueuedValuesComeFirstAndRangeIsInclusive) {
    Random r(7);
    // Queued values are draws from 0 up to 1, used in the order given. For the range 1 to 6, 0.0
    // gives the low end and 0.999999 gives 1 + floor(5.999994) = 6, the high end.
    r.queue(0.0);
    r.queue(0.999999);
    r.queue(0.5);
    EXPECT_EQ(r.range(1, 6), 1);
    EXPECT_EQ(r.range(1, 6), 6);
    EXPECT_DOUBLE_EQ(r.uniform(), 0.5);
    EXPECT_EQ(r.queued(), 0u);
    // The queue is empty, so the generator supplies these draws. A draw of exactly 1.0 has to be
    // impossible, as it would carry the range above past its upper end.
    for (int i = 0; i < 1000; ++i) {
        const double u = r.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
}  // namespace velmora

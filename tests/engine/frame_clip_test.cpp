// Frame clips: where frames come from, their timing over a long run, what
// is held while a clip plays and let go after, and missing frames.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <filesystem>
#include <unistd.h>

#include "engine/assets.h"
#include "engine/frame_clip.h"

namespace velmora {
namespace {

// A folder of frames f_001… whose red channel is the frame number, so a
// shown picture tells which frame it is.
struct ClipFolder {
    std::filesystem::path root;
    AssetStore store;
    explicit ClipFolder(const std::string& name) {
        root = std::filesystem::temp_directory_path() / ("velmora-clip-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        store.set_root(root);
        begin_clip_frame();  // a fresh frame's decoding budget, whatever ran before
        // Decoding ahead is never cut short by a busy machine here; what
        // the tests hold is which frames are decoded, kept and let go.
        clip_budget().decode_seconds_per_frame = 1;
    }
    ~ClipFolder() {
        clip_budget() = saved;
        std::filesystem::remove_all(root);
    }
    ClipBudget saved = clip_budget();
    void frame(const std::string& folder, const std::string& file, int number, int w = 8, int h = 8) {
        std::filesystem::create_directories(root / folder);
        Image img(w, h);
        SDL_FillRect(img.surface(), nullptr, 0xFF000000u | (static_cast<uint32_t>(number) << 16));
        ASSERT_EQ(IMG_SavePNG(img.surface(), (root / folder / file).string().c_str()), 0);
    }
    void frames(const std::string& folder, int first, int last, int w = 8, int h = 8) {
        for (int i = first; i <= last; ++i) frame(folder, frame_path("", i), i, w, h);
    }
};

int shown_number(const FramePlayer& p) {
    return p.picture() ? static_cast<int>((p.picture()->pixel(0, 0) >> 16) & 255) : 0;
}

TEST(FrameClip, SourcesCountToTheFirstGapSkipGapsInRangesAndListFolders) {
    ClipFolder f("sources");
    f.frames("clips/a", 1, 10);
    f.frame("clips/a", "f_012.png", 12);
    f.frame("scene", "b_sky.png", 1);
    f.frame("scene", "a_path.png", 2);
    f.frame("scene", "c_end.png", 3);

    EXPECT_EQ(frame_path("clips/a/", 7), "clips/a/f_007.png");
    EXPECT_EQ(frame_path("clips/a", 12), "clips/a/f_012.png");
    EXPECT_EQ(numbered_frame_count("clips/a/", f.store), 10);
    EXPECT_EQ(numbered_frames("clips/a", f.store).size(), 10);
    EXPECT_EQ(numbered_frame_count("clips/none/", f.store), 0);

    const FrameList range = numbered_range("clips/a/", 9, 12, f.store);
    EXPECT_EQ(range.paths, (std::vector<std::string>{"clips/a/f_009.png", "clips/a/f_010.png", "", "clips/a/f_012.png"}));
    EXPECT_EQ(folder_frames("scene", f.store).paths,
              (std::vector<std::string>{"scene/a_path.png", "scene/b_sky.png", "scene/c_end.png"}));
}

// Steps of 1/60 s over ten minutes: the frame shown always follows the
// clip's own clock (frame floor(t · fps) of the sequence), so the loop does
// not drift however long it runs.
TEST(FrameClip, LoopedTailKeepsTimeOverALongRun) {
    ClipFolder f("long");
    f.frames("walk", 1, 12);
    FramePlayer p(f.store);
    ClipPlan plan{numbered_frames("walk", f.store), 22, ClipMode::loop_tail, 5};
    ASSERT_TRUE(p.play(plan));
    EXPECT_EQ(shown_number(p), 1);
    const int total_frames = 60 * 600;
    int mismatches = 0;
    for (int i = 1; i <= total_frames; ++i) {
        p.update(1.0 / 60);
        const int64_t step = static_cast<int64_t>(std::floor(i * 22.0 / 60 + 1e-7));
        const int expected = step < 12 ? static_cast<int>(step) + 1 : 8 + static_cast<int>((step - 12) % 5);
        if (shown_number(p) != expected) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(p.playing());
    // The tail stays decoded: its loops decode nothing again.
    EXPECT_EQ(p.decoded_frames(), 12u);
}

TEST(FrameClip, OnceWithATailLastsItsStepsAndEndsOnce) {
    ClipFolder f("once");
    f.frames("eat", 1, 24);
    struct Case {
        int tail, loops;
        double seconds;
    };
    for (const Case c : {Case{0, 0, 2.0}, Case{24, 2, 6.0}, Case{10, 2, 44.0 / 12}}) {
        FramePlayer p(f.store);
        int ended = 0;
        p.ended.connect_forever([&] { ++ended; });
        ClipPlan plan{numbered_frames("eat", f.store), 12, ClipMode::once, c.tail, c.loops};
        ASSERT_TRUE(p.play(plan));
        EXPECT_NEAR(p.duration(), c.seconds, 1e-9) << c.tail;
        double t = 0;
        int last_seen = 0;
        while (p.playing() && t < 20) {
            p.update(1.0 / 120);
            t += 1.0 / 120;
            if (p.playing()) last_seen = shown_number(p);
        }
        EXPECT_EQ(ended, 1) << c.tail;
        EXPECT_NEAR(t, c.seconds, 1.0 / 120 + 1e-9) << c.tail;
        EXPECT_EQ(last_seen, 24) << c.tail;
        // Over: nothing is held any more.
        EXPECT_EQ(p.held_bytes(), 0u);
        for (int i = 0; i < 10; ++i) p.update(0.1);
        EXPECT_EQ(ended, 1);
    }
}

TEST(FrameClip, HoldStaysOnTheLastFrameKeepingOnlyIt) {
    ClipFolder f("hold");
    f.frames("sit", 1, 6, 16, 16);
    FramePlayer p(f.store);
    int ended = 0;
    p.ended.connect_forever([&] { ++ended; });
    ASSERT_TRUE(p.play({numbered_frames("sit", f.store), 10, ClipMode::hold}));
    EXPECT_GT(p.held_bytes(), 16u * 16 * 4);
    for (int i = 0; i < 30; ++i) p.update(0.05);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(shown_number(p), 6);
    EXPECT_EQ(p.held_bytes(), 16u * 16 * 4);
    EXPECT_EQ(ended, 0);
    p.stop();
    EXPECT_EQ(p.held_bytes(), 0u);
}

TEST(FrameClip, MissingFramesKeepThePreviousPictureForTheirTime) {
    ClipFolder f("gaps");
    f.frames("c", 1, 3);
    f.frames("c", 6, 7);
    FramePlayer p(f.store);
    ASSERT_TRUE(p.play({numbered_range("c", 1, 7, f.store), 10, ClipMode::once}));
    std::vector<int> seen{shown_number(p)};
    for (int i = 0; i < 6; ++i) {
        p.update(0.1);
        seen.push_back(shown_number(p));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 3, 3, 6, 7}));

    // A clip without a single frame does not play.
    FramePlayer empty(f.store);
    EXPECT_FALSE(empty.play({numbered_frames("nowhere", f.store), 10}));
    EXPECT_FALSE(empty.playing());
}

TEST(FrameClip, HeldFramesStayWithinTheMemoryBudget) {
    ClipFolder f("budget");
    f.frames("big", 1, 40, 32, 32);
    const std::size_t frame = 32 * 32 * 4;
    clip_budget().bytes_per_player = 5 * frame;
    FramePlayer p(f.store);
    ASSERT_TRUE(p.play({numbered_frames("big", f.store), 30, ClipMode::loop_tail, 40}));
    std::size_t most = 0;
    std::vector<int> seen;
    for (int i = 0; i < 240; ++i) {
        begin_clip_frame();
        p.update(1.0 / 60);
        most = std::max(most, p.held_bytes());
    }
    EXPECT_LE(most, 5 * frame);
    EXPECT_GE(most, 2 * frame);  // it does decode ahead
    EXPECT_EQ(shown_number(p), (static_cast<int>(std::floor(240 * 30.0 / 60 + 1e-7)) % 40) + 1);
    p.stop();
    EXPECT_EQ(p.held_bytes(), 0u);
}

// A clip that asks to decode only half a second ahead holds that many
// frames (not the whole clip the memory budget would allow), still shows
// every frame on time, and lets all of them go when it ends.
TEST(FrameClip, DecodingAheadStopsAtTheClipsOwnHorizon) {
    ClipFolder f("ahead");
    f.frames("sleep", 1, 40, 16, 16);
    const std::size_t frame = 16 * 16 * 4;
    FramePlayer p(f.store);
    ClipPlan plan{numbered_frames("sleep", f.store), 12, ClipMode::once};
    plan.ahead_seconds = 0.5;  // six frames at 12 fps
    ASSERT_TRUE(p.play(plan));
    std::size_t most = 0;
    int wrong = 0;
    for (int i = 1; i <= 210; ++i) {  // 3.5 s of a clip of 3.33 s
        begin_clip_frame();
        p.update(1.0 / 60);
        most = std::max(most, p.held_bytes());
        const int due = std::min(40, static_cast<int>(std::floor(i * 12.0 / 60 + 1e-7)) + 1);
        if (p.playing() && shown_number(p) != due) ++wrong;
    }
    EXPECT_EQ(most, 6 * frame);
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.held_bytes(), 0u);
}

// Asked to, a clip decodes only its first frame in the frame it starts in,
// even when that frame's clock is caught up at once, and decodes ahead from
// the next frame on.
TEST(FrameClip, AClipCanLeaveDecodingAheadToTheFrameAfterItsStart) {
    ClipFolder f("start");
    f.frames("eat", 1, 12);
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "ahead from the next frame" : "ahead at once");
        FramePlayer p(f.store);
        ClipPlan plan{numbered_frames("eat", f.store), 12};
        plan.ahead_from_next_frame = later;
        begin_clip_frame();
        ASSERT_TRUE(p.play(plan));
        p.update(0.01);
        EXPECT_EQ(p.decoded_frames(), later ? 1u : 12u);
        begin_clip_frame();
        p.update(1.0 / 60);
        EXPECT_EQ(p.decoded_frames(), 12u);
        EXPECT_EQ(shown_number(p), 1);
    }
}

// Prepared ahead, a clip starts on frames already decoded.
TEST(FrameClip, PreparedClipStartsWithoutDecoding) {
    ClipFolder f("prepare");
    f.frames("bath", 1, 8);
    FramePlayer p(f.store);
    const ClipPlan plan{numbered_frames("bath", f.store), 12};
    p.prepare(plan);
    for (int i = 0; i < 4; ++i) {
        begin_clip_frame();
        p.update(1.0 / 60);
    }
    const uint64_t before = p.decoded_frames();
    EXPECT_GE(before, 2u);
    ASSERT_TRUE(p.play(plan));
    EXPECT_EQ(p.decoded_frames(), before);
    EXPECT_EQ(shown_number(p), 1);
}

}  // namespace
}  // namespace velmora

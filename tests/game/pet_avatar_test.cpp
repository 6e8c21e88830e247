// The figure node on a small asset tree of its own: age slots, clip folders
// with the adult-to-puppy fallback, frame counts up to the first gap, the
// pixel scans, standing on the floor line, and a figure with no assets.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/assets.h"
#include "engine/image.h"
#include "engine/picture.h"
#include "engine/ui.h"
#include "screens/avatar/pet_avatar.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A w × h picture, transparent but for an opaque band of rows [top, bottom).
SurfacePtr band(int w, int h, int top, int bottom) {
    // The pitch is the row length in bytes and may exceed w * 4, so rows are stepped on a byte
    // pointer before the cast to 32-bit pixels.
    SurfacePtr s{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = (y >= top && y < bottom) ? 0xFFC08040u : 0u;
    }
    return s;
}

// The figure asks for age and growth through callbacks that read months_ and growth_, so a test
// changes a member and the next query sees it. Breed and bucket are handed over with set_pet()
// instead. store_ is declared before ui_ and so outlives the figures in the tree, which keep a
// pointer to it.
class PetAvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velmora-avatar-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        store_.set_root(root_);
        ui_.set_viewport({1280, 720});
    }
    void TearDown() override { fs::remove_all(root_); }

    // The default band reaches the last of the 100 rows, so such a picture has no empty space
    // under the figure.
    void picture(const std::string& path, int top = 40, int bottom = 100) {
        fs::create_directories((root_ / path).parent_path());
        ASSERT_EQ(IMG_SavePNG(band(64, 100, top, bottom).get(), (root_ / path).string().c_str()), 0);
    }
    // Both ends are included, and dir must end in a slash because the file name is simply
    // appended: 1 to 3 gives f_001.png to f_003.png.
    void frames(const std::string& dir, int first, int last) {
        for (int i = first; i <= last; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f_%03d.png", i);
            picture(dir + name);
        }
    }
    // Tests plant their pictures before calling this, since it already runs two frames. The fixed
    // seed keeps random choices repeatable, and light is captured by value because the callback
    // outlives this call.
    PetAvatar* figure(bool light = false) {
        AvatarContext ctx;
        ctx.store = &store_;
        ctx.lightweight = [light] { return light; };
        ctx.age_months = [this] { return months_; };
        ctx.growth = [this] { return growth_; };
        ctx.growth_steps = [] { return int64_t{0}; };
        ctx.is_distressed = [] { return false; };
        ctx.seed = 3;
        auto* f = ui_.root().add<PetAvatar>(std::move(ctx));
        // The box is 400 high and starts at y = 300: its bottom edge is 400 in the figure's own
        // units and 700 on the screen.
        f->set_rect({0, 300, 800, 400});
        f->set_pet("beagle", bucket_);
        run(2);
        return f;
    }
    // Steps of a fixed 1/60 s make times exact: run(10) is about 0.17 s and run(200) about 3.3 s.
    // Layout follows each update, so rectangles read afterwards are current.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            ui_.update(1.0 / 60);
            ui_.layout();
        }
    }

    fs::path root_;
    AssetStore store_;
    Ui ui_;
    int64_t months_ = 2;
    double growth_ = 1.0;
    std::string bucket_ = "puppy";
};

// Nine pairings of bucket and growth must leave the switch between months 6 and 7. No frame runs
// between setting months_ and asking, so the prefix has to be worked out at the call, not kept
// from an earlier frame.
TEST_F(PetAvatarTest, TheSlotSwitchesAtMonthSevenWhateverTheBucketOrGrowth) {
    PetAvatar* f = figure();
    for (const char* bucket : {"puppy", "teen", "adult"}) {
        for (double growth : {1.0, 1.331, 1.4641}) {
            SCOPED_TRACE(std::string(bucket) + " " + std::to_string(growth));
            f->set_pet("beagle", bucket);
            growth_ = growth;
            months_ = 6;
            EXPECT_EQ(f->_prefix(), "beagle_puppy");
            months_ = 7;
            EXPECT_EQ(f->_prefix(), "beagle");
            months_ = 12;
            EXPECT_EQ(f->_prefix(), "beagle");
        }
    }
}

// Walk exists for both ages, drink for the puppy alone and wake for neither, which separates a
// direct hit, a fallback and a miss. Since a path comes back even on a miss, _has_clip() is what
// tells whether there is something to play.
TEST_F(PetAvatarTest, ClipFoldersFallBackFromTheAdultToThePuppyOnly) {
    frames("assets/sprites/character_clips/beagle_walk/", 1, 3);
    frames("assets/sprites/character_clips/beagle_puppy_walk/", 1, 3);
    frames("assets/sprites/character_clips/beagle_puppy_drink/", 1, 3);
    // Two frames here against three in the full set, so the count of 2 at the end shows which
    // folder was read.
    frames("assets/sprites/character_clips_web/beagle_puppy_drink/", 1, 2);
    PetAvatar* f = figure();
    months_ = 8;
    EXPECT_EQ(f->_clip_dir("walk"), "assets/sprites/character_clips/beagle_walk/");
    EXPECT_EQ(f->_clip_dir("drink"), "assets/sprites/character_clips/beagle_puppy_drink/");
    EXPECT_EQ(f->_clip_dir("wake"), "assets/sprites/character_clips/beagle_puppy_wake/") << "returned even if missing";
    EXPECT_FALSE(f->_has_clip("wake"));
    months_ = 3;
    EXPECT_EQ(f->_clip_dir("walk"), "assets/sprites/character_clips/beagle_puppy_walk/");
    EXPECT_FALSE(f->_has_clip("wake")) << "a puppy has no wake clip";

    // the light set never borrows from the full one
    PetAvatar* web = figure(true);
    // Walk is present for both ages in the full set but absent from the light one, so borrowing
    // would show up here as a different path or a found clip.
    months_ = 8;
    EXPECT_EQ(web->_clip_dir("walk"), "assets/sprites/character_clips_web/beagle_puppy_walk/");
    EXPECT_FALSE(web->_has_clip("walk"));
    EXPECT_EQ(web->_clip_frame_count(web->_clip_dir("drink")), 2);
}

// Eleven files exist and the highest number is 12, so the answer 10 rules out both counting files
// and taking the last number. A folder that does not exist counts as 0.
TEST_F(PetAvatarTest, AFrameGapEndsTheClip) {
    frames("assets/sprites/character_clips/beagle_puppy_cry/", 1, 10);
    frames("assets/sprites/character_clips/beagle_puppy_cry/", 12, 12);
    PetAvatar* f = figure();
    EXPECT_EQ(f->_clip_frame_count(f->_clip_dir("cry")), 10);
    EXPECT_EQ(f->_clip_frame_count("assets/nowhere/"), 0);
}

// Both scans take the image as an argument, so the figure needs no assets. Rows 20 to 59 of 100
// give a top of 20/100 = 0.2 and a bottom of 60/100 = 0.6, the edge below the last opaque row.
// When nothing opaque is found the whole picture counts: top 0, bottom 1.
TEST_F(PetAvatarTest, TheScansCountAlphaAboveFivePercentInSampledColumns) {
    PetAvatar* f = figure();
    struct Case {
        const char* what;
        uint8_t alpha;
        int column;  // the one column holding pixels
        float bottom, top;
    };
    // 100 × 100: columns 0, 5, 10, … are sampled; rows 20..59 hold the pixels.
    const Case cases[] = {
        {"alpha 12/255 (under 0.05) is transparent", 12, 0, 1.0f, 0.0f},
        {"alpha 13/255 (over 0.05) is opaque", 13, 0, 0.6f, 0.2f},
        {"a feature between sampled columns is not seen", 255, 3, 1.0f, 0.0f},
        {"on a sampled column it is", 255, 45, 0.6f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image img(100, 100);
        SDL_Surface* s = img.surface();
        for (int y = 20; y < 60; ++y)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[c.column] =
                (uint32_t{c.alpha} << 24) | 0x804020u;
        // The pixels were written straight into the surface, so touch() comes after the last write
        // and before the scans.
        img.touch();
        EXPECT_FLOAT_EQ(f->_content_bottom_fraction(img), c.bottom);
        EXPECT_FLOAT_EQ(f->_head_top_fraction(img), c.top);
    }
}

// The two pictures leave different gaps under the dog, so placing them by their frame edge would
// make it jump when the clip starts. Both must put the lowest opaque row on the same line.
TEST_F(PetAvatarTest, EveryPictureStandsOnTheFloorLine) {
    // the sit pose has 30 empty rows under the dog, the clip 10
    picture("assets/sprites/characters/beagle_puppy_idle.png", 20, 70);
    picture("assets/sprites/characters/beagle_puppy_stand_walk.png", 20, 70);
    for (int i = 1; i <= 4; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "assets/sprites/character_clips/beagle_puppy_eat/f_%03d.png", i);
        picture(name, 10, 90);
    }
    PetAvatar* f = figure();
    // The scan gives that row as a fraction of the picture, 0.7 for the band ending at row 70. It
    // is scaled into the drawn rectangle and then taken through the sprite's transform, so offsets
    // and scaling count too.
    auto floor_y = [&] {
        // where the lowest opaque row lands, in the avatar's units
        const float bottom_row = f->_content_bottom_fraction(*f->sprite()->image());
        const Rect r = f->sprite()->picture_rect();
        const Vec2 p = f->sprite()->local_transform().apply({r.x + r.w / 2, r.y + r.h * bottom_row});
        return p.y;
    };
    EXPECT_EQ(f->shown_path(), "assets/sprites/characters/beagle_puppy_idle.png");
    EXPECT_NEAR(floor_y(), 400, 0.5);
    f->play_feed();
    // Three frames are 0.05 s, early enough for the clip's first picture to be still showing.
    run(3);
    EXPECT_EQ(f->shown_path(), "assets/sprites/character_clips/beagle_puppy_eat/f_001.png");
    EXPECT_NEAR(floor_y(), 400, 0.5);
    const Vec2 head = f->head_anchor_global();
    // This point is global, unlike floor_y: 300 + 360 = 660, which is 40 above the floor at 700.
    EXPECT_LT(head.y, 300 + 400 * 0.9f) << "above the figure";
    // the same breed and bucket again change nothing
    f->set_pet("beagle", "puppy");
    // A frame has to pass for a restart to become visible. The check looks for the folder name
    // alone, as the clip may have moved on to another picture.
    run(1);
    EXPECT_NE(f->shown_path().find("beagle_puppy_eat"), std::string::npos);
}

// States must run on time alone when no picture loads: care is still on after 10 frames and has
// given way to idle by frame 210.
TEST_F(PetAvatarTest, AFigureWithNoAssetsStillMovesAndSettles) {
    PetAvatar* f = figure();
    EXPECT_EQ(f->sprite()->image(), nullptr);
    f->play_feed();
    run(10);
    EXPECT_EQ(f->machine().state(), AvatarState::care);
    run(200);
    EXPECT_EQ(f->machine().state(), AvatarState::idle);
    f->set_resting(true);
    EXPECT_TRUE(f->is_hard_locked());
    // Rest is a hard lock, so it is lifted before the growth animation is asked for.
    f->set_resting(false);
    EXPECT_EQ(f->play_growth_animation() != nullptr, true);
    run(200);
    EXPECT_EQ(f->machine().state(), AvatarState::idle);
    // torn down mid-motion: nothing is left to run
    f->play_walk();
    f->queue_free();
    // Half a second of frames after the removal gives a leftover step of the walk the chance to
    // run on a figure that is gone.
    run(30);
}

}  // namespace
}  // namespace velmora

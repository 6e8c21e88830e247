// The figure's clip table against the asset manifest: every clip the figure
// plays is listed with the frame count the table gives, in both the full and
// the lightweight set, and every beagle clip the manifest lists has a row.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "screens/avatar/clip_table.h"

namespace velmora {
namespace {

// "DIR" → count of every `frames DIR COUNT` line.
std::map<std::string, int> manifest_clips() {
    const char* src = std::getenv("VELMORA_SOURCE_DIR");
    std::ifstream in(std::string(src ? src : ".") + "/tools/assetgen/manifest.txt");
    std::map<std::string, int> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ss(line);
        std::string kind, dir;
        int count = 0;
        if (ss >> kind >> dir >> count && kind == "frames") out[dir] = count;
    }
    return out;
}

std::string folder(const char* base, const ClipRow& r) {
    return std::string(base) + (r.adult ? "beagle_" : "beagle_puppy_") + std::string(r.name) + "/";
}

TEST(AvatarClipTable, MatchesTheAssetManifest) {
    const auto clips = manifest_clips();
    ASSERT_FALSE(clips.empty()) << "manifest not found (VELMORA_SOURCE_DIR)";
    int rows_seen = 0;
    for (const char* base : {"assets/sprites/character_clips/", "assets/sprites/character_clips_web/"}) {
        for (const ClipRow& r : CLIP_TABLE) {
            SCOPED_TRACE(folder(base, r));
            auto it = clips.find(folder(base, r));
            ASSERT_NE(it, clips.end());
            EXPECT_EQ(it->second, r.frames);
            ++rows_seen;
        }
    }
    // and nothing the manifest lists for the figure is missing from the table
    int listed = 0;
    for (const auto& [dir, count] : clips)
        if (dir.find("/character_clips") != std::string::npos) ++listed;
    EXPECT_EQ(listed, rows_seen);
}

TEST(AvatarClipTable, TheWalksLoopPointsFitItsFrames) {
    for (bool adult : {false, true}) {
        const WalkPoints wp = walk_points(adult);
        const ClipRow* walk = clip_row("walk", adult);
        ASSERT_NE(walk, nullptr);
        EXPECT_LT(wp.loop_start, wp.loop_end);
        EXPECT_LE(wp.loop_end, wp.sit_down_start);
        EXPECT_LE(wp.sit_down_start, walk->frames);
    }
    EXPECT_EQ(clip_row("walk", true)->frames, 75);
    EXPECT_EQ(clip_row("rest_sleep", true)->frames, 96);
    EXPECT_EQ(clip_row("wake", true)->frames, 19);
}

}  // namespace
}  // namespace velmora

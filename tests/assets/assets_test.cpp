// The generated asset tree against the manifest of every path the game names
// (tools/assetgen/manifest.txt): existence and kind of every file, frame
// counts, frame sizes, seamless loops, intro lengths against their voice
// tracks, and the generator's same bytes at any job count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "image_checks.h"

namespace fs = std::filesystem;
using namespace velmora::asset_test;

namespace {

std::string env(const char* name) {
    static const std::map<std::string, std::string> defaults = {
        {"VELMORA_SOURCE_DIR", DEFAULT_VELMORA_SOURCE_DIR}, {"VELMORA_ASSETS_ROOT", DEFAULT_VELMORA_ASSETS_ROOT},
        {"ASSETGEN", DEFAULT_ASSETGEN},   {"ASSETGEN_FONTS", DEFAULT_ASSETGEN_FONTS},
        {"ASSETGEN_WORK", DEFAULT_ASSETGEN_WORK}};
    const char* v = std::getenv(name);
    if (v && *v) return v;
    auto it = defaults.find(name);
    return it == defaults.end() ? "" : it->second;
}
std::string root() { return env("VELMORA_ASSETS_ROOT"); }
std::string frame(const std::string& dir, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "f_%03d.png", i);
    return root() + "/" + dir + buf;
}

struct Entry {
    std::string kind, path;
    int count = 0;
};

std::vector<Entry> manifest() {
    std::ifstream in(env("VELMORA_SOURCE_DIR") + "/tools/assetgen/manifest.txt");
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        Entry e;
        ss >> e.kind >> e.path >> e.count;
        out.push_back(e);
    }
    return out;
}

std::vector<Entry> of_kind(const std::string& kind) {
    std::vector<Entry> out;
    for (const auto& e : manifest())
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> pngs_in(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(root() + "/" + dir, ec))
        if (f.path().extension() == ".png") out.push_back(f.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

int count_frames(const std::string& dir) {
    int n = 0;
    while (fs::exists(frame(dir, n + 1))) ++n;
    return n;
}

// Runs a command, returning its standard output; the exit status goes to `status`.
std::string run(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    status = pclose(p);
    return out;
}

}  // namespace

TEST(Manifest, IsReadAndCoversEveryKindOfEntry) {
    auto m = manifest();
    ASSERT_FALSE(m.empty()) << "manifest not found under VELMORA_SOURCE_DIR";
    std::set<std::string> kinds;
    for (const auto& e : m) kinds.insert(e.kind);
    EXPECT_EQ(kinds, (std::set<std::string>{"file", "frames", "pngs", "optional"}));
}

TEST(Manifest, EveryFileExistsWithTheRightContent) {
    std::vector<std::string> bad;
    for (const auto& e : of_kind("file")) {
        std::string why = check_file_content(root() + "/" + e.path);
        if (!why.empty()) bad.push_back(e.path + ": " + why);
    }
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad files, first: " << (bad.empty() ? "" : bad.front());
}

TEST(Manifest, FrameClipsHaveExactlyTheirFrameCounts) {
    for (const auto& e : of_kind("frames")) {
        EXPECT_EQ(count_frames(e.path), e.count) << e.path;
        EXPECT_FALSE(fs::exists(frame(e.path, e.count + 1))) << e.path << " has frames past its end";
    }
}

TEST(Manifest, ListedFoldersHoldFrames) {
    for (const auto& e : of_kind("pngs")) EXPECT_FALSE(pngs_in(e.path).empty()) << e.path;
}

TEST(Manifest, TheAdultClipsHaveTheTimedCounts) {
    // the avatar's timing depends on these exact lengths
    const std::map<std::string, int> adult = {{"walk", 75}, {"playbow", 24}, {"sniff", 25},
                                              {"eat", 48},  {"rest_sleep", 96}, {"wake", 19}};
    for (const auto& [clip, n] : adult)
        for (const char* base : {"character_clips", "character_clips_web"})
            EXPECT_EQ(count_frames(std::string("assets/sprites/") + base + "/beagle_" + clip + "/"), n) << clip;
    // the puppy's walk: stand-up 1-19, cycle 19-44, sit-down from 45 on; no puppy wake
    EXPECT_GT(count_frames("assets/sprites/character_clips/beagle_puppy_walk/"), 45);
    EXPECT_EQ(count_frames("assets/sprites/character_clips/beagle_puppy_wake/"), 0);
}

// The start of a path that the code completes stops at a boundary of it: a
// folder's "/", a name's own "_" ("music_" + name), or just before the rest of
// a name ("btn_play" + "_en.png"). A path cut anywhere else is a typo.
bool completes(const std::string& whole, const std::string& start) {
    if (start.empty() || whole.size() <= start.size() || whole.compare(0, start.size(), start) != 0) return false;
    const char last = start.back(), next = whole[start.size()];
    return last == '/' || last == '_' || next == '/' || next == '_' || next == '.';
}

// Whether a literal asset path of the game's code names something the
// manifest holds: a file, a path inside one of its folders, an optional
// fallback, the start of a file or folder path the code completes, or a
// resource named without its extension.
struct KnownPaths {
    std::set<std::string> files;
    std::vector<std::string> folders, optional;

    explicit KnownPaths(const std::vector<Entry>& entries) {
        for (const auto& e : entries) {
            if (e.kind == "optional") optional.push_back(e.path);
            else if (e.kind == "file") files.insert(e.path);
            else folders.push_back(e.path);
        }
    }
    bool operator()(const std::string& p) const {
        if (files.count(p) || files.count(p + ".json")) return true;
        for (const auto& o : optional)
            if (p.rfind(o, 0) == 0) return true;
        for (const auto& d : folders)
            if (p.rfind(d, 0) == 0 || completes(d, p)) return true;
        for (const auto& f : files)
            if (completes(f, p)) return true;
        return false;
    }
};

TEST(Manifest, APathTheCodeCompletesStopsAtABoundary) {
    const KnownPaths known({{"file", "assets/ui/btn_play_en.png", 0},
                            {"file", "assets/audio/music/music_gameplay.mp3", 0},
                            {"file", "assets/sprites/items/dog_bowl.png", 0},
                            {"file", "assets/theme/kit.json", 0},
                            {"frames", "assets/sprites/bath/", 0}});
    const struct {
        const char* path;
        bool known;
    } cases[] = {
        {"assets/sprites/items/dog_bowl.png", true},  // a file
        {"assets/sprites/items/", true},               // its folder, completed by the code
        {"assets/audio/music/music_", true},           // "music_" + a name
        {"assets/ui/btn_play", true},                  // + "_en.png"
        {"assets/theme/kit", true},                    // a resource without its extension
        {"assets/sprites/bath/f_001.png", true},       // inside a folder of frames
        {"assets/sprites/bath", true},                 // the folder without its "/"
        {"assets/sprites/items/dog_bo", false},        // cut inside a name
        {"assets/sprites/items/dog_bowl.pn", false},   // cut inside the extension
        {"assets/sprites/ba", false},                  // cut inside a folder's name
        {"assets/ui/btn_pla", false},
        {"assets/sprites/items/dog_bowl.png.bak", false},
    };
    for (const auto& c : cases) EXPECT_EQ(known(c.path), c.known) << c.path;
}

// Every literal asset path in the game's code ("assets/..." outside comments),
// with the file it stands in.
std::vector<std::pair<std::string, std::string>> literal_asset_paths() {
    std::regex literal("\"(assets/[^\"%<]*)\"");
    std::vector<std::pair<std::string, std::string>> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(env("VELMORA_SOURCE_DIR") + "/src", ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        auto ext = it->path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::istringstream text(read_bytes(it->path().string()));
        for (std::string line; std::getline(text, line);) {
            // prose in comments, not paths: "assets/audio/...", "assets/sprites/intro/ru_1 @24"
            const std::string code = line.substr(0, line.find("//"));
            for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
                const std::string p = (*m)[1];
                if (p.find("...") != std::string::npos || p.find(' ') != std::string::npos) continue;
                out.emplace_back(p, it->path().filename().string());
            }
        }
    }
    return out;
}

TEST(Manifest, NamesEveryAssetPathInTheGameSources) {
    // Every literal asset path in the game's code must be in the manifest (or be
    // a folder of it, or an optional fallback), so the tree and the code agree.
    const KnownPaths known(manifest());
    std::vector<std::string> unknown;
    for (const auto& [p, file] : literal_asset_paths())
        if (!known(p)) unknown.push_back(p + " (" + file + ")");
    EXPECT_TRUE(unknown.empty()) << "not in the manifest: " << (unknown.empty() ? "" : unknown.front()) << " and "
                                 << (unknown.empty() ? 0 : unknown.size() - 1) << " more";
}

TEST(Manifest, TheCodeNamesItsAssetsThroughTheGeneratedConstants) {
    // A path the manifest names, file or folder, has its constant in
    // asset_paths.h; spelled out as a literal, a typo in it would only show
    // when the game runs. What may stay literal is what the header cannot
    // name: the start of a path the code completes, or an optional fallback.
    std::set<std::string> named;
    for (const auto& e : manifest()) {
        if (e.kind == "file" || e.kind == "optional") named.insert(e.path);
        for (auto slash = e.path.find('/'); slash != std::string::npos; slash = e.path.find('/', slash + 1))
            named.insert(e.path.substr(0, slash + 1));
    }
    std::vector<std::string> spelled;
    for (const auto& [p, file] : literal_asset_paths())
        if (named.count(p)) spelled.push_back(p + " (" + file + ")");
    EXPECT_TRUE(spelled.empty()) << "named by asset_paths.h, spelled out: " << (spelled.empty() ? "" : spelled.front())
                                 << " and " << (spelled.empty() ? 0 : spelled.size() - 1) << " more";
}

TEST(Frames, ClipsAndPosesStandInsideTransparentFrames) {
    std::vector<std::string> pictures;
    for (const auto& e : of_kind("frames"))
        if (e.path.find("character_clips") != std::string::npos)
            for (int i = 1; i <= e.count; ++i) pictures.push_back(frame(e.path, i));
    for (const auto& e : of_kind("file"))
        if (e.path.rfind("assets/sprites/characters/", 0) == 0) pictures.push_back(root() + "/" + e.path);
    ASSERT_GT(pictures.size(), 100u);
    std::vector<std::string> bad;
    for (const auto& p : pictures) {
        Image img = load_png(p);
        if (!img) {
            bad.push_back(p + ": unreadable");
            continue;
        }
        Coverage c = coverage(img.get());
        if (!c.any_opaque) bad.push_back(p + ": empty");
        else if (!c.corners_clear) bad.push_back(p + ": opaque corner");
        else if (c.touches_side) bad.push_back(p + ": figure cut at the side");
    }
    std::string all;
    for (const auto& b : bad) all += "\n  " + b;
    EXPECT_TRUE(bad.empty()) << bad.size() << " bad frames:" << all;
}

// The lowest row holding a pixel whose alpha is above `alpha`; -1: none.
int lowest_row(cairo_surface_t* s, double alpha) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) / 255.0 > alpha) return y;
    }
    return -1;
}

// The figure stands a clip where the lowest opaque row of its first frame is
// and keeps that place for the whole clip, so in every frame the dog's paws
// (and the soft shadow under them) must reach down to the same row as in the
// first: the puppy never floats above the floor or sinks into it.
TEST(Frames, EveryClipFrameStandsOnTheFloorLineOfItsFirstFrame) {
    int checked = 0;
    for (const auto& e : of_kind("frames")) {
        if (e.path.find("character_clips") == std::string::npos) continue;
        Image first = load_png(frame(e.path, 1));
        ASSERT_TRUE(first) << e.path;
        // two pixels of the frame: at most a pixel and a half on screen at full size
        const int tolerance = 2;
        const int shadow = lowest_row(first.get(), 0.05), paws = lowest_row(first.get(), 0.5);
        std::string off;
        for (int i = 2; i <= e.count; ++i) {
            Image img = load_png(frame(e.path, i));
            if (!img) continue;
            const int s = lowest_row(img.get(), 0.05), p = lowest_row(img.get(), 0.5);
            if (std::abs(s - shadow) > tolerance || std::abs(p - paws) > tolerance)
                off += " f_" + std::to_string(i) + " (" + std::to_string(s) + ", " + std::to_string(p) + ")";
            ++checked;
        }
        EXPECT_TRUE(off.empty()) << e.path << ": floor line at rows (" << shadow << ", " << paws
                                 << ") for the shadow and the paws, off it:" << off;
    }
    EXPECT_GT(checked, 1000);
}

// The box around a picture's pixels above half alpha: width and height.
std::pair<int, int> opaque_extent(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) > 127) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    return x1 < 0 ? std::pair{0, 0} : std::pair{x1 - x0 + 1, y1 - y0 + 1};
}

// Growing up must look like growing: shown with the growth of its last
// puppy month (1.1 cubed) against the adult's (1.1 to the fourth), the adult
// sits clearly taller and stands clearly longer than the puppy ever did.
TEST(Frames, TheAdultStandsTallerAndLongerThanThePuppyAtEveryAge) {
    const std::string dir = root() + "/assets/sprites/characters/";
    const double puppy_growth = 1.331, adult_growth = 1.4641;
    for (const auto& [pose, axis] : {std::pair{"_idle.png", 1}, std::pair{"_stand_walk.png", 0}}) {
        Image puppy = load_png(dir + "beagle_puppy" + pose), adult = load_png(dir + "beagle" + pose);
        ASSERT_TRUE(puppy && adult) << pose;
        auto p = opaque_extent(puppy.get()), a = opaque_extent(adult.get());
        const double shown_puppy = (axis ? p.second : p.first) * puppy_growth;
        const double shown_adult = (axis ? a.second : a.first) * adult_growth;
        EXPECT_GT(shown_adult, 1.1 * shown_puppy) << pose << (axis ? " height" : " length");
    }
}

TEST(Frames, EveryFolderHasOneSizeAndTheWebSetIsLighter) {
    auto dims = [](const std::string& p) {
        Image img = load_png(p);
        return img ? std::pair{cairo_image_surface_get_width(img.get()), cairo_image_surface_get_height(img.get())}
                   : std::pair{0, 0};
    };
    struct Folder {
        std::string full, web;
    };
    std::vector<Folder> folders;
    for (const auto& e : of_kind("frames"))
        if (e.path.find("_web/") == std::string::npos) {
            std::string web = e.path;
            web.replace(web.find('/', 15), 1, "_web/");
            folders.push_back({e.path, web});
        }
    for (const auto& e : of_kind("pngs"))
        if (e.path.find("_web/") == std::string::npos) {
            std::string web = e.path;
            web.replace(web.find('/', 15), 1, "_web/");
            folders.push_back({e.path, web});
        }
    ASSERT_FALSE(folders.empty());
    for (const auto& f : folders) {
        auto full = pngs_in(f.full), web = pngs_in(f.web);
        ASSERT_FALSE(full.empty()) << f.full;
        ASSERT_FALSE(web.empty()) << f.web;
        auto size = dims(full.front()), web_size = dims(web.front());
        for (const auto& p : {full.back(), full[full.size() / 2]}) EXPECT_EQ(dims(p), size) << p;
        EXPECT_LT(web_size.first, size.first) << f.web;
        EXPECT_LT(web_size.second, size.second) << f.web;
        uintmax_t bytes = 0, web_bytes = 0;
        for (const auto& p : full) bytes += fs::file_size(p);
        for (const auto& p : web) web_bytes += fs::file_size(p);
        EXPECT_LT(web_bytes, bytes) << f.web << " is not lighter";
    }
}

TEST(Loops, LoopingFramesJoinWithoutASeam) {
    // The step from a loop's last frame back to its first must look like any
    // other step between neighbouring frames of the loop.
    struct Loop {
        std::vector<std::string> frames;
        const char* what;
    };
    auto range = [](const std::string& dir, int a, int b) {
        std::vector<std::string> v;
        for (int i = a; i <= b; ++i) v.push_back(frame(dir, i));
        return v;
    };
    std::vector<Loop> loops = {
        {range("assets/sprites/character_clips_web/beagle_rest_sleep/", 73, 96), "adult sleep tail"},
        {range("assets/sprites/character_clips_web/beagle_eat/", 25, 48), "adult eating tail"},
        {range("assets/sprites/character_clips_web/beagle_playbow/", 15, 24), "adult play-bow tail"},
        {range("assets/sprites/character_clips_web/beagle_walk/", 16, 22), "adult trot cycle"},
        {range("assets/sprites/character_clips_web/beagle_puppy_walk/", 19, 44), "puppy trot cycle"},
    };
    for (const char* seg : {"idle", "soap", "rinse"})
        loops.push_back({pngs_in(std::string("assets/sprites/bath_web/") + seg + "/"), "bath segment"});
    auto walk = pngs_in("assets/sprites/walk_web/scene1/");
    for (const auto& p : pngs_in("assets/sprites/walk_web/scene2/")) walk.push_back(p);
    loops.push_back({walk, "walk loop"});
    for (const auto& loop : loops) {
        ASSERT_GT(loop.frames.size(), 3u) << loop.what;
        std::vector<Image> imgs;
        for (const auto& p : loop.frames) imgs.push_back(load_png(p));
        double worst_step = 0;
        for (size_t i = 0; i + 1 < imgs.size(); ++i) {
            ASSERT_TRUE(imgs[i] && imgs[i + 1]) << loop.frames[i];
            worst_step = std::max(worst_step, mean_difference(imgs[i].get(), imgs[i + 1].get()));
        }
        double seam = mean_difference(imgs.back().get(), imgs.front().get());
        EXPECT_GE(seam, 0) << loop.what;
        EXPECT_LE(seam, worst_step * 1.5 + 0.05) << loop.what << ": the jump back to the start shows";
    }
}

TEST(Intro, ClipsLastAsLongAsTheirVoiceTracks) {
    int status = 0;
    run("command -v soxi >/dev/null 2>&1", status);
    if (status != 0) GTEST_SKIP() << "soxi is not installed";
    for (const char* key : {"ru_1", "ru_2", "ru_3", "en_1", "en_2", "en_3"}) {
        std::string out = run("soxi -D '" + root() + "/assets/audio/intro/" + key + ".mp3' 2>/dev/null", status);
        ASSERT_EQ(status, 0) << key;
        double voice = std::atof(out.c_str());
        double desktop = pngs_in(std::string("assets/sprites/intro/") + key + "/").size() / 24.0;
        double web = pngs_in(std::string("assets/sprites/intro_web/") + key + "/").size() / 10.0;
        EXPECT_NEAR(desktop, voice, 0.15) << key;
        EXPECT_NEAR(web, voice, 0.15) << key;
    }
}

TEST(Intro, BothLanguagesShowTheSamePictures) {
    for (const char* n : {"1", "2", "3"}) {
        auto ru = pngs_in(std::string("assets/sprites/intro/ru_") + n + "/");
        auto en = pngs_in(std::string("assets/sprites/intro/en_") + n + "/");
        ASSERT_EQ(ru.size(), en.size());
        ASSERT_FALSE(ru.empty());
        EXPECT_EQ(read_bytes(ru[ru.size() / 2]), read_bytes(en[en.size() / 2]));
    }
}

TEST(Generator, SameBytesAtAnyJobCountAndNothingRedrawnWithoutChanges) {
    std::string gen = env("ASSETGEN"), work = env("ASSETGEN_WORK");
    ASSERT_FALSE(gen.empty());
    const std::string subset =
        " --only assets/sprites/characters/beagle_puppy_idle.png --only assets/sprites/character_clips/beagle_wake/"
        " --only assets/ui/wordmark_title_en.png --only assets/sprites/intro_web/en_2/f_00"
        " --only assets/ui/title_poster_sm.webp --only assets/ui/theme.json --only assets/fonts/";
    auto gen_into = [&](const std::string& name, int jobs, int& status) {
        std::string cmd = "'" + gen + "' --source '" + env("VELMORA_SOURCE_DIR") + "' --fonts '" + env("ASSETGEN_FONTS") +
                          "' --out '" + work + "/" + name + "' -j " + std::to_string(jobs) + subset + " 2>&1";
        return run(cmd, status);
    };
    fs::remove_all(work);
    int status = 0;
    std::string one = gen_into("one", 1, status);
    ASSERT_EQ(status, 0) << one;
    std::string many = gen_into("many", 6, status);
    ASSERT_EQ(status, 0) << many;
    size_t compared = 0;
    for (const auto& f : fs::recursive_directory_iterator(work + "/one/assets")) {
        if (!f.is_regular_file()) continue;
        std::string rel = fs::relative(f.path(), work + "/one").string();
        std::string other = work + "/many/" + rel;
        ASSERT_TRUE(fs::exists(other)) << rel;
        EXPECT_EQ(read_bytes(f.path().string()), read_bytes(other)) << rel << " differs between -j1 and -j6";
        ++compared;
    }
    EXPECT_GT(compared, 25u);
    std::string again = gen_into("many", 6, status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(again.find(" 0 drawn"), std::string::npos) << again;
    fs::remove_all(work);
}

// velmora-soundgen: synthesises, renders, narrates and encodes every sound of
// the asset tree into <out>/assets/audio/. Jobs run on a worker pool; a job
// whose key (module source, parameters, tool versions, inputs) is unchanged
// since its last run is skipped. Outputs are written to a temporary file and
// renamed into place, and are the same bytes at any job count.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "cores.h"
#include "jobs.h"
#include "tools.h"

namespace fs = std::filesystem;
using namespace velmora::soundgen;

namespace velmora::soundgen {
// Last step for the jobs in music.cpp and narration.cpp: whatever encode_buffer leaves at
// ctx.output is what the worker in main() then checks and moves into place.
bool finish_buffer(const JobContext& ctx, const Buffer& samples, int channels, bool loop) {
    return encode_buffer(samples, channels, ctx.work, ctx.output, loop);
}
}  // namespace velmora::soundgen

namespace {

// An empty cache and a jobs count of zero or less mean "not given"; main() fills them in after
// parsing. atoi yields 0 for text that is no number, so that also falls back to the core count.
struct Options {
    fs::path out = ".";
    fs::path source = ".";
    fs::path cache;
    int jobs = 0;
    std::string only;
    bool verbose = false;
};

// A file that can't be opened reads as an empty string. Callers lean on this: a missing stamp then
// equals no key, and a missing story fails to parse.
std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// FNV-1a, 64 bits, twice with different bases: 128 bits of key.
struct Hasher {
    uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
    void add(std::string_view s) {
        for (unsigned char c : s) {
            a = (a ^ c) * 0x100000001b3ull;
            // The added constant makes b step differently from a, beyond its different start.
            b = (b ^ c) * 0x100000001b3ull + 0x9e37;
        }
        // A separator, so ("ab","c") and ("a","bc") differ.
        a = (a ^ 0xff) * 0x100000001b3ull;
        b = (b ^ 0xfe) * 0x100000001b3ull;
    }
    std::string hex() const {
        char buf[40];
        // Zero-padded to 16 digits each, so the key is always 32 characters and fits the buffer
        // with its terminator.
        std::snprintf(buf, sizeof buf, "%016llx%016llx", (unsigned long long)a, (unsigned long long)b);
        return buf;
    }
};

std::string content_hash(const fs::path& p) {
    Hasher h;
    h.add(read_file(p));
    return h.hex();
}

// Flattens a path into one file name: "assets/audio/x.mp3" becomes "assets_audio_x.mp3.key". It
// names both the stamp and the work folder, so assets must stay distinct after the replacement.
std::string stamp_name(const std::string& asset) {
    std::string s = asset;
    for (char& c : s)
        if (c == '/') c = '_';
    return s + ".key";
}

// --only takes a comma-separated list of parts of asset paths.
bool selected(const std::string& only, const std::string& asset) {
    if (only.empty()) return true;
    std::stringstream ss(only);
    std::string part;
    while (std::getline(ss, part, ',')) {
        // Plain substring match. Empty parts are skipped because an empty string is found in every
        // path, so "music," would otherwise select everything.
        if (!part.empty() && asset.find(part) != std::string::npos) return true;
    }
    return false;
}

int usage() {
    std::fprintf(stderr,
                 "usage: velmora-soundgen --out DIR --source DIR [--cache DIR] [--jobs N] [--only PART,...] [--verbose]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Advances i only when a value follows. A flag left without one yields nullptr, fails its
        // condition and falls through to usage().
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--out" && (v = next())) opt.out = v;
        else if (a == "--source" && (v = next())) opt.source = v;
        else if (a == "--cache" && (v = next())) opt.cache = v;
        else if ((a == "--jobs" || a == "-j") && (v = next())) opt.jobs = std::atoi(v);
        else if (a == "--only" && (v = next())) opt.only = v;
        else if (a == "--verbose") opt.verbose = true;
        else return usage();
    }
    // Done after the loop, so the default follows --out wherever it stood on the command line.
    if (opt.cache.empty()) opt.cache = opt.out / "assetgen-cache" / "sound";
    // One worker per core this process may use, not per core of the machine.
    if (opt.jobs <= 0) opt.jobs = velmora::art::usable_cores();
    const auto t0 = std::chrono::steady_clock::now();

    const std::string story_text = read_file(opt.source / "intro_story.json");
    // With exceptions off, bad JSON gives a discarded value, which is no object, so a missing and
    // a malformed story both end in the error below.
    const nlohmann::json story = nlohmann::json::parse(story_text, nullptr, false);
    if (!story.is_object()) {
        std::fprintf(stderr, "velmora-soundgen: cannot read %s\n", (opt.source / "intro_story.json").c_str());
        return 1;
    }

    std::vector<Job> jobs;
    add_effect_jobs(jobs);
    add_bath_jobs(jobs);
    add_music_jobs(jobs);
    add_narration_jobs(jobs, story);

    // Tool versions once per run (cheap, and part of every key that uses them).
    std::set<std::string> tool_names{"lame", "oggenc"};
    for (const Job& j : jobs) tool_names.insert(j.tools.begin(), j.tools.end());
    std::map<std::string, std::string> versions;
    for (const std::string& t : tool_names) versions[t] = tool_version(t);
    std::map<std::string, std::string> source_text;

    // Points into `jobs`, which must not grow or be reordered once planning starts.
    struct Planned {
        const Job* job;
        std::string key;
    };
    std::vector<Planned> todo;
    int cached = 0;
    fs::create_directories(opt.cache / "stamps");
    for (const Job& j : jobs) {
        if (!selected(opt.only, j.asset)) continue;
        Hasher h;
        h.add(j.asset);
        std::vector<std::string> files = COMMON_SOURCES;
        files.insert(files.end(), j.sources.begin(), j.sources.end());
        for (const std::string& f : files) {
            auto it = source_text.find(f);
            // Each source is read once per run, however many jobs name it.
            if (it == source_text.end()) it = source_text.emplace(f, read_file(opt.source / f)).first;
            h.add(f);
            h.add(it->second);
        }
        h.add(j.params);
        for (const std::string& t : j.tools) h.add(versions[t]);
        // The encoders enter every key, so jobs need not list them in `tools`.
        h.add(versions["lame"]);
        h.add(versions["oggenc"]);
        const std::string key = h.hex();
        const fs::path stamp = opt.cache / "stamps" / stamp_name(j.asset);
        std::error_code ec;
        // The stamp holds the key and the output's own hash, so an output
        // changed or damaged by hand is made again too.
        if (fs::exists(opt.out / j.asset, ec) && read_file(stamp) == key + "\n" + content_hash(opt.out / j.asset)) {
            // Reached only with the output present and its stamp matching in full.
            ++cached;
            continue;
        }
        todo.push_back({&j, key});
    }

    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    std::mutex log_mutex;
    auto worker = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= todo.size()) return;
            const Job& j = *todo[i].job;
            const auto start = std::chrono::steady_clock::now();
            JobContext ctx;
            ctx.work = opt.cache / "work" / stamp_name(j.asset);
            std::error_code ec;
            // A failed run leaves its work files behind; clear them so that no stale result passes
            // for a new one.
            fs::remove_all(ctx.work, ec);
            fs::create_directories(ctx.work);
            ctx.output = ctx.work / ("result" + fs::path(j.asset).extension().string());
            ctx.story = &story;
            const fs::path final_path = opt.out / j.asset;
            // A make() that returns true still fails if its output is missing or empty.
            bool ok = j.make(ctx) && fs::exists(ctx.output, ec) && fs::file_size(ctx.output, ec) > 0;
            if (ok) {
                fs::create_directories(final_path.parent_path());
                // The temporary sits beside the final file because a rename can't cross file
                // systems, and the cache may be on another one; hence copy first, then rename.
                const fs::path tmp = final_path.string() + ".tmp";
                fs::copy_file(ctx.output, tmp, fs::copy_options::overwrite_existing, ec);
                if (!ec) fs::rename(tmp, final_path, ec);
                ok = !ec;
            }
            if (ok) {
                const fs::path stamp = opt.cache / "stamps" / stamp_name(j.asset);
                // Written only once the asset is in place: a run stopped in between leaves a stamp
                // that doesn't match, and the job is made again. The layout must equal the string
                // compared during planning. The unnamed stream closes at the end of this
                // statement, before the rename.
                std::ofstream(stamp.string() + ".tmp", std::ios::binary | std::ios::trunc)
                    << todo[i].key << "\n" << content_hash(final_path);
                fs::rename(stamp.string() + ".tmp", stamp, ec);
                fs::remove_all(ctx.work, ec);
            }
            const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // Taken after the slow work, so it only keeps the log lines whole.
            std::lock_guard lock(log_mutex);
            if (!ok) {
                ++failed;
                std::fprintf(stderr, "velmora-soundgen: FAILED %s (work files kept in %s)\n", j.asset.c_str(),
                             ctx.work.c_str());
            } else if (opt.verbose) {
                std::printf("  %-64s %6.2f s\n", j.asset.c_str(), secs);
            }
        }
    };
    std::vector<std::thread> pool;
    // No more threads than jobs: 8 workers for 3 jobs become 3. With nothing to do, one thread
    // starts and returns at once.
    const int n = std::min<int>(opt.jobs, int(std::max<std::size_t>(1, todo.size())));
    for (int i = 0; i < n; ++i) pool.emplace_back(worker);
    // The workers hold references to main()'s locals, and the totals below need the final failure
    // count.
    for (auto& t : pool) t.join();

    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("velmora-soundgen: %zu made, %d cached, %d failed, %.2f s on %d workers\n",
                todo.size() - std::size_t(failed.load()), cached, failed.load(), total, n);
    return failed ? 1 : 0;
}

// Runs the job graph on a worker pool with a content-addressed cache.
#include "jobs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "hash.h"

namespace velmora::art {
namespace fs = std::filesystem;

namespace {

// Reads in binary so the bytes reach the hash unchanged. A file that cannot be opened gives an
// empty string, the same as an empty file, and raises no error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps the dot: "assets/ui/panel_hud.png" gives ".png". A dot before the last slash belongs to a
// directory, so "a.b/c" gives an empty string.
std::string extension_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    return path.substr(dot);
}

// Puts the cached file at `dest`: a hard link when possible, else a copy;
// always through a temporary name and a rename so a reader never sees half a file.
bool install(const std::string& cached, const std::string& dest) {
    // Equal inode and device mean `dest` is already a link to the cached file. Returning here also
    // matters for the rename below: POSIX rename does nothing when both names are links to one
    // file, which would leave the temporary name behind.
    struct stat a{}, b{};
    if (::stat(dest.c_str(), &b) == 0 && ::stat(cached.c_str(), &a) == 0 && a.st_ino == b.st_ino &&
        a.st_dev == b.st_dev)
        return true;
    std::error_code ec;
    fs::create_directories(fs::path(dest).parent_path(), ec);
    std::string tmp = dest + ".tmp";
    // link() refuses an existing target, so a leftover temporary file must go first. It also fails
    // across file systems, and then the copy takes over.
    fs::remove(tmp, ec);
    if (::link(cached.c_str(), tmp.c_str()) != 0) {
        fs::copy_file(cached, tmp, fs::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    fs::rename(tmp, dest, ec);
    return !ec;
}

}  // namespace

void JobGraph::set_module_sources(const std::string& module, std::vector<std::string> files) {
    module_files_[module] = std::move(files);
}

void JobGraph::set_module_tools(const std::string& module, const std::string& text) {
    module_tools_[module] = text;
}

// The id is the job's index in `jobs_`, and other jobs name it in `deps`. The output path is
// recorded before the move empties `job`. If two jobs share an output path, find() returns the
// later one.
int JobGraph::add(Job job) {
    int id = static_cast<int>(jobs_.size());
    by_out_[job.out] = id;
    jobs_.push_back(std::move(job));
    return id;
}

int JobGraph::find(const std::string& out) const {
    auto it = by_out_.find(out);
    return it == by_out_.end() ? -1 : it->second;
}

// Hashes the module name, each file's name and contents in list order, then the tools text. The
// result is kept for the life of the graph, so sources and tools must be set before the first
// run().
std::string JobGraph::module_hash(const std::string& module, const std::string& source_dir) {
    auto it = module_hash_cache_.find(module);
    if (it != module_hash_cache_.end()) return it->second;
    Hasher h;
    h.add(module);
    auto files = module_files_.find(module);
    if (files != module_files_.end())
        for (const auto& f : files->second)
            h.add(f).add(read_file(!f.empty() && f[0] == '/' ? f : source_dir + "/" + f));
    auto tools = module_tools_.find(module);
    if (tools != module_tools_.end()) h.add(tools->second);
    return module_hash_cache_[module] = h.hex();
}

JobGraph::Stats JobGraph::run(const std::string& source_dir, const std::string& out_root,
                              const std::string& cache_dir, int threads,
                              const std::vector<std::string>& filters, bool verbose) {
    Stats stats;
    std::error_code ec;
    fs::create_directories(cache_dir, ec);

    // Keys, in order: dependencies are always added before their users.
    for (auto& job : jobs_) {
        Hasher h;
        h.add(module_hash(job.module, source_dir)).add(job.params).add(extension_of(job.out));
        // Dependency keys feed into this one, so a change in one module's source reaches the keys
        // of all jobs downstream. A dependency with a higher id would still have no up-to-date key
        // here.
        for (int d : job.deps) h.add(jobs_[static_cast<size_t>(d)].key);
        job.key = h.hex();
    }
    auto cache_path = [&](const Job& j) { return cache_dir + "/" + j.key + extension_of(j.out); };

    // Which jobs are wanted: those matching a filter, and their dependencies.
    std::vector<char> wanted(jobs_.size(), filters.empty() ? 1 : 0);
    if (!filters.empty()) {
        // Walks from the last job to the first: dependencies have lower ids, so one pass also
        // marks the dependencies of dependencies.
        for (size_t i = jobs_.size(); i-- > 0;) {
            for (const auto& f : filters)
                if (jobs_[i].out.rfind(f, 0) == 0) wanted[i] = 1;
            if (wanted[i])
                for (int d : jobs_[i].deps) wanted[static_cast<size_t>(d)] = 1;
        }
    }

    // Jobs whose output is already cached need no run.
    std::vector<char> done(jobs_.size(), 0);
    // `pending_deps` counts the unfinished dependencies of a job and `users` holds the reverse
    // edges. With deps {0, 1} and job 0 cached, job 2 starts at 1 and becomes ready when job 1
    // finishes.
    std::vector<int> pending_deps(jobs_.size(), 0);
    std::vector<std::vector<int>> users(jobs_.size());
    std::deque<int> ready;
    int to_run = 0;
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (!wanted[i]) continue;
        if (fs::exists(cache_path(jobs_[i]))) {
            done[i] = 1;
            ++stats.cached;
        }
    }
    // Jobs with the same key make the same bytes: only the first one runs, the
    // others wait for it and share its cached file.
    std::map<std::string, int> first_with_key;
    std::vector<char> alias(jobs_.size(), 0);
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (!wanted[i] || done[i]) continue;
        auto [it, fresh] = first_with_key.emplace(jobs_[i].key, int(i));
        if (!fresh) {
            alias[i] = 1;
            // The extra dependency makes the duplicate wait for the first job with its key. That
            // job has a lower id, so no cycle can arise.
            jobs_[i].deps.push_back(it->second);
        }
    }
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (!wanted[i] || done[i]) continue;
        ++to_run;
        for (int d : jobs_[i].deps) {
            if (!done[static_cast<size_t>(d)]) {
                ++pending_deps[i];
                users[static_cast<size_t>(d)].push_back(static_cast<int>(i));
            }
        }
        if (pending_deps[i] == 0) ready.push_back(static_cast<int>(i));
    }

    std::mutex mu;
    std::condition_variable cv;
    int finished = 0;
    std::atomic<int> failed{0};
    // `mu` guards `ready`, `finished` and `pending_deps`; it is released while a job runs, so jobs
    // run in parallel. With nothing to run, `finished == to_run` holds at once and the workers
    // leave.
    auto worker = [&] {
        std::unique_lock lock(mu);
        for (;;) {
            cv.wait(lock, [&] { return !ready.empty() || finished == to_run; });
            if (ready.empty()) return;
            int id = ready.front();
            ready.pop_front();
            lock.unlock();
            Job& job = jobs_[static_cast<size_t>(id)];
            JobContext ctx;
            ctx.source_dir = source_dir;
            bool inputs_ok = true;
            for (int d : job.deps) {
                // A duplicate runs nothing, so it needs no inputs; it only checks below that the
                // shared cached file exists.
                if (alias[static_cast<size_t>(id)]) break;
                std::string p = cache_path(jobs_[static_cast<size_t>(d)]);
                if (!fs::exists(p)) inputs_ok = false;
                ctx.inputs.push_back(p);
            }
            std::string final_path = cache_path(job);
            // The id keeps temporary names apart between workers. The file sits in the cache
            // directory, so the rename stays on one file system and the final name appears only
            // once the job has succeeded.
            std::string tmp = final_path + ".tmp" + std::to_string(id);
            std::error_code rec;
            bool ok = false;
            if (alias[static_cast<size_t>(id)]) {
                ok = fs::exists(final_path);
            } else {
                ok = inputs_ok && job.run && job.run(ctx, tmp);
                if (ok) fs::rename(tmp, final_path, rec);
            }
            if (!ok || rec) {
                fs::remove(tmp, rec);
                ++failed;
                std::lock_guard g(mu);
                std::cerr << "assetgen: FAILED " << job.out << "\n";
            } else if (verbose) {
                std::lock_guard g(mu);
                std::cout << "assetgen: " << job.out << "\n";
            }
            lock.lock();
            ++finished;
            // Users are released even after a failure. They then find an input missing and fail
            // too, so `finished` still reaches `to_run` and no worker waits forever.
            for (int u : users[static_cast<size_t>(id)])
                if (--pending_deps[static_cast<size_t>(u)] == 0) ready.push_back(u);
            // Wakes all workers, since several jobs may have become ready or this may have been
            // the last one.
            cv.notify_all();
        }
    };
    std::vector<std::thread> pool;
    int n = std::max(1, threads);
    for (int t = 0; t < n; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // Duplicates that found their shared file count as run: 5 to run with 1 failure gives 4.
    stats.ran = to_run - failed.load();
    stats.failed = failed.load();

    std::set<std::string> current;
    for (size_t i = 0; i < jobs_.size(); ++i) {
        if (!wanted[i]) continue;
        const Job& j = jobs_[i];
        std::string cp = cache_path(j);
        current.insert(fs::path(cp).filename().string());
        // A job without a cached file was already counted as failed by the workers, so it is
        // skipped here rather than counted twice. Its name is in `current` by then.
        if (!fs::exists(cp)) continue;
        if (install(cp, out_root + "/" + j.out)) ++stats.installed;
        else ++stats.failed;
    }
    // A whole run drops cached files that no job names any more, so the cache
    // does not grow with every change (the tree keeps its own links).
    if (filters.empty()) {
        // Collects first and removes afterwards, so the directory does not change while it is
        // being iterated. Leftover temporary files go too, as their names are not in `current`. A
        // filtered run must skip this, because `current` then lacks the unwanted jobs.
        std::vector<fs::path> stale;
        for (const auto& f : fs::directory_iterator(cache_dir, ec))
            if (!current.count(f.path().filename().string())) stale.push_back(f.path());
        for (const auto& f : stale) fs::remove(f, ec);
    }
    return stats;
}

}  // namespace velmora::art

// The generator's job graph: every output file is a job with a cache key made
// from its module's source, its parameters, tool versions and its inputs.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora::art {

struct JobContext {
    std::vector<std::string> inputs;  // cached output files of the job's dependencies, in order
    std::string source_dir;           // the repository root
};

// Writes the job's output to `tmp_path`; returns false on failure.
using JobFn = std::function<bool(const JobContext&, const std::string& tmp_path)>;

struct Job {
    std::string out;     // path relative to the output root, e.g. "assets/ui/panel_hud.png"
    std::string module;  // module name: its source files are part of the key
    std::string params;  // canonical parameter text
    std::vector<int> deps;
    JobFn run;
    std::string key;  // filled by the graph
};

class JobGraph {
public:
    // Registers the source files of a module (paths relative to the repository root).
    void set_module_sources(const std::string& module, std::vector<std::string> files);
    // Extra text that enters every key of a module (tool versions, command lines).
    void set_module_tools(const std::string& module, const std::string& text);
    int add(Job job);
    int find(const std::string& out) const;
    const Job& job(int id) const { return jobs_[static_cast<size_t>(id)]; }
    size_t size() const { return jobs_.size(); }

    struct Stats {
        int ran = 0, cached = 0, installed = 0, failed = 0;
    };
    // Runs every job whose output is not cached yet on `threads` workers and
    // installs every output under `out_root`. Only jobs matching `filter` (a
    // path prefix, empty = all) and their dependencies run.
    Stats run(const std::string& source_dir, const std::string& out_root, const std::string& cache_dir,
              int threads, const std::vector<std::string>& filters, bool verbose);

private:
    std::string module_hash(const std::string& module, const std::string& source_dir);
    std::vector<Job> jobs_;
    std::map<std::string, int> by_out_;
    std::map<std::string, std::vector<std::string>> module_files_;
    std::map<std::string, std::string> module_tools_;
    std::map<std::string, std::string> module_hash_cache_;
};

}  // namespace velmora::art

#include "cores.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace velmora::art {
namespace {

// The CPU quota of the process's control group as whole cores (rounded up),
// or 0 when there is none. Version 2 keeps "QUOTA PERIOD" (or "max PERIOD")
// in cpu.max; version 1 keeps the two numbers in separate files.
int quota_cores() {
    double quota = -1, period = 0;
    if (std::ifstream v2("/sys/fs/cgroup/cpu.max"); v2) {
        std::string q;
        v2 >> q >> period;
        if (q != "max" && !q.empty()) quota = std::atof(q.c_str());
    } else {
        std::ifstream q1("/sys/fs/cgroup/cpu/cpu.cfs_quota_us"), p1("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
        if (q1 && p1) q1 >> quota, p1 >> period;
    }
    if (quota <= 0 || period <= 0) return 0;
    return std::max(1, static_cast<int>(std::ceil(quota / period)));
}

}  // namespace

int usable_cores() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    if (const int quota = quota_cores(); quota > 0) cores = std::min(cores, quota);
    return std::max(1, cores);
}

}  // namespace velmora::art

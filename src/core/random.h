// Randomness for the simulation: uniform draws in [0, 1) and whole numbers in
// a range. Tests queue exact values; otherwise a seeded generator answers.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace velmora {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}

    // A uniform value in [0, 1): the next queued value, else the generator.
    double uniform();
    // A whole number in [lo, hi] (both included), made from one uniform draw.
    int64_t range(int64_t lo, int64_t hi);
    // A float in [lo, hi), made from one uniform draw.
    double range_f(double lo, double hi);

    void seed(uint64_t s) { gen_.seed(s); }
    void queue(double v) { queued_.push_back(v); }
    void clear_queue() { queued_.clear(); }
    std::size_t queued() const { return queued_.size(); }

private:
    std::mt19937_64 gen_;
    std::deque<double> queued_;
};

}  // namespace velmora

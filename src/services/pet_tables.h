// The breed and age tables: training and decay figures per breed id and per
// age bucket, with the rows that stand in for an unknown id.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "services/pet_kinds.h"

namespace velmora {

struct BreedRow {
    std::string_view id;
    int64_t train;  // trainability: stars at breed choice, reaction window
    int64_t reps;   // repetitions the mini-game needs to teach one command
    double calm;    // base chance of a calm impulse in the mini-game
    int64_t treat;  // treats for a newly learned command
};

inline constexpr std::array<BreedRow, 8> BREEDS{{
    {"border_collie", 5, 3, 0.55, 3},
    {"poodle", 5, 3, 0.55, 3},
    {"labrador_puppy", 4, 4, 0.48, 4},
    {"german_shepherd", 4, 4, 0.48, 4},
    {"husky", 4, 4, 0.45, 4},
    {"jack_russell", 3, 5, 0.38, 5},
    {"chihuahua", 3, 5, 0.38, 5},
    {"beagle", 2, 6, 0.32, 6},
}};

struct AgeRow {
    AgeBucket bucket;
    double decay;         // multiplier on the fall of the needs bars
    double focus;         // enters the reaction window
    double distract;      // subtracted from the calm chance
    int64_t start_growth; // base of the growth points
};

inline constexpr std::array<AgeRow, 3> AGES{{
    {AgeBucket::puppy, 1.35, -0.1, 0.12, 0},
    {AgeBucket::teen, 1.0, 0.05, 0.04, 25},
    {AgeBucket::adult, 0.75, 0.15, 0.0, 55},
}};

// An id missing from the table reads as a Labrador puppy.
inline constexpr std::string_view BREED_FALLBACK = "labrador_puppy";
// The bucket missing from the table (that of no pet) reads as a teen.
inline constexpr AgeBucket AGE_FALLBACK = AgeBucket::teen;

constexpr const BreedRow& breed_row(std::string_view id) {
    for (const BreedRow& r : BREEDS) {
        if (r.id == id) return r;
    }
    for (const BreedRow& r : BREEDS) {
        if (r.id == BREED_FALLBACK) return r;
    }
    return BREEDS[0];
}

constexpr const AgeRow& age_row(AgeBucket bucket) {
    for (const AgeRow& r : AGES) {
        if (r.bucket == bucket) return r;
    }
    for (const AgeRow& r : AGES) {
        if (r.bucket == AGE_FALLBACK) return r;
    }
    return AGES[0];
}

}  // namespace velmora

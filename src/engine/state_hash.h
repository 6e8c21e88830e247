// Folds values into one number: what a frame draws, compared between
// frames, so a frame whose picture would not change is not drawn again.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math.h"

namespace velmora {

struct StateHash {
    uint64_t h = 1469598103934665603ull;
    void add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    }
    void add(float v) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof v);
        __builtin_memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    void add(Vec2 v) { add(v.x); add(v.y); }
    void add(Color c) { add(c.r); add(c.g); add(c.b); add(c.a); }
    void add(const Rect& r) { add(r.x); add(r.y); add(r.w); add(r.h); }
    void add(std::string_view s) {
        for (unsigned char ch : s) h = (h ^ ch) * 1099511628211ull;
        add(static_cast<uint64_t>(s.size()));
    }
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
};

}  // namespace velmora

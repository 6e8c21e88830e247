// A small 128-bit content hash for cache keys (two independent 64-bit lanes).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace velmora::art {

class Hasher {
public:
    Hasher& add(std::string_view s) {
        for (unsigned char c : s) {
            a_ = (a_ ^ c) * 0x100000001b3ULL;
            b_ = (b_ + c + 0x9e3779b97f4a7c15ULL) * 0xff51afd7ed558ccdULL;
            b_ ^= b_ >> 29;
        }
        // A separator so that ("ab","c") and ("a","bc") differ.
        a_ = (a_ ^ 0xff) * 0x100000001b3ULL;
        b_ = (b_ ^ 0x5bd1e995ULL) * 0xc4ceb9fe1a85ec53ULL;
        return *this;
    }
    std::string hex() const {
        char buf[33];
        std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(a_),
                      static_cast<unsigned long long>(b_));
        return buf;
    }

private:
    std::uint64_t a_ = 0xcbf29ce484222325ULL;
    std::uint64_t b_ = 0x84222325cbf29ce4ULL;
};

}  // namespace velmora::art

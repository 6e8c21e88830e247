// Test helper: writes small 16-bit PCM WAV files, so audio tests have real
// files to decode without the generated asset tree.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora::testing {

// A sine tone of `seconds` at `freq` Hz and `amplitude` (0..1), `channels`
// channels at `rate` Hz.
inline bool write_test_wav(const std::filesystem::path& file, double seconds, int rate = 44100,
                           int channels = 2, double freq = 440.0, double amplitude = 0.5) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t frames = uint32_t(seconds * rate);
    std::vector<int16_t> pcm(std::size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * 3.14159265358979 * freq * i / rate);
        for (int c = 0; c < channels; ++c) pcm[std::size_t(i) * channels + c] = int16_t(std::lround(v * 32767));
    }
    std::ofstream f(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), bytes);
    return bool(f);
}

}  // namespace velmora::testing

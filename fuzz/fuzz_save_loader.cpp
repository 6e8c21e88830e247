// The save loader on any bytes: no crash, leak or hang, and what the game
// writes after loading it reads back as the same pet.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/clock.h"
#include "core/log.h"
#include "core/random.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace {

std::filesystem::path work_dir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = (base / "velmora-fuzz-save-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        // Removed at exit through a plain copy of its name, which outlives
        // every static object.
        static char name[4096];
        std::snprintf(name, sizeof name, "%s", tmpl.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(name, ec);
        });
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::set_log_sink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    const std::filesystem::path dir = work_dir();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(e.path(), ec);
    {
        std::ofstream f(dir / GameData::SAVE_FILE_NAME, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // 2026-06-01 10:00 UTC, a fixed clock: the catch-up is bounded by the
    // saved times, whatever they are.
    FakeClock clock(1780308000.0, 0);
    Random random(1);
    Loc loc;
    {
        GameData g(GameDataDeps{loc, clock, random, dir, nullptr, {}});
        if (!g.has_save()) return 0;
        if (!g.save_game()) std::abort();
    }
    // What the game itself wrote must load as a pet again.
    Loc loc2;
    GameData again(GameDataDeps{loc2, clock, random, dir, nullptr, {}});
    if (!again.has_save()) std::abort();
    if (std::filesystem::exists(dir / GameData::DAMAGED_SAVE_FILE_NAME)) std::abort();
    return 0;
}

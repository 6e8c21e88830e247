// velmora: the game. Options:
//   --headless            no window (SDL's dummy video, software drawing)
//   --script FILE         run a UI script (with --headless: the end-to-end
//                         test and screenshot driver; "-" reads stdin)
//   --data-dir DIR        the per-user data directory (or VELMORA_DATA_DIR)
//   --assets DIR          the resource root holding assets/ (or VELMORA_ASSETS;
//                         default: the folder of this program)
//   --software            the software renderer even with a GPU
//   --gallery             show the widget gallery
//   --size W H            the window size in pixels
//   --exit-after N        quit after N frames (measurements)
//   --still               the gallery without its moving parts (measuring
//                         a static screen)
#include <SDL.h>
#include <stdlib.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/random.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "game/app_settings.h"
#include "game/gallery.h"
#include "game/game_program.h"
#include "game/game_shell.h"
#include "game/ui_script.h"
#include "platform/data_dir.h"
#include "platform/web_page.h"
#include "script/runner.h"

#ifdef __EMSCRIPTEN__
#include "game/web_bridge.h"
#include "platform/web_loop.h"
#include "platform/web_package.h"
#include "platform/web_storage.h"
#endif

namespace {

struct Args {
    bool headless = false, software = false, gallery = false, still = false;
    std::string script, data_dir, assets;
    int width = 1280, height = 720, exit_after = 0;
};

int usage() {
    std::cerr << "usage: velmora [--headless] [--script FILE] [--data-dir DIR] [--assets DIR] [--software] [--gallery]"
                 " [--size W H]\n";
    return 2;
}

bool to_int(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view s = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (s == "--headless") a.headless = true;
        else if (s == "--software") a.software = true;
        else if (s == "--gallery") a.gallery = true;
        else if (s == "--still") a.still = true;
        else if (s == "--script") { if (!next(a.script)) return false; }
        else if (s == "--data-dir") { if (!next(a.data_dir)) return false; }
        else if (s == "--assets") { if (!next(a.assets)) return false; }
        else if (s == "--size") {
            if (i + 2 >= argc || !to_int(argv[i + 1], a.width) || !to_int(argv[i + 2], a.height)) return false;
            i += 2;
        } else if (s == "--exit-after") {
            if (i + 1 >= argc || !to_int(argv[++i], a.exit_after)) return false;
        } else return false;
    }
    return true;
}

// The resource root: --assets, VELMORA_ASSETS, else beside the program.
std::filesystem::path resource_root(const Args& a) {
    if (!a.assets.empty()) return a.assets;
    if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p = base;
        SDL_free(base);
        return p;
    }
    return ".";
}

// Whether the window went to a screen someone can see: without one SDL may
// fall back to a video driver that draws nowhere, and the game would run
// unseen.
bool has_real_display(std::string* why) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view d = driver ? driver : "";
    if (d.empty() || d == "dummy" || d == "offscreen" || d == "evdev") {
        *why = "no display found (video driver '" + std::string(d) + "')";
        return false;
    }
    return true;
}

// On a Linux desktop a window needs an X or Wayland display named in the
// environment. Told before SDL starts, so the only line is ours, not the
// display and sound libraries' complaints while SDL probes them. A driver
// chosen by hand (SDL_VIDEODRIVER) is left to SDL.
bool display_named(std::string* why) {
#if defined(__linux__) && !defined(__ANDROID__)
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        *why = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    (void)why;
    return true;
}

// The window's icon from the asset tree (none when the picture is missing).
void set_window_icon(velmora::App& app) {
    constexpr const char* APP_ICON = "assets/ui/app_icon.png";
    if (!app.window()) return;
    if (auto img = velmora::assets().image(APP_ICON)) SDL_SetWindowIcon(app.window(), img->surface());
}

// A fresh temporary folder for a script run without --data-dir, so a test
// never touches the player's save.
std::filesystem::path temporary_data_dir() {
    std::error_code ec;
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "velmora-ui-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    Args args;
    if (!parse(argc, argv, args)) return usage();
    if (args.headless) {
        // No display and no sound device: SDL's dummy drivers.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    ShellOptions opt;
    opt.app.headless = args.headless;
    opt.app.software = args.software;
    opt.app.width = args.width;
    opt.app.height = args.height;
    opt.app.exit_after_frames = args.exit_after;
    opt.asset_root = resource_root(args);
    if (!args.script.empty() && args.data_dir.empty() && !std::getenv("VELMORA_DATA_DIR")) {
        opt.data_dir = temporary_data_dir();
        std::cerr << "velmora: data directory " << opt.data_dir.string() << '\n';
    } else {
        opt.data_dir = resolve_data_dir(args.data_dir);
    }
#ifdef __EMSCRIPTEN__
    // The page is the window, its canvas filling it; the data folder is the
    // browser's storage, read back before main ran.
    browser_window_size(&opt.app.width, &opt.app.height);
    // As on the desktop: the software renderer where no graphics processor
    // draws (a WebGL that the CPU emulates is the slower of the two).
    opt.app.software = opt.app.software || !browser_draws_with_gpu();
    opt.data_dir = WEB_DATA_DIR;
    keep_data_in_browser_storage();
    link_packed_twins(opt.asset_root);
#endif

    GameShell shell;
    std::string error;
    if ((!args.headless && !display_named(&error)) || !shell.init(opt, &error) ||
        (!args.headless && !has_real_display(&error))) {
        std::cerr << "velmora: cannot open a window (" << error
                  << "); without a display run headless: velmora --headless --script FILE\n";
        return 1;
    }

    // The start-up flow: registry, loading overlay, update check, settings.
    GameProgram program(shell, AppSettings::load(opt.asset_root / AppSettings::FILE_NAME));
    // The icon is no part of the first picture: it is decoded after it.
    Connection icon = shell.app().first_frame_presented.connect([&shell] { set_window_icon(shell.app()); });

    if (!args.script.empty()) {
        ScriptContext ctx;
        ctx.data_dir = opt.data_dir;
        ctx.out = &std::cout;
        if (args.gallery) shell.show_gallery();
        int status = 0;
        if (args.script == "-") {
            status = run_ui_script(shell, ctx, std::cin, std::cerr);
        } else {
            std::ifstream in(args.script);
            if (!in) {
                std::cerr << "velmora: cannot open " << args.script << '\n';
                return 2;
            }
            status = run_ui_script(shell, ctx, in, std::cerr);
        }
        shell.use_services(nullptr, nullptr, {});
        return status;
    }

    SystemClock clock;
    Random random(static_cast<uint64_t>(clock.now() * 1000));
    shell.start_own_services(clock, random, host_platform());
    if (args.gallery || args.still) shell.show(build_gallery(!args.still));
    else shell.show_first_screen();
    if (args.headless) {
        // Nothing to show and nobody to drive it: one frame and done.
        shell.app().advance(FRAME_SECONDS);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    install_web_bridge();
    run_in_browser(shell.app());
#endif
    shell.app().run();
    if (args.exit_after > 0) {
        std::cerr << "velmora: " << shell.app().renderer_name() << " renderer, first frame after " << shell.app().startup_seconds()
                  << " s; " << shell.app().presented_frames()
                  << " frames drawn, " << shell.app().skipped_frames() << " unchanged\n";
    }
    return 0;
}

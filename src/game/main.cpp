// velmora: the game. `velmora --help` lists the options (the table below);
// with --script and --headless it is also the end-to-end test and screenshot
// driver ("-" reads the script from stdin).
#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "asset_paths.h"
#include "core/clock.h"
#include "core/random.h"
#include "engine/app.h"
#include "engine/assets.h"
#include "kit/app_settings.h"
#include "game/gallery.h"
#include "game/game_program.h"
#include "game/game_shell.h"
#include "game/ui_script.h"
#include "platform/data_dir.h"
#include "platform/web_page.h"
#include "script/runner.h"
#include "script/stop_signals.h"

#ifdef __EMSCRIPTEN__
#include "game/web_bridge.h"
#include "platform/web_loop.h"
#include "platform/web_package.h"
#include "platform/web_storage.h"
#endif

namespace {

struct Args {
    bool headless = false, software = false, gallery = false, still = false, frame_check = false;
    std::string script, data_dir, assets;
    int width = 1280, height = 720, exit_after = 0;
};

#ifndef VELMORA_VERSION
#define VELMORA_VERSION "unknown"
#endif

// Every option with what it takes and what it does: the parser reads it and
// --help prints it, so the two cannot drift apart.
struct OptionHelp {
    const char* name;
    const char* value;
    const char* what;
};
constexpr OptionHelp OPTIONS[] = {
    {"--headless", "", "run with no window and no sound device"},
    {"--script", "FILE", "play a UI script (\"-\" reads it from standard input)"},
    {"--data-dir", "DIR", "keep the save and settings in DIR (also VELMORA_DATA_DIR)"},
    {"--assets", "DIR", "read the asset tree from DIR/assets (also VELMORA_ASSETS)"},
    {"--software", "", "draw with the software renderer even with a graphics card"},
    {"--gallery", "", "show the widget gallery"},
    {"--still", "", "the gallery without its moving parts"},
    {"--size", "W H", "open the window W x H pixels large (default 1280 720)"},
    {"--exit-after", "N", "quit after N frames and print how they were drawn"},
    {"--frame-check", "", "check every shown frame against a full redraw; stop at the first difference"},
    {"--version", "", "print the version and quit"},
    {"--help", "", "print this help and quit"},
};

void print_help(std::ostream& out) {
    out << "usage: velmora [OPTION]...\n"
           "Raise a beagle puppy in real time.\n\n";
    for (const OptionHelp& o : OPTIONS) {
        std::string left = std::string("  ") + o.name + (*o.value ? std::string(" ") + o.value : std::string());
        left.resize(std::max<std::size_t>(left.size() + 2, 22), ' ');
        out << left << o.what << '\n';
    }
}

// A command line that cannot run: one line naming what is wrong, status 2.
int bad_usage(const std::string& why) {
    std::cerr << "velmora: " << why << "\nTry 'velmora --help' for the options.\n";
    return 2;
}

bool to_int(std::string_view s, int& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

enum class Parsed { run, version, help, bad };

Parsed parse(int argc, char** argv, Args& a, std::string* why) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view s = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) {
                *why = "option '" + std::string(s) + "' needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](int& out) {
            if (i + 1 >= argc || !to_int(argv[i + 1], out)) {
                *why = "option '" + std::string(s) + "' needs a whole number";
                return false;
            }
            ++i;
            return true;
        };
        if (s == "--headless") a.headless = true;
        else if (s == "--software") a.software = true;
        else if (s == "--gallery") a.gallery = true;
        else if (s == "--still") a.still = true;
        else if (s == "--frame-check") a.frame_check = true;
        else if (s == "--version") return Parsed::version;
        else if (s == "--help" || s == "-h") return Parsed::help;
        else if (s == "--script") { if (!next(a.script)) return Parsed::bad; }
        else if (s == "--data-dir") { if (!next(a.data_dir)) return Parsed::bad; }
        else if (s == "--assets") { if (!next(a.assets)) return Parsed::bad; }
        else if (s == "--size") {
            if (!number(a.width) || !number(a.height)) {
                *why = "option '--size' needs a width and a height in pixels";
                return Parsed::bad;
            }
        } else if (s == "--exit-after") {
            if (!number(a.exit_after)) return Parsed::bad;
        } else {
            *why = (s.starts_with("-") ? "unknown option '" : "unexpected argument '") + std::string(s) + "'";
            return Parsed::bad;
        }
    }
    return Parsed::run;
}

// The resource root: --assets, VELMORA_ASSETS, else the program's own
// folder when the asset tree lies beside it (the build folder), else the
// installed layout's share/velmora beside the program's bin/.
std::filesystem::path resource_root(const Args& a) {
    if (!a.assets.empty()) return a.assets;
    if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) return env;
    if (char* base = SDL_GetBasePath()) {
        std::filesystem::path p = base;
        SDL_free(base);
        std::error_code ec;
        if (std::filesystem::is_directory(p / "assets", ec)) return p;
        const std::filesystem::path installed = p / ".." / "share" / "velmora";
        if (std::filesystem::is_directory(installed / "assets", ec)) return installed.lexically_normal();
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
    constexpr const char* APP_ICON = velmora::asset::ui::app_icon;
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
    std::string why;
    switch (parse(argc, argv, args, &why)) {
        case Parsed::bad: return bad_usage(why);
        case Parsed::version: std::cout << "velmora " << VELMORA_VERSION << '\n'; return 0;
        case Parsed::help: print_help(std::cout); return 0;
        case Parsed::run: break;
    }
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
    opt.app.frame_check = args.frame_check;
    opt.asset_root = resource_root(args);
    std::string data_dir_error;
    if (!args.script.empty() && args.data_dir.empty() && !std::getenv("VELMORA_DATA_DIR")) {
        opt.data_dir = temporary_data_dir();
        if (opt.data_dir.empty()) data_dir_error = "cannot make a temporary data folder";
        else std::cerr << "velmora: data directory " << opt.data_dir.string() << '\n';
    } else {
        opt.data_dir = resolve_data_dir(args.data_dir, &data_dir_error);
    }
#ifndef __EMSCRIPTEN__
    // Without a folder of its own the game would read and write wherever it
    // was started: it stops instead.
    if (opt.data_dir.empty()) {
        std::cerr << "velmora: " << data_dir_error << '\n';
        return 1;
    }
    // One game per data folder: a second one would load the same save and
    // write its stale pet over the first one's progress.
    std::string lock_error;
    const DataDirLock data_lock = DataDirLock::take(opt.data_dir, &lock_error);
    if (data_lock.busy()) {
        std::cerr << "velmora: " << lock_error << "; close it first\n";
        return 1;
    }
    if (!data_lock.held()) std::cerr << "velmora: " << lock_error << '\n';
#endif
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
        // SIGTERM and SIGINT end a scripted run (SDL would turn them into a
        // quit event no script looks at).
        install_script_stop_signals();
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
    if (!shell.app().frame_check_failure().empty()) {
        std::cerr << "velmora: " << shell.app().frame_check_failure() << '\n';
        return 1;
    }
    if (args.exit_after > 0) {
        std::cerr << "velmora: " << shell.app().renderer_name() << " renderer, first frame after " << shell.app().startup_seconds()
                  << " s; " << shell.app().presented_frames()
                  << " frames drawn, " << shell.app().skipped_frames() << " unchanged\n";
    }
    return 0;
}

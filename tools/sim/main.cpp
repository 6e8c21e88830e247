// velmora-sim: runs the pet simulation with no screen, from a scenario
// script or standard input. See src/script/runner.h for the commands.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "core/data_dir_lock.h"
#include "script/runner.h"
#include "script/stop_signals.h"

namespace {

// The returned 2 lets a bad command line end with `return usage()`; --help prints the same text
// but drops the value and exits 0.
int usage() {
    std::cerr << "usage: velmora-sim [--data-dir DIR] [SCRIPT]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data_dir;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // As the last argument, --data-dir has no value to take, so it falls through to the dash
        // test below and ends in the usage error.
        if (a == "--data-dir" && i + 1 < argc) {
            data_dir = argv[++i];
        } else if (a == "--help" || a == "-h") {
            usage();
            // A lone "-" is let through as a script name; it means standard input further down.
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usage();
        } else if (script.empty()) {
            script = std::string(a);
        } else {
            return usage();
        }
    }

    std::error_code ec;
    if (data_dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path(ec) / "velmora-sim-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so tmpl holds the real directory name
        // afterwards.
        if (!mkdtemp(tmpl.data())) {
            std::cerr << "velmora-sim: cannot make a temporary data directory\n";
            return 2;
        }
        data_dir = tmpl;
        std::cerr << "velmora-sim: data directory " << data_dir.string() << '\n';
    } else {
        std::filesystem::create_directories(data_dir, ec);
    }
    // As the game does: one run per data folder.
    std::string lock_error;
    // Taken once the folder step is done, and kept in a named local so that it lives until main
    // returns, after the script has run.
    const velmora::DataDirLock lock = velmora::DataDirLock::take(data_dir, &lock_error);
    if (lock.busy()) {
        std::cerr << "velmora-sim: " << lock_error << '\n';
        return 2;
    }

    velmora::ScriptContext ctx;
    ctx.data_dir = data_dir;
    ctx.out = &std::cout;
    velmora::ScriptRunner runner(ctx, velmora::standard_commands());
    velmora::install_script_stop_signals();

    // The runner's result becomes the exit status.
    if (script.empty() || script == "-") return runner.run_script(std::cin, std::cerr);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "velmora-sim: cannot open " << script << '\n';
        return 2;
    }
    return runner.run_script(in, std::cerr);
}

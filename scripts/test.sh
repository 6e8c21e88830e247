#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test headless: the
# main build first (with its install test) and its Debian package, then
# three checking builds side by side:
#   build-asan   the whole game (engine and game tests, scenarios, UI
#                scripts) under the address, leak and undefined-behaviour
#                sanitizers (gcc), its pictures and sounds linked from the
#                main build's asset cache; its UI scripts run at the desktop
#                window size only (the main build runs them at the phone's
#                size too);
#   build-clang  the simulation built by clang with the address and
#                undefined-behaviour sanitizers, float-to-integer overflow
#                included, and its tests (the simulation's unit tests run
#                under the sanitizers here only);
#   the same clang build's libFuzzer targets, each run for a minute from its
#   seed corpus in fuzz/corpus;
#   clang-tidy's checks over src/ (scripts/tidy.sh);
# then the browser build in headless Chromium. The web build's libraries
# (scripts/web/build_deps.sh, some minutes on a fresh machine) are built
# from the start, beside all of that at a lower priority, so they take the
# cores the steps above leave idle. VELMORA_JOBS caps the cores the checks
# use (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
logs=$(mktemp -d)
web=1
if [ "${VELMORA_SKIP_WEB:-0}" = 1 ]; then web=0; fi
if [ $web = 1 ]; then
    nice -n 10 bash scripts/web/build_deps.sh >"$logs/web_deps.log" 2>&1 & web_deps_pid=$!
fi
# Every build here treats a compiler warning as an error.
bash scripts/build.sh -DVELMORA_WERROR=ON
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=${VELMORA_JOBS:-$(nproc)}
status=0
ctest --preset default -j"$jobs" || status=1

# The Debian package of that build, checked by lintian (the installed game
# itself ran above from a scratch prefix: install.runs_from_its_prefix).
VELMORA_SKIP_SETUP=1 bash scripts/package.sh || status=1

# The one leak that is SDL's own (see scripts/lsan.supp) is not ours to fix.
sanitizer_env=(ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    "LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0"
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
# The sanitizer build is the longest of the three and may take every core:
# the other two are given a quarter each, and once they are done it has the
# machine to itself (on two cores a fixed half would leave one idle).
quarter=$(( jobs > 7 ? jobs / 4 : 1 ))

asan_build() {
    cmake --preset asan -DVELMORA_WERROR=ON >/dev/null
    # The generators run during the build; leaks in their libraries do not
    # fail it.
    ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan -j"$jobs"
    env "${sanitizer_env[@]}" ctest --preset asan -j"$jobs"
}

clang_build() {
    cmake --preset clang-fuzz -DVELMORA_WERROR=ON >/dev/null
    cmake --build build-clang -j"$quarter"
    env "${sanitizer_env[@]}" ctest --preset clang-fuzz -j"$quarter"
    # A minute of each fuzzer, all four at once; new inputs go to a scratch
    # folder, not to the corpus in the repository.
    local pids=() name
    for name in save_loader script_parser ini_reader manifest; do
        rm -rf "build-clang/fuzz-work/$name" && mkdir -p "build-clang/fuzz-work/$name"
        env "${sanitizer_env[@]}" "build-clang/fuzz/fuzz_$name" "build-clang/fuzz-work/$name" "fuzz/corpus/$name" \
            -max_total_time=60 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="build-clang/fuzz-work/$name-" >"$logs/fuzz_$name.log" 2>&1 &
        pids+=($!)
    done
    local failed=0 i=0
    for name in save_loader script_parser ini_reader manifest; do
        if ! wait "${pids[$i]}"; then
            echo "fuzz_$name found a fault:"; tail -n 60 "$logs/fuzz_$name.log"; failed=1
        else
            echo "fuzz_$name: $(grep -m1 'stat::number_of_executed_units' "$logs/fuzz_$name.log" | awk '{print $2}') runs, no fault"
        fi
        i=$((i + 1))
    done
    return $failed
}

asan_build >"$logs/asan.log" 2>&1 & asan_pid=$!
clang_build >"$logs/clang.log" 2>&1 & clang_pid=$!
# clang-tidy's bug-prone and performance checks over src/, from the main build's compile commands.
VELMORA_JOBS=$quarter bash scripts/tidy.sh build >"$logs/tidy.log" 2>&1 & tidy_pid=$!
wait $asan_pid || { echo "sanitizer build (build-asan) failed:"; tail -n 200 "$logs/asan.log"; status=1; }
wait $clang_pid || { echo "clang build (build-clang) failed:"; tail -n 200 "$logs/clang.log"; status=1; }
wait $tidy_pid || status=1
cat "$logs/tidy.log"
grep -h '^fuzz_' "$logs/clang.log" || true

# ---- the browser build and its tests -----------------------------------------
# The game built for the browser (libraries from their cached prefix, the
# asset tree from build/ above), then driven in headless Chromium; then the
# page's pixels against the game's full frame at several device pixel
# ratios. Each ends with the line "N passed, N failed". VELMORA_SKIP_WEB=1
# leaves them out.
if [ $web = 1 ]; then
    # The libraries' own build, started above; a failure there shows its log
    # (and scripts/web/build.sh tries them once more).
    wait $web_deps_pid || { echo "web libraries (scripts/web/build_deps.sh) failed:"; tail -n 60 "$logs/web_deps.log"; }
    grep -h '^build_deps:' "$logs/web_deps.log" || true
    if bash scripts/web/build.sh; then
        node tests/web/browser_test.mjs build-web/site || status=1
        node tests/web/pixels_test.mjs build-web/site || status=1
    else
        echo "web build failed"
        echo "0 passed, 1 failed"
        status=1
    fi
fi
exit $status

#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test headless: the
# main build, then the simulation again under the address and
# undefined-behaviour sanitizers, then the browser build in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)
status=0
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600 || status=1

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SIM_ONLY=ON \
    -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 600 || status=1

# ---- the browser build and its tests -----------------------------------------
# The game built for the browser (libraries from their cached prefix, the
# asset tree from build/ above), then driven in headless Chromium. Its last
# line reads "N passed, N failed". VELMORA_SKIP_WEB=1 leaves it out.
if [ "${VELMORA_SKIP_WEB:-0}" != 1 ]; then
    if bash scripts/web/build.sh; then
        node tests/web/browser_test.mjs build-web/site || status=1
    else
        echo "web build failed"
        echo "0 passed, 1 failed"
        status=1
    fi
fi
exit $status

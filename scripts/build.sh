#!/usr/bin/env bash
# Configures and builds everything into build/ (the game, velmora-sim, the
# asset tree, the tests and benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake --preset default -B "$BUILD_DIR" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)"

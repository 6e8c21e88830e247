#!/usr/bin/env bash
# clang-tidy over the game's own sources (src/), with the checks of
# .clang-tidy, from the compile commands of a build folder (default build/).
# Any finding fails. VELMORA_JOBS caps the cores (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${VELMORA_JOBS:-$(nproc)}
[ -f "$build/compile_commands.json" ] || { echo "tidy: no $build/compile_commands.json (build first)"; exit 1; }
log=$(mktemp)
# The file pattern is anchored at this checkout's src/, so the asset
# generator's own src/ folder is left to its own habits.
if ! run-clang-tidy-14 -p "$build" -j "$jobs" -quiet "^$PWD/src/" >"$log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E 'warning:|error:' | sort -u | head -n 60
    echo "tidy: findings in src/ (above)"
    rm -f "$log"
    exit 1
fi
rm -f "$log"
echo "tidy: src/ clean"

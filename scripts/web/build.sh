#!/usr/bin/env bash
# Builds the game for the browser into build-web/site (index.html,
# velmora.js, velmora.wasm, velmora.data and its loader). First the libraries
# into their cached prefix (scripts/web/build_deps.sh), then the asset tree
# through the native build in build/ (already there after scripts/build.sh),
# then the "web" preset. Serve the result with: node scripts/web/serve.mjs
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
cores=$(nproc)
jobs=${VELMORA_WEB_JOBS:-$(( cores < 5 ? cores : 5 ))}

prefix=$(VELMORA_WEB_JOBS=$jobs bash scripts/web/build_deps.sh | tail -1)

# The asset tree is drawn by the native generator (its own cache makes a run
# without changes cheap).
if [ ! -f build/build.ninja ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j"$jobs" --target assets velmora_sounds

if [ ! -f build-web/build.ninja ]; then
    cmake --preset web -DVELMORA_WEB_DEPS="$prefix" >/dev/null
fi
cmake --build --preset web -j"$jobs"
echo "web build: $(pwd)/build-web/site"

#!/usr/bin/env bash
# Builds the Debian package: sets up the machine and builds as
# scripts/build.sh does, then packs the installed layout (cmake/install.cmake)
# into build/velmora_VERSION_ARCH.deb, with its dependencies worked out from
# the libraries the game links, and checks it with lintian (an error fails).
# Install it with: sudo apt install ./build/velmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [ "${VELMORA_SKIP_SETUP:-0}" != 1 ]; then
    bash scripts/setup.sh
    bash scripts/build.sh
fi
rm -f "$BUILD_DIR"/velmora_*.deb
log=$(mktemp)
if ! (cd "$BUILD_DIR" && cpack -G DEB) >"$log" 2>&1; then
    cat "$log"; rm -f "$log"; exit 1
fi
rm -f "$log"
deb=$(ls "$BUILD_DIR"/velmora_*.deb)
echo "package: $deb ($(du -h "$deb" | cut -f1))"
# lintian warns when run as root; that line is not about the package.
status=0
report=$(lintian --fail-on error "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
if [ $status -ne 0 ]; then echo "lintian: errors in $deb"; exit 1; fi
echo "lintian: no errors"

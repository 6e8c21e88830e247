#!/usr/bin/env bash
# Sets up the machine, builds everything and starts the game. Arguments are
# passed to the game (for instance --software or --data-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ -x build/velmora ]; then
    exec build/velmora "$@"
fi
# Without the game window, the scenario runner shows a puppy's adoption.
exec build/velmora-sim examples/adopt.vsim

#!/usr/bin/env bash
# Sets up, builds and runs every test (a throwaway MariaDB server included).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$(mktemp -d /tmp/xdg.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
cd "$BUILD"
ctest --output-on-failure --no-tests=error -j "${JOBS:-$(nproc)}" "$@"

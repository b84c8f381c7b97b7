#!/usr/bin/env bash
# Configures and builds into ./build (or $BUILD_DIR). Arguments name the
# targets to build (e.g. "tradedocs" for the program alone); none builds
# everything, tests and benchmarks included. The folder is configured at every
# build; with BUILD_CONFIGURE=when-needed (the run command) only when it is not
# configured yet, and otherwise the build runs CMake again by itself when a
# build file changed.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
JOBS=${JOBS:-$(nproc)}
LAUNCH=()
# Checkouts in other folders share the cache: paths are hashed relative to the
# checkout's parent, and the build folder's own path stays out of the hash.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$ROOT")}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
command -v ccache >/dev/null && LAUNCH=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [[ "${BUILD_CONFIGURE:-always}" != when-needed || ! -f "$BUILD/build.ninja" ]]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${LAUNCH[@]}"
fi
TARGETS=()
(($#)) && TARGETS=(--target "$@")
cmake --build "$BUILD" -j "$JOBS" "${TARGETS[@]}"

#!/usr/bin/env bash
# COMMIT [bench_taxlist's arguments, e.g. --reps=9]: the tax-invoice list's
# F5 of this checkout against the program of COMMIT, in turns (bench/taxlist.cpp).
#
# The program of COMMIT is checked out into a temporary git worktree, this
# checkout's bench/ copied over its own, and only bench_taxlist built there,
# in a build folder inside that worktree (ccache makes the files both share
# quick). This checkout's bench_taxlist is built into ./build (or
# $BUILD_DIR). One server is started for both and its data prepared once;
# the two programs then run in turns against it. The worktree, its build and
# the server are removed whatever ends the run (INT, TERM, HUP included).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COMMIT=${1:?usage: $0 COMMIT [--reps=N]}
shift
NAME=$(git -C "$ROOT" rev-parse --short "$COMMIT^{commit}")
TMP=$(mktemp -d "${TMPDIR:-/tmp}/bench-taxlist-XXXXXX")
TREE="$TMP/tree"
STEP=""

# Runs a long step (a build, the benchmark) in the background in a process
# group of its own, so that a signal reaches the trap at once and the trap
# ends the whole step.
step() {
  setsid "$@" &
  STEP=$!
  local rc=0
  wait "$STEP" || rc=$?
  STEP=""
  return "$rc"
}

cleanup() {
  trap - EXIT INT TERM HUP
  if [[ -n "$STEP" ]]; then
    kill -TERM -- "-$STEP" 2>/dev/null || true
    wait "$STEP" 2>/dev/null || true
  fi
  bash "$ROOT/scripts/test-mariadb.sh" stop "$TMP/server" >/dev/null 2>&1 || true
  git -C "$ROOT" worktree remove --force "$TREE" >/dev/null 2>&1 || true
  rm -rf "$TMP"
  git -C "$ROOT" worktree prune >/dev/null 2>&1 || true
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

echo "building bench_taxlist of this checkout"
step bash "$ROOT/scripts/build.sh" bench_taxlist >"$TMP/build-ours.log" 2>&1 || { tail -30 "$TMP/build-ours.log" >&2; exit 1; }
echo "building bench_taxlist of $NAME in $TREE"
git -C "$ROOT" worktree add --detach "$TREE" "$COMMIT" >/dev/null 2>&1 || { echo "could not check out $COMMIT into $TREE" >&2; exit 1; }
rm -rf "$TREE/bench"
cp -r "$ROOT/bench" "$TREE/bench"
BUILD_DIR="$TREE/build" step bash "$TREE/scripts/build.sh" bench_taxlist >"$TMP/build-$NAME.log" 2>&1 \
  || { tail -30 "$TMP/build-$NAME.log" >&2; exit 1; }

echo "starting the server"
bash "$ROOT/scripts/test-mariadb.sh" start "$TMP/server" >/dev/null
OURS="${BUILD_DIR:-$ROOT/build}/bench/bench_taxlist"
step nice -n -5 "$OURS" --socket="$(cat "$TMP/server/socket")" --against="$TREE/build/bench/bench_taxlist" --label="$NAME" "$@"

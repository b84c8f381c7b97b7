#!/usr/bin/env bash
# The README's run command as a new user meets it (run under xvfb-run): a
# fresh home folder, except that an interrupted first preparation of the local
# database server left a half-made data folder and a temporary folder behind.
# The run must recover, show the build's output, bring up the login window and
# end with 0 through the exit item. Usage: run-first-time.sh HOME_DIR BUILD_DIR
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
HOME_DIR=$1
BUILD_DIR=$2

rm -rf "$HOME_DIR"
SRV="$HOME_DIR/.local/share/tradedocs/mariadb"
# What an interrupted mariadb-install-db leaves: system tables half written.
mkdir -p "$SRV/data/mysql" "$SRV/data.preparing.x1y2z3/data/mysql"
echo "half" > "$SRV/data/mysql/user.frm"
echo "half" > "$SRV/data.preparing.x1y2z3/data/mysql/db.frm"

OUT="$HOME_DIR/run-output.txt"
HOME="$HOME_DIR" XDG_CONFIG_HOME= XDG_DATA_HOME= RUN_SKIP_SETUP=1 BUILD_DIR="$BUILD_DIR" \
  bash "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots" >"$OUT" 2>&1
rc=$?
cat "$OUT"
fail() { echo "run-first-time: $*" >&2; exit 1; }
((rc == 0)) || fail "the run ended with $rc"
grep -q '^Building the program in ' "$OUT" || fail "the run did not say it builds"
# (the program is built already: no first build is ahead)
! grep -q 'several minutes' "$OUT" || fail "the run announced a first build with the program built"
grep -Eq '^ninja: no work to do\.|^Building: [0-9]+/[0-9]+ steps' "$OUT" || fail "the build's progress was not shown"
grep -q 'An incomplete database folder was set aside' "$OUT" || fail "the half-made data folder was not set aside"
[[ -f "$SRV/data/.prepared" ]] || fail "the new data folder carries no completion mark"
ls -d "$SRV"/data.incomplete.* >/dev/null 2>&1 || fail "the half-made folder is gone instead of set aside"
! ls -d "$SRV"/data.preparing.* "$SRV"/install-tmp.* >/dev/null 2>&1 || fail "temporary folders were left behind"
echo "run-first-time: recovered, logged in and ended with 0"

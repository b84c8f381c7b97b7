#!/usr/bin/env bash
# The README's run command with the real program (run under tests/xvfb.sh),
# ended as a user chooses to end it, each run after the first in a home
# folder whose server and database are prepared:
# - leaving at the login window (Escape, then 예) ends the run with 0 and no
#   word of its own, as the exit item does;
# - a second run while the program runs shares the server; its program's
#   notice ends it, and the run says in plain words that the program already
#   runs, ending with the program's status (2); the first run then ends with 0
#   through the exit item, leaving no server behind.
# Usage: run-program-ends.sh HOME_DIR BUILD_DIR
TEST_NAME=run-program-ends
source "$(dirname "$0")/run-real-home.sh"
# What a run prints before its program starts, the database made (the build
# is done: the program is built before the tests run).
built="Building the program in $BUILD_DIR
ninja: no work to do."

# (the first run prepares the server and the database)
RUN_LEAVE_AT_LOGIN=1 bash "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots-first" >"$HOME_DIR/run-first.txt" 2>&1 \
  || fail "the first run, left at the login window, ended with $?: $(cat "$HOME_DIR/run-first.txt")"

RUN_LEAVE_AT_LOGIN=1 bash "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots-leave" >"$HOME_DIR/run-leave.txt" 2>&1
rc=$?
((rc == 0)) || fail "the run left at the login window ended with $rc: $(cat "$HOME_DIR/run-leave.txt")"
[[ "$(cat "$HOME_DIR/run-leave.txt")" == "$built" ]] \
  || fail "the run left at the login window said: $(cat "$HOME_DIR/run-leave.txt")"
! pgrep -f -- "--datadir=$SRV/data" >/dev/null || fail "the local server is still running after the login window was left"

RUN_SECOND=1 bash "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots-second" >"$HOME_DIR/run-main.txt" 2>&1
rc=$?
((rc == 0)) || fail "the run that a second one met ended with $rc: $(cat "$HOME_DIR/run-main.txt")"
second=$(cat "$HOME_DIR/shots-second/second-run.txt")
[[ "$(cat "$HOME_DIR/shots-second/second-run.rc")" == 2 ]] \
  || fail "the second run ended with $(cat "$HOME_DIR/shots-second/second-run.rc"): $second"
want="$built
Another run of the program uses the local database server; this run shares it.
run.sh: the program is already running for this user (its window is open); this run did not start a second one
The local database server keeps running for another run of the program that uses it."
[[ "$second" == "$want" ]] || fail "the second run said:
$second
instead of:
$want"
! pgrep -f -- "--datadir=$SRV/data" >/dev/null || fail "the local server is still running after the program ended"
echo "run-program-ends: leaving at the login window ended the run with 0; a second run told that the program already runs"

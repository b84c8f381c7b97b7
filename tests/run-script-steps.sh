#!/usr/bin/env bash
# The README's run command (scripts/run.sh) around a stand-in program
# (tests/run-script-standin.sh), with fresh home folders:
# - the first-build notice shows before a build of an unbuilt program only, a
#   later build says how many steps it runs, and a run with nothing to build
#   says neither; a run with nothing to configure shows no output of CMake's
#   configuration, a run for which CMake configures again shows it;
# - Ctrl+C (SIGINT to the run's process group, as the terminal sends it) while
#   the first run prepares its database ends the run with 130 without
#   starting the program and stops the local server; the next run makes the
#   database again and starts the program;
# - the program's own non-zero exit status is the run's, told as such;
# - a server of the data folder that an earlier run left running (the run
#   killed outright; or started by an earlier version of the script, holding
#   the run's lock) is stopped, and the run says so;
# - a run that finds another one preparing the server says that it waits,
#   and goes on once the other is done;
# - a second run while the program runs shares the local server, and leaves
#   it running for the first, which stops it when it ends.
# Usage: run-script-steps.sh WORK_DIR
set -uo pipefail
STANDIN=$1
source "$(dirname "$0")/run-script-standin.sh"
trap stop_standin_servers EXIT
fail() { echo "run-script-steps: $*" >&2; exit 1; }
# (a database once made stays: no run here needs to make it again)
export PROGRAM_ACTION=keep
# Nothing left behind by the last run in the home folder.
clean() { # home what
  local left
  left=$(left_behind "$1")
  [[ -z "$left" ]] || fail "$2: $left"
}

# --- the build's notice, with a database server of the settings (no local one)
HOMEB="$STANDIN/home-build"
mkdir -p "$HOMEB/.config/tradedocs/settings"
printf '[서버정보]\nIP=db.example\n' > "$HOMEB/.config/tradedocs/settings/타리계산서CS_벨란Soft.ini"
out=$(run "$HOMEB") || fail "the first run ended with $?: $out"
grep -q 'several minutes' <<<"$out" || fail "the first build was not announced: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start: $out"
out=$(run "$HOMEB") || fail "the second run ended with $?: $out"
! grep -Eq 'several minutes|Rebuilding' <<<"$out" || fail "a run with nothing to build announced a build: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start again: $out"
! grep -q '^-- ' <<<"$out" || fail "a run with nothing to configure showed CMake's configuration: $out"
touch "$STANDIN/proj/tradedocs.sh"
out=$(run "$HOMEB") || fail "the run after a change ended with $?: $out"
grep -q 'Rebuilding what changed since the last build: 1 build step\.' <<<"$out" || fail "the rebuild was not told: $out"
! grep -q 'several minutes' <<<"$out" || fail "a rebuild was announced as a first build: $out"
! grep -q '^-- ' <<<"$out" || fail "a rebuild with nothing to configure showed CMake's configuration: $out"
touch "$STANDIN/proj/CMakeLists.txt"
out=$(run "$HOMEB") || fail "the run after a change of a build file ended with $?: $out"
grep -q '^-- Configuring done' <<<"$out" || fail "CMake's configuration after a change of a build file was not shown: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start after CMake configured again: $out"

# --- Ctrl+C as the first file of the first run's database starts loading,
# which the client then loads (the mariadb client carries on after Ctrl+C
# unless a statement is running).
HOMED="$STANDIN/home-db"
SRV=$(server_folder "$HOMED")
out=$(CUT=mariadb:file:INT run "$HOMED"); rc=$?
((rc == 130)) || fail "the interrupted run ended with $rc, not 130: $out"
[[ -e "$STANDIN/cut.done" ]] || fail "the preparation was not interrupted: $out"
grep -q 'run.sh: interrupted' <<<"$out" || fail "the interrupt was not told: $out"
! grep -q 'stand-in program started' <<<"$out" || fail "the program started after the interrupt: $out"
clean "$HOMED" "after Ctrl+C"
out=$(run "$HOMED") || fail "the run after the interrupt ended with $?: $out"
grep -q 'was left half-made by an interrupted preparation; making it again' <<<"$out" \
  || fail "the database left by the interrupt was not made again: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start after the database was made again: $out"
clean "$HOMED" "after the program ended"

# --- the program's own exit status
echo exit3 > "$STANDIN/program-action"
out=$(run "$HOMED"); rc=$?
((rc == 3)) || fail "the run of a program that ended with 3 ended with $rc: $out"
grep -q '^run.sh: the program ended with status 3$' <<<"$out" || fail "the program's status was not told: $out"
! grep -q 'failed at line' <<<"$out" || fail "the program's status was told as a failure of the script: $out"
clean "$HOMED" "after the program ended with 3"

# --- a server left running by a run killed outright while the program ran
echo kill-run > "$STANDIN/program-action"
out=$(run "$HOMED"); rc=$?
((rc == 137)) || fail "the killed run ended with $rc: $out"
pid=$(pgrep -f -- "--datadir=$SRV/data") || fail "the killed run left no server to find: $out"
out=$(run "$HOMED") || fail "the run after the killed one ended with $?: $out"
grep -qx "Stopping the database server an earlier run left running (pid $pid)." <<<"$out" \
  || fail "the server the killed run left was not stopped with a word: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start after the server left running: $out"
clean "$HOMED" "after the server left running was stopped"

# --- a server started by an earlier version of the script, which gave it the
# run's lock
(
  exec 9>"$SRV/.lock"
  flock 9
  mariadbd --no-defaults --datadir="$SRV/data" --tmpdir="$SRV/tmp" --user="$(id -un)" --skip-networking --socket="$SRV/mysqld.sock" \
    --pid-file="$SRV/mariadbd.pid" --log-error="$SRV/error.log" --skip-log-bin --innodb-buffer-pool-size=64M \
    </dev/null >/dev/null 2>&1 &
  echo $! > "$STANDIN/old-server.pid"
)
pid=$(cat "$STANDIN/old-server.pid")
# (up, so that it stops on SIGTERM; at most five minutes)
for _ in $(seq 3000); do mariadb-admin --no-defaults --socket="$SRV/mysqld.sock" ping >/dev/null 2>&1 && break; sleep 0.1; done
mariadb-admin --no-defaults --socket="$SRV/mysqld.sock" ping >/dev/null 2>&1 || fail "the server of the earlier version did not come up"
flock -n "$SRV/.lock" true && fail "the server of the earlier version does not hold the lock"
out=$(run "$HOMED") || fail "the run after a server of an earlier version ended with $?: $out"
grep -qx "Stopping the database server an earlier run left running (pid $pid), which holds the lock of $SRV." <<<"$out" \
  || fail "the server holding the lock was not stopped with a word: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start after the server holding the lock: $out"
clean "$HOMED" "after the server holding the lock was stopped"

# --- another run preparing the server: it holds the lock alone until the run
# has said that it waits (or has ended), then lets it go
waiting='Waiting for another run of the program, which is preparing the local database server (at most 180 seconds).'
rm -f "$STANDIN/other.holds" "$STANDIN/other.done" "$STANDIN/run.out"
flock -x "$SRV/.lock" bash -c ': >"$0/other.holds"; until [[ -e "$0/other.done" ]]; do sleep 0.1; done' "$STANDIN" &
holder=$!
until [[ -e "$STANDIN/other.holds" ]]; do
  kill -0 "$holder" 2>/dev/null || fail "the other run could not take the lock"
  sleep 0.1
done
run "$HOMED" >"$STANDIN/waited.out" &
runner=$!
until grep -qxF "$waiting" "$STANDIN/run.out" 2>/dev/null; do
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
: >"$STANDIN/other.done"
wait "$runner"; rc=$?
wait "$holder"
out=$(cat "$STANDIN/waited.out")
((rc == 0)) || fail "the run after the other one ended with $rc: $out"
grep -qxF "$waiting" <<<"$out" || fail "the wait for the other run was not told: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start after the wait: $out"
clean "$HOMED" "after the wait"

# --- a second run while the program runs
echo share > "$STANDIN/program-action"
out=$(run "$HOMED") || fail "the run that the second one shared ended with $?: $out"
shared=$(cat "$STANDIN/shared-run.out")
[[ "$(cat "$STANDIN/shared-run.rc")" == 0 ]] || fail "the second run ended with $(cat "$STANDIN/shared-run.rc"): $shared"
grep -qx 'Another run of the program uses the local database server; this run shares it.' <<<"$shared" \
  || fail "the second run did not say that it shares the server: $shared"
grep -q 'stand-in program started' <<<"$shared" || fail "the second run did not start the program: $shared"
grep -qx 'The local database server keeps running for another run of the program that uses it.' <<<"$shared" \
  || fail "the second run did not say that it leaves the server running: $shared"
[[ "$(cat "$STANDIN/after-shared")" == answers ]] || fail "the second run stopped the first run's server: $shared"
clean "$HOMED" "after the run the second one shared"
echo "run-script-steps: the build announced and configured only when it runs; Ctrl+C stopped the run; the program's status passed on; servers left running stopped; a live run waited for or shared"

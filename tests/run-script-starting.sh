#!/usr/bin/env bash
# The README's run command (scripts/run.sh) around a stand-in program
# (tests/run-script-standin.sh), ended while the local server starts: by
# SIGTERM to the run's script, by Ctrl+C (SIGINT to its process group) and by a
# closed terminal (SIGHUP to its process group), each as the real server has
# just been started (the first check whether it answers) and while a server
# still loads and ignores SIGTERM (the stand-in server). Each run must end by
# the signal, kill a server still loading at once, with no SIGTERM to wait
# out (its log tells no signal, and the run ends well within the 20 seconds
# that a server given SIGTERM has to end), and leave nothing behind, and the
# next run must come up. Ended
# by SIGTERM or Ctrl+C it prints nothing after the build's output but its own
# line; a closed terminal shows nothing at all (bash may tell there that the
# hang-up ended the tool under way), so there its last line is the run's.
# Usage: run-script-starting.sh WORK_DIR
set -uo pipefail
STANDIN=$1
source "$(dirname "$0")/run-script-standin.sh"
trap stop_standin_servers EXIT
fail() { echo "run-script-starting: $*" >&2; exit 1; }

HOMES="$STANDIN/home"
SRV=$(server_folder "$HOMES")
out=$(run "$HOMES") || fail "the first run ended with $?: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the first run did not start the program: $out"
# From here on the data folder and the database are there: a run builds
# nothing, starts the server and, cut, says only that it was interrupted.
want_out="Building the program in $STANDIN/build
ninja: no work to do.
run.sh: interrupted"

cases=()
for sig in TERM INT HUP; do cases+=("mariadbd:1:$sig" "mariadb-admin:1:$sig"); done
for cut in "${cases[@]}"; do
  sig=${cut##*:}
  log_start=$(($(stat -c %s "$SRV/error.log") + 1))
  out=$(CUT="$cut" run "$HOMES"); rc=$?
  ended=$(date +%s.%N)
  [[ -s "$STANDIN/cut.done" ]] || fail "the run was not cut at $cut: $out"
  took=$(awk -v a="$(cat "$STANDIN/cut.done")" -v b="$ended" 'BEGIN { printf "%.1f", b - a }')
  # A run that gives a server still loading SIGTERM and waits for it to end
  # (which it does not) ends 20 seconds after the cut at the earliest, however
  # idle the machine; one that kills it at once ends in well under a second
  # on an idle machine, and took 7 on a busy one.
  awk -v t="$took" 'BEGIN { exit !(t < 15) }' || fail "the run cut at $cut took $took s to end (it waited for the server): $out"
  ((rc == 128 + $(kill -l "$sig"))) || fail "the run cut at $cut ended with $rc: $out"
  if [[ "$sig" == HUP ]]; then
    [[ "$(tail -n 1 <<<"$out")" == "run.sh: interrupted" ]] || fail "the run cut at $cut ended saying: $out"
  else
    [[ "$out" == "$want_out" ]] || fail "the run cut at $cut said:
$out
instead of:
$want_out"
  fi
  log=$(tail -c +"$log_start" "$SRV/error.log")
  if [[ "$cut" == mariadbd:* ]]; then
    [[ "$log" == "stand-in server: loading" ]] || fail "the server's log of the run cut at $cut: $log"
  else
    ! grep -Eq 'Status information:|got signal' <<<"$log" || fail "a signal reached the server of the run cut at $cut: $log"
  fi
  left=$(left_behind "$HOMES")
  [[ -z "$left" ]] || fail "the run cut at $cut left behind: $left
$out"
  out=$(run "$HOMES") || fail "the run after the cut at $cut ended with $?: $out"
  grep -q 'stand-in program started' <<<"$out" || fail "the run after the cut at $cut did not start the program: $out"
  ! grep -Eq 'Waiting for|Stopping the database server' <<<"$out" || fail "the run after the cut at $cut met a run or server: $out"
done
echo "run-script-starting: the run ended within seconds at ${#cases[@]} cuts while the server starts, saying only that it was interrupted"

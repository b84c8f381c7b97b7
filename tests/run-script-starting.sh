#!/usr/bin/env bash
# The README's run command (scripts/run.sh) around a stand-in program
# (tests/run-script-standin.sh), ended while the local server starts: by
# SIGTERM to the run's script, by Ctrl+C (SIGINT to its process group) and by a
# closed terminal (SIGHUP to its process group), each as the real server has
# just been started (the first check whether it answers) and while a server
# still loads and ignores SIGTERM (the stand-in server). Each run must end by
# the signal and kill the server it started at once: its own steps (its trace)
# show the server killed (SIGKILL) before anything else reaches it and before
# the run waits for anything, and the server's log shows no signal it got and
# no shutdown. It must leave nothing behind, and the next run must come up.
# Ended by SIGTERM or Ctrl+C it prints nothing after the build's output but
# its own line; a closed terminal shows nothing at all (bash may tell there
# that the hang-up ended the tool under way), so there its last line is the
# run's. The two points run in two lanes at once.
# Usage: run-script-starting.sh WORK_DIR
set -uo pipefail
STANDIN=$1
source "$(dirname "$0")/run-script-standin.sh"
trap stop_standin_servers EXIT
fail() { echo "run-script-starting: $*" >&2; exit 1; }
# (the database, made by the first run, stays)
export PROGRAM_ACTION=keep

# The first run prepares the data folder and the database; the lanes start
# from a copy of its data folder.
out=$(REAL_TOOLS=1 run "$STANDIN/home") || fail "the first run ended with $?: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the first run did not start the program: $out"
keep_prepared_data "$STANDIN/home" || fail "the first run's data folder could not be kept"

# What the run's trace shows of its ending after the cut, from the handler of
# the signal on, up to the SIGKILL of the server (pid): what it did to the
# server or how it waited before that kill; nothing when it killed the server
# first and at once.
kill_waited() { # pid
  awk -v pid="$1" '
    !handled { handled = /^\++ on_signal [A-Z]+$/; next }
    !/^\+/ { next }
    { sub(/^\++ /, "") }
    $1 == "kill" && $NF == pid {
      if ($2 == "-KILL" || $2 == "-9" || ($2 == "-s" && $3 == "KILL")) killed = 1
      else told = "it sent the server \"" $0 "\" before it killed it"
      exit
    }
    $1 ~ /^(sleep|wait|timeout|admin|mariadb-admin)$/ || ($1 == "read" && / -t/) {
      told = "it waited (\"" $0 "\") before it killed the server"; exit
    }
    END {
      if (!handled) told = "its trace shows no handler of the signal"
      else if (!killed && told == "") told = "it did not kill the server"
      if (told != "") print told
    }' "$STANDIN/run.trace"
}

# In a lane: a first run, then each cut at the point and the run after it.
# From the first run on the data folder and the database are there: a run
# builds nothing, starts the server and, cut, says only that it was
# interrupted.
cut_at() { # point
  local point=$1 home="$STANDIN/home" srv sig cut out rc log log_start waited left want_out
  srv=$(server_folder "$home")
  want_out="Building the program in $STANDIN/build
ninja: no work to do.
run.sh: interrupted"
  out=$(REAL_TOOLS=1 run "$home") || fail "the first run of the lane ended with $?: $out"
  for sig in TERM INT HUP; do
    cut="$point:$sig"
    log_start=$(($(stat -c %s "$srv/error.log") + 1))
    out=$(CUT="$cut" RUN_TRACE=1 run "$home"); rc=$?
    [[ -e "$STANDIN/cut.done" ]] || fail "the run was not cut at $cut: $out"
    ((rc == 128 + $(kill -l "$sig"))) || fail "the run cut at $cut ended with $rc: $out"
    if [[ "$sig" == HUP ]]; then
      [[ "$(tail -n 1 <<<"$out")" == "run.sh: interrupted" ]] || fail "the run cut at $cut ended saying: $out"
    else
      [[ "$out" == "$want_out" ]] || fail "the run cut at $cut said:
$out
instead of:
$want_out"
    fi
    [[ -s "$STANDIN/server.pid" ]] || fail "the run cut at $cut started no server: $out"
    waited=$(kill_waited "$(cat "$STANDIN/server.pid")")
    [[ -z "$waited" ]] || fail "the run cut at $cut did not kill the server it started at once: $waited
$out"
    log=$(tail -c +"$log_start" "$srv/error.log")
    if [[ "$cut" == mariadbd:* ]]; then
      [[ "$log" == "stand-in server: loading" ]] || fail "the server's log of the run cut at $cut: $log"
    else
      ! grep -Eq 'Status information:|got signal|Normal shutdown|Shutdown complete' <<<"$log" \
        || fail "the server of the run cut at $cut got a signal or was shut down, not killed: $log"
    fi
    left=$(left_behind "$home")
    [[ -z "$left" ]] || fail "the run cut at $cut left behind: $left
$out"
    out=$(REAL_TOOLS=1 run "$home") || fail "the run after the cut at $cut ended with $?: $out"
    grep -q 'stand-in program started' <<<"$out" || fail "the run after the cut at $cut did not start the program: $out"
    ! grep -Eq 'Waiting for|Stopping the database server' <<<"$out" || fail "the run after the cut at $cut met a run or server: $out"
  done
}

lane loading cut_at mariadbd:1
lane started cut_at mariadb-admin:1
lanes_wait || fail "a lane failed (its output above)"
echo "run-script-starting: the run, cut by TERM, INT and HUP at 2 points while the server starts, killed the server at once and said only that it was interrupted"

#!/usr/bin/env bash
# The README's run command (scripts/run.sh) around a stand-in program
# (tests/run-script-standin.sh) ended by a signal at each of its steps: TERM
# to the run's script (kill) or HUP to its process group (a closed terminal),
# as the build starts, as the server's data folder is prepared and while
# mariadb-install-db's bootstrap server prepares it, as the server starts, at
# each call of the database client (the account's check and each step of the
# database's preparation) and while the program runs. A run so ended must end
# by that signal (exit status 128 + its number), start no program (or end the
# one running) and leave no server, no lock and no program behind; the signal
# must never reach a server, the bootstrap server included (a server tells a
# SIGHUP in its log by a dump of its status, and can crash on it), and a
# server that was up must have been shut down by the run. The next run must
# come up and start the program, preparing again a data folder whose
# preparation was cut and making again a database left half-made. The cuts
# run in three lanes at once, each in a home folder of its own.
# Usage: run-script-signals.sh TERM|HUP WORK_DIR
set -uo pipefail
SIG=$1
STANDIN=$2
source "$(dirname "$0")/run-script-standin.sh"
trap stop_standin_servers EXIT
fail() { echo "run-script-signals ($SIG): $*" >&2; exit 1; }
want=$((128 + $(kill -l "$SIG")))

# The reference: a first run in a fresh home folder, whose calls are the
# points to cut. Its data folder, the database included, is kept: from then on
# the stand-in of mariadb-install-db prepares a data folder as a copy of it,
# except while a cut waits for the tool's bootstrap server (the real tool's
# own).
HOMES="$STANDIN/home"
out=$(PROGRAM_ACTION=keep run "$HOMES") || fail "the first run ended with $?: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the first run did not start the program: $out"
CLIENT_CALLS=$(calls mariadb)
((CLIENT_CALLS >= 5)) || fail "the first run called the database client $CLIENT_CALLS times: $out"
keep_prepared_data "$HOMES" || fail "the first run's data folder could not be kept"

# In a lane: a first run in a fresh home folder, then each cut and the run
# after it. The program keeps the database, except in the run before a cut at
# a call of the database client: it drops it there, so that the cut run makes
# it with the reference's calls.
# (tool:n, or tool:n:server for a cut while the tool's bootstrap server runs)
cut_in_turn() { # cut...
  local cuts=("$@") c cut tool n when rc out log install_log log_start install_start left
  local home="$STANDIN/home" srv
  srv=$(server_folder "$home")
  program_action() { # the next cut
    if [[ "$1" == mariadb:* ]]; then echo drop; else echo keep; fi
  }
  out=$(PROGRAM_ACTION=$(program_action "$1") REAL_TOOLS=1 run "$home") || fail "the first run of the lane ended with $?: $out"
  for ((c = 0; c < ${#cuts[@]}; c++)); do
    cut=${cuts[c]}
    IFS=: read -r tool n when <<<"$cut"
    # (a data folder to prepare)
    [[ "$tool" != mariadb-install-db ]] || rm -rf "$srv/data"
    rm -f "$STANDIN/db-state"
    log_start=$(($(stat -c %s "$srv/error.log" 2>/dev/null || echo 0) + 1))
    install_start=$(($(stat -c %s "$srv/install.log" 2>/dev/null || echo 0) + 1))
    out=$(CUT="$tool:$n:$SIG${when:+:$when}" run "$home"); rc=$?
    log=$(tail -c +"$log_start" "$srv/error.log")
    install_log=$(tail -c +"$install_start" "$srv/install.log")
    [[ -e "$STANDIN/cut.done" ]] || fail "the run was not cut at $cut: $out"
    ((rc == want)) || fail "the run cut at $cut ended with $rc, not $want: $out"
    grep -q 'run.sh: interrupted' <<<"$out" || fail "the run cut at $cut did not say it was interrupted: $out"
    if [[ "$cut" != program:* ]]; then
      ! grep -q 'stand-in program started' <<<"$out" || fail "the run cut at $cut started the program: $out"
    fi
    left=$(left_behind "$home")
    [[ -z "$left" ]] || fail "the run cut at $cut left behind: $left
$out"
    ! grep -Eq 'Status information:|got signal' <<<"$log" || fail "the signal reached the server of the run cut at $cut: $log"
    ! grep -Eq 'Status information:|got signal' <<<"$install_log" \
      || fail "the signal reached the bootstrap server of the run cut at $cut: $install_log"
    if [[ "$cut" == mariadb:* || "$cut" == program:* ]]; then
      [[ "$(tail -n 1 <<<"$log")" == *"mariadbd: Shutdown complete" ]] \
        || fail "the server of the run cut at $cut was not shut down by the run: $log"
    fi
    out=$(PROGRAM_ACTION=$(program_action "${cuts[c + 1]:-}") REAL_TOOLS=1 run "$home") || fail "the run after the cut at $cut ended with $?: $out"
    grep -q 'stand-in program started' <<<"$out" || fail "the run after the cut at $cut did not start the program: $out"
    ! grep -Eq 'Waiting for|Stopping the database server' <<<"$out" || fail "the run after the cut at $cut met a run or server: $out"
    if [[ "$tool" == mariadb-install-db ]]; then
      grep -qx "Preparing a local database server in $srv" <<<"$out" \
        || fail "the run after the cut at $cut did not prepare the data folder again: $out"
    fi
    [[ "$(cat "$STANDIN/db-state")" == "tradedocs: prepared" ]] || fail "the run after the cut at $cut started the program on an unfinished database: $out"
    left=$(left_behind "$home")
    [[ -z "$left" ]] || fail "the run after the cut at $cut left behind: $left
$out"
  done
}

# Three lanes: the build, the server's start, the program and the data
# folder's preparation; the first half of the database client's calls; the
# second half.
step_cuts=(cmake:1 mariadb-admin:1 program:1 mariadb-install-db:1 mariadb-install-db:1:server)
lane steps cut_in_turn "${step_cuts[@]}"
half=$(((CLIENT_CALLS + 1) / 2))
client_cuts=()
for ((k = 1; k <= CLIENT_CALLS; k++)); do client_cuts+=("mariadb:$k"); done
lane client-1 cut_in_turn "${client_cuts[@]:0:half}"
lane client-2 cut_in_turn "${client_cuts[@]:half}"
lanes_wait || fail "a lane failed (its output above)"
echo "run-script-signals ($SIG): the run cut at $((${#step_cuts[@]} + CLIENT_CALLS)) points, each ended by the signal and clean, and each next run came up"

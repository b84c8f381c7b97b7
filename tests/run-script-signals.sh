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
# preparation was cut and making again a database left half-made.
# Usage: run-script-signals.sh TERM|HUP WORK_DIR
set -uo pipefail
SIG=$1
STANDIN=$2
source "$(dirname "$0")/run-script-standin.sh"
trap stop_standin_servers EXIT
fail() { echo "run-script-signals ($SIG): $*" >&2; exit 1; }
want=$((128 + $(kill -l "$SIG")))

# The reference: a first run in a fresh home folder, whose calls are the
# points to cut. The program drops the database (after each run that comes
# up), so that every run but the first makes it with the same calls.
HOMES="$STANDIN/home"
SRV=$(server_folder "$HOMES")
out=$(run "$HOMES") || fail "the first run ended with $?: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the first run did not start the program: $out"
CLIENT_CALLS=$(calls mariadb)
((CLIENT_CALLS >= 5)) || fail "the first run called the database client $CLIENT_CALLS times: $out"

# (tool:n, or tool:n:server for a cut while the tool's bootstrap server runs)
cuts=(cmake:1 mariadb-install-db:1 mariadb-install-db:1:server mariadb-admin:1)
for ((k = 1; k <= CLIENT_CALLS; k++)); do cuts+=("mariadb:$k"); done
cuts+=(program:1)
for cut in "${cuts[@]}"; do
  IFS=: read -r tool n when <<<"$cut"
  # (a data folder to prepare)
  [[ "$tool" != mariadb-install-db ]] || rm -rf "$SRV/data"
  rm -f "$STANDIN/db-state"
  log_start=$(($(stat -c %s "$SRV/error.log" 2>/dev/null || echo 0) + 1))
  install_start=$(($(stat -c %s "$SRV/install.log" 2>/dev/null || echo 0) + 1))
  out=$(CUT="$tool:$n:$SIG${when:+:$when}" run "$HOMES"); rc=$?
  log=$(tail -c +"$log_start" "$SRV/error.log")
  install_log=$(tail -c +"$install_start" "$SRV/install.log")
  [[ -e "$STANDIN/cut.done" ]] || fail "the run was not cut at $cut: $out"
  ((rc == want)) || fail "the run cut at $cut ended with $rc, not $want: $out"
  grep -q 'run.sh: interrupted' <<<"$out" || fail "the run cut at $cut did not say it was interrupted: $out"
  if [[ "$cut" != program:* ]]; then
    ! grep -q 'stand-in program started' <<<"$out" || fail "the run cut at $cut started the program: $out"
  fi
  left=$(left_behind "$HOMES")
  [[ -z "$left" ]] || fail "the run cut at $cut left behind: $left
$out"
  ! grep -Eq 'Status information:|got signal' <<<"$log" || fail "the signal reached the server of the run cut at $cut: $log"
  ! grep -Eq 'Status information:|got signal' <<<"$install_log" \
    || fail "the signal reached the bootstrap server of the run cut at $cut: $install_log"
  if [[ "$cut" == mariadb:* || "$cut" == program:* ]]; then
    [[ "$(tail -n 1 <<<"$log")" == *"mariadbd: Shutdown complete" ]] \
      || fail "the server of the run cut at $cut was not shut down by the run: $log"
  fi
  out=$(run "$HOMES") || fail "the run after the cut at $cut ended with $?: $out"
  grep -q 'stand-in program started' <<<"$out" || fail "the run after the cut at $cut did not start the program: $out"
  ! grep -Eq 'Waiting for|Stopping the database server' <<<"$out" || fail "the run after the cut at $cut met a run or server: $out"
  if [[ "$tool" == mariadb-install-db ]]; then
    grep -qx "Preparing a local database server in $SRV" <<<"$out" \
      || fail "the run after the cut at $cut did not prepare the data folder again: $out"
  fi
  [[ "$(cat "$STANDIN/db-state")" == "tradedocs: prepared" ]] || fail "the run after the cut at $cut started the program on an unfinished database: $out"
  left=$(left_behind "$HOMES")
  [[ -z "$left" ]] || fail "the run after the cut at $cut left behind: $left
$out"
done
echo "run-script-signals ($SIG): the run cut at ${#cuts[@]} points, each ended by the signal and clean, and each next run came up"

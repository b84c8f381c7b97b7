#!/usr/bin/env bash
# The README's run command with the real program (run under tests/xvfb.sh),
# ended while the program shows its login window: by SIGTERM to the run's
# script, then by SIGHUP to the run's process group (a closed terminal). Each
# time the run must end by the signal (143, 129), with the program and the
# local server gone and the lock free; then a run must come up, log in and
# end with 0 through the exit item, leaving no server behind.
# Usage: run-signal-program.sh HOME_DIR BUILD_DIR
TEST_NAME=run-signal-program
source "$(dirname "$0")/run-real-home.sh"

for sig in TERM HUP; do
  out="$HOME_DIR/run-$sig.txt"
  # In a process group of its own, as a terminal's command is.
  setsid -w bash "$ROOT/scripts/run.sh" >"$out" 2>&1 </dev/null &
  run=$!
  login=""
  for _ in $(seq 480); do
    login=$(xdotool search --onlyvisible --name '^로그인$' 2>/dev/null | head -1)
    [[ -n "$login" ]] && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.25
  done
  program=$(pgrep -P "$run" -f "$BUILD_DIR/app/tradedocs")
  [[ -n "$login" && -n "$program" ]] || { kill -KILL -- -"$run"; fail "no login window before $sig: $(cat "$out")"; }
  if [[ "$sig" == TERM ]]; then kill -TERM "$run"; else kill -HUP -- -"$run"; fi
  for _ in $(seq 240); do kill -0 "$run" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$run" 2>/dev/null && { kill -KILL -- -"$run"; fail "the run did not end after $sig: $(cat "$out")"; }
  wait "$run"
  rc=$?
  ((rc == 128 + $(kill -l "$sig"))) || fail "the run ended by $sig with $rc: $(cat "$out")"
  grep -q 'run.sh: interrupted' "$out" || fail "the run did not say it was interrupted by $sig: $(cat "$out")"
  ! kill -0 "$program" 2>/dev/null || fail "the program is still running after $sig"
  ! pgrep -f -- "--datadir=$SRV/data" >/dev/null || fail "the local server is still running after $sig"
  flock -n "$SRV/.lock" true || fail "the lock is still held after $sig"
done

bash "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots" >"$HOME_DIR/run-last.txt" 2>&1
rc=$?
((rc == 0)) || fail "the run after the signals ended with $rc: $(cat "$HOME_DIR/run-last.txt")"
! grep -Eq 'Waiting for|Stopping the database server' "$HOME_DIR/run-last.txt" \
  || fail "the run after the signals met a run or server left behind: $(cat "$HOME_DIR/run-last.txt")"
! pgrep -f -- "--datadir=$SRV/data" >/dev/null || fail "the local server is still running after the program ended"
echo "run-signal-program: TERM and HUP ended the run with the program and its server; the next run came up"

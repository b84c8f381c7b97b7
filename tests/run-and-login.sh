#!/usr/bin/env bash
# The README's run command on a real X server (run under xvfb-run): waits for
# the login window, logs ADMIN in with the empty password of a fresh database
# (Enter), waits for the main window and ends the program through its exit
# item and question. Screenshots go to $1. Answers the program's exit code.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-.}
mkdir -p "$SHOTS"

bash "$ROOT/scripts/run.sh" &
PID=$!

shot() { xwd -root -silent 2>/dev/null | xwdtopnm 2>/dev/null | pnmtopng > "$SHOTS/$1.png" 2>/dev/null || true; }
fail() { echo "run-and-login: $*" >&2; shot failure; kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; exit 1; }
# Waits for a visible window whose name matches; prints its id.
wait_window() { # regex seconds
  local w
  for _ in $(seq $(($2 * 4))); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [[ -n "$w" ]] && { echo "$w"; return 0; }
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.25
  done
  return 1
}
press() { # window key
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers "$2"
}

LOGIN=$(wait_window '^로그인$' 120) || fail "no login window"
sleep 0.5
shot login
press "$LOGIN" Return
# Under load a key may arrive before the window takes input: press again while
# the login window is still the one showing.
MAIN=""
for _ in 1 2 3 4 5 6; do
  MAIN=$(wait_window 'Ver\.' 20) && break
  kill -0 "$PID" 2>/dev/null || break
  LOGIN=$(xdotool search --onlyvisible --name '^로그인$' 2>/dev/null | head -1)
  [[ -n "$LOGIN" ]] && press "$LOGIN" Return
done
[[ -n "$MAIN" ]] || fail "no main window after the login"
sleep 1
shot main
for _ in 1 2 3 4 5 6; do
  press "$MAIN" alt+x
  if BOX=$(wait_window '^프로그램 종료$' 10); then
    press "$BOX" Return
    break
  fi
  # A window the start-up opened (e.g. a modal edit window) is in the way.
  xdotool key Escape
done
for _ in $(seq 240); do kill -0 "$PID" 2>/dev/null || break; sleep 0.25; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end"
wait "$PID"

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

# A picture of the screen. Pop-up menus come out black in a capture of the
# root window, so every top-level window is captured on its own and pasted in
# at its place, bottom of the stack first.
shot() {
  local t="$SHOTS/.shot" id x y
  xwd -root -silent 2>/dev/null | xwdtopnm > "$t.pnm" 2>/dev/null || return 0
  while read -r id x y; do
    xwd -id "$id" -silent 2>/dev/null | xwdtopnm > "$t.win.pnm" 2>/dev/null \
      && pnmpaste "$t.win.pnm" "$x" "$y" "$t.pnm" > "$t.new.pnm" 2>/dev/null && mv "$t.new.pnm" "$t.pnm"
  done < <(xwininfo -root -children 2>/dev/null \
             | awk '$1 ~ /^0x/ && $(NF-1) !~ /^[13]x[13]\+/ { split($NF, p, "+"); if (p[2] >= 0 && p[3] >= 0) print $1, p[2], p[3] }' | tac)
  pnmtopng "$t.pnm" > "$SHOTS/$1.png" 2>/dev/null
  rm -f "$t.pnm" "$t.win.pnm" "$t.new.pnm"
}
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
# RUN_TOUR=1 (the documentation's screenshots): each menu open, the settings
# dialog, the after-sales window and the about window.
if [[ "${RUN_TOUR:-0}" == 1 ]]; then
  # A fresh database opens the office editor over the main window first;
  # closing it lets the start window (the tax invoice) open.
  shot office-editor
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [[ "$w" == "$MAIN" ]] || press "$w" Escape
  done
  sleep 2
  shot main
  tour_menu() { # name keys...
    local name=$1; shift
    press "$MAIN" Escape; xdotool key Escape
    for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
    sleep 0.7
    shot "$name"
    xdotool key Escape Escape
    sleep 0.3
  }
  tour_window() { # name title-regex keys...
    local name=$1 title=$2 w; shift 2
    press "$MAIN" Escape
    for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
    if w=$(wait_window "$title" 20); then
      sleep 1
      shot "$name"
      xdotool windowfocus --sync "$w" 2>/dev/null; xdotool key Escape
      for _ in $(seq 20); do xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || break; sleep 0.25; done
    else
      echo "run-and-login: no window $title for $name" >&2
      shot "$name-failed"
    fi
  }
  tour_menu menu-1-base alt+b
  tour_menu menu-2-work alt+p
  tour_menu menu-3-extra alt+t
  tour_menu menu-3-extra-background alt+t Up Right
  tour_menu menu-4-window alt+w
  # "도움말(&H)" and "헬프데스크(&H)" share their key: Alt+H opens them in turn.
  tour_menu menu-5-help alt+h
  tour_menu menu-6-helpdesk alt+h
  tour_window settings '^환경설정$' alt+b o
  tour_window about ' 정보$' alt+h Up Return
  # The two &H menus take Alt+H in turn: the second press opens 헬프데스크.
  tour_window after-sales '^벨란119$' alt+h Escape alt+h Down Return
fi
for _ in 1 2 3 4 5 6; do
  press "$MAIN" alt+x
  if BOX=$(wait_window '^프로그램 종료$' 10); then
    press "$BOX" Return
    break
  fi
  # A window the start-up opened (e.g. the modal office editor of a fresh
  # database) is in the way: Escape closes it. Without a window manager the
  # keyboard stays on the blocked main window where the last press put it,
  # so each other visible window gets the focus for its Escape.
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [[ "$w" == "$MAIN" ]] || press "$w" Escape
  done
done
for _ in $(seq 240); do kill -0 "$PID" 2>/dev/null || break; sleep 0.25; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end"
wait "$PID"

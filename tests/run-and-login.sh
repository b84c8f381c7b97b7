#!/usr/bin/env bash
# The README's run command on a real X server (run under xvfb-run): waits for
# the login window, logs ADMIN in with the empty password of a fresh database
# (Enter), waits for the main window and ends the program through its exit
# item and question. Screenshots go to $1. Answers the program's exit code.
# RUN_LEAVE_AT_LOGIN=1: ends the program at the login window instead (Escape,
# then 예 on the question, by Enter, its default).
# RUN_SECOND=1: while the main window shows, a second run of the command
# (its output in $1/second-run.txt, its status in $1/second-run.rc), whose
# program's notice is answered (Enter).
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SHOTS=${1:-.}
mkdir -p "$SHOTS"

bash "$ROOT/scripts/run.sh" &
PID=$!

# A picture of the screen. Pop-up menus come out black in a capture of the
# root window, so every top-level window is captured on its own and pasted in
# at its place, bottom of the stack first; under a window manager the
# program's window inside each frame (the one with a class) is pasted over its
# frame too, as a capture of the frame can leave it black.
shot() {
  local t="$SHOTS/.shot" id x y
  xwd -root -silent 2>/dev/null | xwdtopnm > "$t.pnm" 2>/dev/null || return 0
  while read -r _ id x y; do
    xwd -id "$id" -silent 2>/dev/null | xwdtopnm > "$t.win.pnm" 2>/dev/null \
      && pnmpaste "$t.win.pnm" "$x" "$y" "$t.pnm" > "$t.new.pnm" 2>/dev/null && mv "$t.new.pnm" "$t.pnm"
  done < <(xwininfo -root -tree 2>/dev/null \
             | awk '/^     0x/ { top++ }
                    /^     0x/ || (/^        0x/ && /\("[^"]/) { split($(NF-1), g, /[x+]/); split($NF, p, "+")
                      if (g[1] > 3 && g[2] > 3 && p[2] >= 0 && p[3] >= 0) print top, ++n, $1, p[2], p[3] }' \
             | sort -k1,1nr -k2,2n | cut -d" " -f1,3-)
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
# The program's boxes carry its title.
BOX_TITLE='^타리계산서CS_벨란Soft$'
if [[ "${RUN_LEAVE_AT_LOGIN:-0}" == 1 ]]; then
  BOX=""
  for _ in 1 2 3 4 5 6; do
    press "$LOGIN" Escape
    BOX=$(wait_window "$BOX_TITLE" 10) && break
  done
  [[ -n "$BOX" ]] || fail "no question after Escape at the login window"
  shot leave-question
  press "$BOX" Return
  for _ in $(seq 240); do kill -0 "$PID" 2>/dev/null || break; sleep 0.25; done
  kill -0 "$PID" 2>/dev/null && fail "the program did not end at the login window"
  wait "$PID"
  exit
fi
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
if [[ "${RUN_SECOND:-0}" == 1 ]]; then
  bash "$ROOT/scripts/run.sh" >"$SHOTS/second-run.txt" 2>&1 </dev/null &
  SECOND=$!
  NOTICE=$(wait_window "$BOX_TITLE" 120) || fail "no notice of the second run's program"
  sleep 0.5
  shot second-run-notice
  for _ in 1 2 3 4 5 6; do
    press "$NOTICE" Return
    for _ in $(seq 40); do kill -0 "$SECOND" 2>/dev/null || break; sleep 0.25; done
    kill -0 "$SECOND" 2>/dev/null || break
  done
  kill -0 "$SECOND" 2>/dev/null && { kill "$SECOND"; fail "the second run did not end after its program's notice"; }
  wait "$SECOND"
  echo $? >"$SHOTS/second-run.rc"
fi
# RUN_TOUR=1 (the documentation's screenshots): each menu open, the settings
# dialog, the after-sales window and the about window.
if [[ "${RUN_TOUR:-0}" == 1 ]]; then
  # A fresh database opens the office editor over the main window first;
  # closing it lets the start window (the tax invoice) open.
  sleep 2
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
  # A child window of the main window (no window of its own on the X server):
  # opened by its keys, pictured, and closed again with every other one.
  tour_child() { # name keys...
    local name=$1; shift
    press "$MAIN" Escape
    for k in "$@"; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
    sleep 2
    shot "$name"
    for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
      [[ "$w" == "$MAIN" ]] || press "$w" Escape
    done
    press "$MAIN" Escape
    xdotool key --clearmodifiers alt+w c
    sleep 1
  }
  tour_menu menu-1-base alt+b
  tour_menu menu-2-work alt+p
  tour_menu menu-3-extra alt+t
  tour_menu menu-3-extra-background alt+t Up Up Right
  tour_menu menu-4-window alt+w
  # "도움말(&H)" and "헬프데스크(&H)" share their key: Alt+H opens them in turn.
  tour_menu menu-5-help alt+h
  tour_menu menu-6-helpdesk alt+h Right
  tour_window settings '^환경설정$' alt+b o
  tour_window about ' 정보$' alt+h Up Return
  # The two &H menus take Alt+H in turn: the second press opens 헬프데스크.
  tour_window after-sales '^벨란119$' alt+h Escape alt+h Down Return
  # The windows of the main road, each by its menu item or key.
  tour_child window-office-list alt+b f
  tour_child window-customer-list alt+b c
  tour_child window-product-list alt+b p p Return
  tour_child window-estimate ctrl+e
  tour_child window-statement ctrl+g
  tour_child window-tax-invoice ctrl+t
  tour_child window-tax-totals ctrl+m
  tour_child window-cash-book alt+t c
  tour_child window-schedule alt+t Down Down Return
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

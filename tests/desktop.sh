#!/usr/bin/env bash
# Runs a command at the X display of $DISPLAY with a window manager (openbox)
# managing its windows, as a desktop has: desktop.sh command args...
set -uo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# The window manager is up once it has claimed the screen.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { echo "desktop.sh: the window manager did not start" >&2; exit 1; }
  sleep 0.1
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$rc"

#!/usr/bin/env bash
# Runs a command on a private X server: xvfb.sh WxHxD command args...
# The server picks a free display number itself (-displayfd), so several of
# these can start at once (xvfb-run -a picks by lock files and two runs started
# together can take the same number, the second then failing to connect).
# The server stays as it is when its last client leaves (-noreset): by default
# it resets then, and a client connecting at that moment (the window manager
# starting while the readiness check's xprop ends, a program starting while
# xdotool looks for a window) is dropped: "could not connect to display".
set -uo pipefail
screen=$1; shift
fifo=$(mktemp -u /tmp/xvfb-fd.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" </dev/null >/dev/null 2>&1 &
xpid=$!
display=""
read -r -t 30 display <"$fifo" || true
rm -f "$fifo"
if [[ -z "$display" ]]; then
  echo "xvfb.sh: the X server did not start" >&2
  kill "$xpid" 2>/dev/null
  exit 1
fi
export DISPLAY=":$display"
"$@"
rc=$?
kill "$xpid" 2>/dev/null
wait "$xpid" 2>/dev/null
exit "$rc"

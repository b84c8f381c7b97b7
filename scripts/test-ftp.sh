#!/usr/bin/env bash
# start|stop STATE_DIR: a throwaway FTP server for the tests (python3-pyftpdlib)
# on 127.0.0.1 with a temporary root. STATE_DIR/port, /root and /accounts tell
# the tests where it is; see tests/fixtures/ftp_server.py.
set -euo pipefail
cmd=$1; STATE=$2
ROOT_DIR=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$STATE"
stop_server() {
  if [[ -f "$STATE/pid" ]]; then
    local pid; pid=$(cat "$STATE/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  if [[ -f "$STATE/dir" ]]; then rm -rf "$(cat "$STATE/dir")"; fi
  rm -f "$STATE/dir" "$STATE/pid" "$STATE/port" "$STATE/root" "$STATE/accounts"
}
case "$cmd" in
  start)
    stop_server
    dir=$(mktemp -d /tmp/tftp.XXXXXX)
    echo "$dir" > "$STATE/dir"
    mkdir -p "$dir/root"
    # Debian's own interpreter: the module is installed for it, not for
    # another python3 that may come first on PATH.
    /usr/bin/python3 "$ROOT_DIR/tests/fixtures/ftp_server.py" "$STATE" "$dir/root" </dev/null >"$dir/server.log" 2>&1 &
    for _ in $(seq 100); do
      [[ -f "$STATE/port" ]] && exit 0
      sleep 0.1
    done
    echo "test FTP server did not start:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
    ;;
  stop) stop_server ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# start|stop STATE_DIR SERVER_SCRIPT FOLDER: a throwaway server of the tests
# written in Python (tests/fixtures/SERVER_SCRIPT), run by Debian's own
# interpreter on 127.0.0.1 with a temporary folder named FOLDER, which it gets
# as its second argument. The server writes STATE_DIR/port (last, when it is
# ready), /pid and whatever else tells the tests where it is.
set -euo pipefail
cmd=$1; STATE=$2; SERVER=$3; FOLDER=$4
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
  rm -f "$STATE/dir" "$STATE/pid" "$STATE/port" "$STATE/$FOLDER" "$STATE/accounts"
}
case "$cmd" in
  start)
    stop_server
    dir=$(mktemp -d "/tmp/t${FOLDER}.XXXXXX")
    echo "$dir" > "$STATE/dir"
    mkdir -p "$dir/$FOLDER"
    # Debian's own interpreter: the modules are installed for it, not for
    # another python3 that may come first on PATH.
    /usr/bin/python3 "$ROOT_DIR/tests/fixtures/$SERVER" "$STATE" "$dir/$FOLDER" </dev/null >"$dir/server.log" 2>&1 &
    for _ in $(seq 100); do
      [[ -f "$STATE/port" ]] && exit 0
      sleep 0.1
    done
    echo "test server $SERVER did not start:" >&2
    cat "$dir/server.log" >&2 || true
    exit 1
    ;;
  stop) stop_server ;;
  *) echo "usage: $0 start|stop STATE_DIR SERVER_SCRIPT FOLDER" >&2; exit 2 ;;
esac

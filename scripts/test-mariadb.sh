#!/usr/bin/env bash
# start|stop STATE_DIR: a throwaway MariaDB server for the tests. Its data lives
# in a temporary folder; STATE_DIR/socket names the socket the tests use.
set -euo pipefail
cmd=$1; STATE=$2
mkdir -p "$STATE"
stop_server() {
  [[ -f "$STATE/dir" ]] || return 0
  local dir; dir=$(cat "$STATE/dir")
  if [[ -f "$dir/mariadbd.pid" ]]; then
    local pid; pid=$(cat "$dir/mariadbd.pid")
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot shutdown >/dev/null 2>&1 || kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -rf "$dir" "$STATE/dir" "$STATE/socket" "$STATE/port"
}
case "$cmd" in
  start)
    # Under a loaded machine the server can take long to come up, or the port
    # picked can be taken in between: wait generously and try a second time.
    for attempt in 1 2 3; do
      stop_server
      dir=$(mktemp -d /tmp/tdb.XXXXXX)
      echo "$dir" > "$STATE/dir"
      mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
          --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; continue; }
      port=$(( 20000 + RANDOM % 20000 ))
      while (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
      # Its own folder for temporary tables: large groupings spill to disk, and
      # in the shared /tmp another process may remove them under the server.
      mkdir -p "$dir/tmp"
      mariadbd --no-defaults --datadir="$dir/data" --user="$(id -un)" --port="$port" --bind-address=127.0.0.1 \
          --socket="$dir/mysqld.sock" --pid-file="$dir/mariadbd.pid" --log-error="$dir/error.log" --tmpdir="$dir/tmp" \
          --skip-log-bin --innodb-buffer-pool-size=64M --max-connections=500 </dev/null >/dev/null 2>&1 &
      for _ in $(seq 900); do
        mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
        sleep 0.1
      done
      if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
        echo "$dir/mysqld.sock" > "$STATE/socket"
        echo "$port" > "$STATE/port"
        exit 0
      fi
      echo "test server did not start (attempt $attempt):" >&2
      tail -20 "$dir/error.log" >&2 || true
    done
    exit 1
    ;;
  stop) stop_server ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac

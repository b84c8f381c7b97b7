#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program. When the user has no
# database server configured ("서버정보" / "IP" unset), a local MariaDB server is
# used: its data, socket and log live in the user's data folder, it accepts only
# the socket, and the user's own account signs in by socket authentication (no
# database password exists). On first use the database is created from db/*.sql
# and the server settings are written for the program.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
# RUN_PREBUILT=1 (the test of this script) skips the install and the build.
if [[ "${RUN_PREBUILT:-0}" != 1 ]]; then
  bash "$ROOT/scripts/setup.sh"
  bash "$ROOT/scripts/build.sh" >/dev/null
fi

TITLE="타리계산서CS_벨란Soft"
CONFIG="${XDG_CONFIG_HOME:-$HOME/.config}/tradedocs"
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/tradedocs"
SETTINGS="$CONFIG/settings/$TITLE.ini"
SRV="$DATA/mariadb"
SOCK="$SRV/mysqld.sock"
DBNAME="taxcs_vlsoft"
ME=$(id -un)

# The value of a key in a section of the settings file ("" when missing).
ini_get() { # section key
  [[ -f "$SETTINGS" ]] || return 0
  awk -v s="[$1]" -v k="$2" '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { gsub(/^[ \t]+|[ \t]+$/, ""); in_s = (tolower($0) == tolower(s)); next }
    in_s { i = index($0, "="); if (i && tolower(substr($0, 1, i - 1)) ~ "^[ \t]*" tolower(k) "[ \t]*$") {
             v = substr($0, i + 1); gsub(/^[ \t]+|[ \t]+$/, "", v); print v; exit } }' "$SETTINGS"
}

# Writes the server settings into the section, keeping every other line.
write_server_settings() {
  mkdir -p "$(dirname "$SETTINGS")"
  touch "$SETTINGS"
  local tmp; tmp=$(mktemp "$SETTINGS.XXXXXX")
  awk -v ip="$SOCK" -v id="$ME" -v db="$DBNAME" '
    function emit() { print "IP=" ip; print "ID=" id; print "DB명=" db; done = 1 }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { if (in_s && !done) emit(); t = $0; gsub(/^[ \t]+|[ \t]+$/, "", t); in_s = (t == "[서버정보]");
                  print; next }
    in_s && /^[ \t]*(IP|ip|Ip|iP|ID|id|Id|iD|DB명|db명|Db명|dB명)[ \t]*=/ { next }
    { print }
    END { if (in_s && !done) emit(); else if (!done) { if (NR) print ""; print "[서버정보]"; emit() } }' "$SETTINGS" > "$tmp"
  mv "$tmp" "$SETTINGS"
}

admin() { mariadb-admin --no-defaults --socket="$SOCK" -u"$ME" "$@"; }
client() { mariadb --no-defaults --socket="$SOCK" -u"$ME" --default-character-set=latin1 "$@"; }

STARTED_PID=""
stop_local_server() {
  [[ -n "$STARTED_PID" ]] || return 0
  admin shutdown >/dev/null 2>&1 || kill "$STARTED_PID" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$STARTED_PID" 2>/dev/null || break; sleep 0.1; done
}

IP=$(ini_get "서버정보" IP)
if [[ -z "$IP" || "$IP" == "$SOCK" ]]; then
  if ! admin ping >/dev/null 2>&1; then
    if [[ ! -d "$SRV/data/mysql" ]]; then
      mkdir -p "$SRV"
      echo "Preparing a local database server in $SRV"
      mariadb-install-db --no-defaults --datadir="$SRV/data" --user="$ME" \
          --auth-root-authentication-method=socket --auth-root-socket-user="$ME" \
          --skip-test-db >"$SRV/install.log" 2>&1
    fi
    mariadbd --no-defaults --datadir="$SRV/data" --user="$ME" --skip-networking \
        --socket="$SOCK" --pid-file="$SRV/mariadbd.pid" --log-error="$SRV/error.log" \
        --skip-log-bin --innodb-buffer-pool-size=64M </dev/null >/dev/null 2>&1 &
    STARTED_PID=$!
    trap stop_local_server EXIT
    for _ in $(seq 300); do admin ping >/dev/null 2>&1 && break; sleep 0.1; done
    admin ping >/dev/null
  fi
  if [[ -z "$(client -N -e "SHOW DATABASES LIKE '$DBNAME'")" ]]; then
    echo "Creating the database $DBNAME"
    client -e "CREATE DATABASE \`$DBNAME\` CHARACTER SET latin1 COLLATE latin1_bin"
    for f in "$ROOT"/db/*.sql; do
      [[ -e "$f" ]] || continue
      client "$DBNAME" < "$f" || { client -e "DROP DATABASE \`$DBNAME\`"; echo "failed: $f" >&2; exit 1; }
    done
  fi
  [[ "$IP" == "$SOCK" ]] || write_server_settings
fi

set +e
"$BUILD/app/tradedocs"
rc=$?
set -e
exit $rc

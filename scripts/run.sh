#!/usr/bin/env bash
# Installs what is missing, builds the program, and runs it. When the user has
# no database server configured ("서버정보" / "IP" unset), a local MariaDB
# server is used: its data, socket and logs live in the user's data folder, it
# accepts only the socket, and the user's own account signs in by socket
# authentication (no database password exists). On first use the database is
# created from db/*.sql (scripts/prepare-database.sh, which recognises and
# makes again a database an interrupted run left half-made) and the server
# settings are written for the program.
#
# The server's data folder is prepared in a temporary folder with a private
# temporary directory and renamed into place only once complete, so an
# interrupted or failed preparation never leaves a folder that looks ready.
# Every failure says what failed and where its log is, and exits non-zero.
# An interrupt (Ctrl+C, SIGTERM, SIGHUP) ends the run as soon as the step under
# way returns (some of the tools it runs catch Ctrl+C themselves and carry on),
# by that signal: the program is not started and the local server is stopped.
set -Eeuo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}

fail() { echo "run.sh: $*" >&2; exit 1; }
trap 'echo "run.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR
interrupted() { # signal
  trap - INT TERM HUP
  echo "run.sh: interrupted" >&2
  kill -s "$1" $$
}
for sig in INT TERM HUP; do trap "interrupted $sig" "$sig"; done

# RUN_SKIP_SETUP=1 (the test of this script, which runs inside a configured
# build of an installed machine) skips the package check and the configure step.
if [[ "${RUN_SKIP_SETUP:-0}" != 1 ]]; then
  bash "$ROOT/scripts/setup.sh" || fail "installing the required packages failed (see the output above)"
else
  export BUILD_SKIP_CONFIGURE=1
fi
# Shows the build's progress as a count of steps ("Building: 120/412 steps
# (29%)"): on a terminal one line kept up to date, else a line every tenth;
# every other line (configuration, warnings, errors) passes unchanged. With
# announce=1, the first step that builds something (not the check of the
# build files) is preceded by the number of steps the build runs.
build_progress() { # announce
  local tty=0
  [[ -t 1 ]] && tty=1
  awk -v tty="$tty" -v announce="$1" '
    /^\[[0-9]+\/[0-9]+\] / {
      split(substr($1, 2, length($1) - 2), s, "/"); n = s[1] + 0; total = s[2] + 0
      if (announce && $0 !~ /Re-checking globbed directories|Re-running CMake/) {
        if (shown) { printf "\n"; shown = 0 }
        printf "(Rebuilding what changed since the last build: %d build step%s.)\n", total, total == 1 ? "" : "s"
        announce = 0; fflush()
      }
      pct = total ? int(100 * n / total) : 100
      if (tty) { printf "\rBuilding: %d/%d steps (%d%%)", n, total, pct; shown = 1; fflush(); next }
      if (n == 1 || n == total || int(10 * n / total) > int(10 * last / total))
        { printf "Building: %d/%d steps (%d%%)\n", n, total, pct; fflush() }
      last = n; next
    }
    { if (shown) { printf "\n"; shown = 0 } print; fflush() }
    END { if (shown) printf "\n" }'
}
# The program alone: the tests and benchmarks are built by scripts/test.sh.
# The notice of a long first build only when one is ahead: the build folder is
# not configured yet, or the program was never built in it.
echo "Building the program in $BUILD"
announce=1
if [[ ! -f "$BUILD/build.ninja" || ! -x "$BUILD/app/tradedocs" ]]; then
  echo "(The first build compiles the whole program: several minutes, longer on a slow or busy machine."
  echo " Later runs rebuild only what changed. JOBS=<n> limits the compilers running at once.)"
  announce=0
fi
bash "$ROOT/scripts/build.sh" tradedocs 2>&1 | build_progress "$announce" || fail "the build failed (see the output above)"

TITLE="타리계산서CS_벨란Soft"
CONFIG="${XDG_CONFIG_HOME:-$HOME/.config}/tradedocs"
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/tradedocs"
SETTINGS="$CONFIG/settings/$TITLE.ini"
SRV="$DATA/mariadb"
SOCK="$SRV/mysqld.sock"
INSTALL_LOG="$SRV/install.log"
ERROR_LOG="$SRV/error.log"
# Written into a data folder once its preparation finished; a folder without
# it is not taken for ready.
READY=".prepared"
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
# The server answers and lets this account in ("ping" alone also answers when
# the account is refused).
signs_in() { client -N -e "SELECT 1" >/dev/null 2>&1; }

STARTED_PID=""
stop_local_server() {
  [[ -n "$STARTED_PID" ]] || return 0
  admin shutdown >/dev/null 2>&1 || kill "$STARTED_PID" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$STARTED_PID" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$STARTED_PID" 2>/dev/null || true
  wait "$STARTED_PID" 2>/dev/null || true
  STARTED_PID=""
}

# Starts the server on the data folder and waits until it answers; a server
# that does not come up is tried again, as the test server is.
start_local_server() { # [attempts]
  local attempt tries=${1:-3}
  mkdir -p "$SRV/tmp"
  for attempt in $(seq "$tries"); do
    rm -f "$SOCK" "$SRV/mariadbd.pid"
    mariadbd --no-defaults --datadir="$SRV/data" --tmpdir="$SRV/tmp" --user="$ME" --skip-networking \
        --socket="$SOCK" --pid-file="$SRV/mariadbd.pid" --log-error="$ERROR_LOG" \
        --skip-log-bin --innodb-buffer-pool-size=64M </dev/null >>"$ERROR_LOG" 2>&1 &
    STARTED_PID=$!
    for _ in $(seq 600); do
      admin ping >/dev/null 2>&1 && return 0
      kill -0 "$STARTED_PID" 2>/dev/null || break
      sleep 0.1
    done
    echo "run.sh: the local database server did not start (attempt $attempt of $tries); the end of $ERROR_LOG:" >&2
    tail -n 15 "$ERROR_LOG" >&2 2>/dev/null || true
    stop_local_server
  done
  return 1
}

# Prepares a fresh data folder: into a temporary folder, with a temporary
# directory of its own (a shared one lets concurrent preparations remove each
# other's files), renamed into place only once complete.
prepare_data_folder() {
  local attempt tmp itmp start
  echo "Preparing a local database server in $SRV"
  for attempt in 1 2 3; do
    ((attempt == 1)) || sleep 1
    touch "$INSTALL_LOG"
    start=$(($(wc -l <"$INSTALL_LOG") + 1))
    tmp=$(mktemp -d "$SRV/data.preparing.XXXXXX")
    itmp=$(mktemp -d "$SRV/install-tmp.XXXXXX")
    echo "=== attempt $attempt, $(date '+%Y-%m-%d %H:%M:%S')" >>"$INSTALL_LOG"
    if mariadb-install-db --no-defaults --datadir="$tmp/data" --tmpdir="$itmp" --user="$ME" \
          --auth-root-authentication-method=socket --auth-root-socket-user="$ME" \
          --skip-test-db >>"$INSTALL_LOG" 2>&1 && [[ -d "$tmp/data/mysql" ]]; then
      touch "$tmp/data/$READY"
      mv "$tmp/data" "$SRV/data"
      rm -rf "$tmp" "$itmp"
      return 0
    fi
    echo "run.sh: preparing the local database server failed (attempt $attempt of 3); the end of $INSTALL_LOG:" >&2
    tail -n +"$start" "$INSTALL_LOG" | tail -n 15 >&2
    rm -rf "$tmp" "$itmp"
  done
  return 1
}

# A data folder without the completion mark was left by an interrupted
# preparation (or by an earlier version of this script): it is kept only when a
# server comes up on it and lets this account in; otherwise it is set aside,
# never deleted, and a fresh one is prepared.
check_unmarked_data_folder() {
  [[ -d "$SRV/data" && ! -f "$SRV/data/$READY" ]] || return 0
  if start_local_server 1 2>/dev/null && signs_in; then
    touch "$SRV/data/$READY"
    return 0
  fi
  stop_local_server
  local aside
  aside="$SRV/data.incomplete.$(date +%Y%m%d-%H%M%S)"
  mv "$SRV/data" "$aside"
  echo "An incomplete database folder was set aside as $aside; preparing a new one."
}

IP=$(ini_get "서버정보" IP)
if [[ -z "$IP" || "$IP" == "$SOCK" ]]; then
  mkdir -p "$SRV"
  # One preparation at a time for this user.
  exec 9>"$SRV/.lock"
  flock 9
  trap stop_local_server EXIT
  if ! admin ping >/dev/null 2>&1; then
    # Left-overs of an interrupted preparation.
    rm -rf "$SRV"/data.preparing.* "$SRV"/install-tmp.*
    check_unmarked_data_folder
    if [[ ! -d "$SRV/data" ]]; then
      prepare_data_folder || fail "the local database server could not be prepared; its log: $INSTALL_LOG"
    fi
    if [[ -z "$STARTED_PID" ]]; then
      start_local_server || fail "the local database server did not start; its log: $ERROR_LOG"
    fi
  fi
  signs_in || fail "the local database server refuses the account $ME (socket $SOCK); its log: $ERROR_LOG"
  # Made on first use; a database left half-made by an interrupted run is made again.
  bash "$ROOT/scripts/prepare-database.sh" "$SOCK" "$ME" "$DBNAME" || fail "the database $DBNAME could not be prepared"
  [[ "$IP" == "$SOCK" ]] || write_server_settings
  exec 9>&-
fi

set +e
"$BUILD/app/tradedocs"
rc=$?
set -e
exit $rc

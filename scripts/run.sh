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
# Every failure says what failed and where its log is, and exits non-zero; the
# program's own non-zero exit status is passed on as the run's.
#
# A run holds the lock of the server's folder ($SRV/.lock) from before it
# looks at the server until it ends: alone while it prepares and starts the
# server, shared with other runs of the program while the program runs. The
# last run to end stops the server. Neither the server nor the program
# inherits the lock, so a server of the folder found while no run holds the
# lock was left by a run that could not stop it (killed outright, or an
# earlier version of this script, whose server held the lock): it is stopped,
# and the run says so. A run that must wait for another one says so and waits
# a bounded time.
#
# An interrupt (Ctrl+C, SIGTERM, SIGHUP) ends the run by that signal: before
# the program starts, as soon as the step under way returns (some of the tools
# it runs catch Ctrl+C themselves and carry on), and the program is not
# started; while the program runs, the program gets the signal too and the run
# waits for it to end. Either way the local server is stopped (unless another
# run of the program uses it). The server, and the preparation of its data
# folder, run in a session of their own, so the terminal's signals (a closed
# terminal's SIGHUP, Ctrl+C) reach only the run, which stops the server; a
# server still starting is killed at once (it ignores SIGTERM while it loads,
# and holds nothing to save yet: its next start recovers).
set -Eeuo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}

fail() { echo "run.sh: $*" >&2; exit 1; }
# The run's own output and error output, which its ending writes to (a signal
# may come while a command's output goes elsewhere, e.g. to /dev/null). A
# child that may outlive the run does not inherit them.
exec {RUN_OUT}>&1 {RUN_ERR}>&2
trap 'echo "run.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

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

# The servers of this user running on the data folder (by their command line,
# read without a process of its own: a busy machine makes every process
# cost).
folder_servers() {
  local pid arg
  for pid in $(pgrep -u "$EUID" -x mariadbd || true); do
    # (a server that ended meanwhile has no command line to read)
    while IFS= read -r -d '' arg; do
      if [[ "$arg" == "--datadir=$SRV/data" ]]; then echo "$pid"; break; fi
    done 2>/dev/null <"/proc/$pid/cmdline" || true
  done
  return 0
}

# The process has the lock's file open.
holds_lock() { # pid
  local fd lock
  lock=$(readlink -f "$SRV/.lock")
  for fd in /proc/"$1"/fd/*; do
    [[ "$(readlink "$fd" 2>/dev/null || true)" == "$lock" ]] && return 0
  done
  return 1
}

# The process has ended: it is gone, or a zombie not reaped yet. (The wait
# builtin is of no use here: in a signal's handler that interrupted a wait,
# it can wait for a child that has ended for ever.)
ended() { # pid
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
  stat=${stat##*) }
  [[ "${stat%% *}" == Z ]]
}

# Stops a server (SIGTERM: it shuts down cleanly), killing it when it has not
# ended after 20 seconds.
stop_server() { # pid
  local i
  kill -TERM "$1" 2>/dev/null || true
  for ((i = 0; i < 200; i++)); do ended "$1" && break; sleep 0.1; done
  kill -9 "$1" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do ended "$1" && break; sleep 0.1; done
}

# The server this run started: stopped when it has answered, killed at once
# while it is still starting.
stop_local_server() {
  local i
  [[ -n "$STARTED_PID" ]] || return 0
  if ((STARTED_UP)); then
    stop_server "$STARTED_PID"
  else
    kill -KILL "$STARTED_PID" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do ended "$STARTED_PID" && break; sleep 0.1; done
  fi
  STARTED_PID=""
  STARTED_UP=0
}

# Servers of the data folder left running by earlier runs (only called while
# this run holds the lock alone, so no other run uses them).
stop_leftover_servers() {
  local pid
  for pid in $(folder_servers); do
    echo "Stopping the database server an earlier run left running (pid $pid)."
    stop_server "$pid"
  done
}

# Takes the lock of the server's folder: alone (SHARING=0) when no other run
# holds it, or shared (SHARING=1) with runs whose program uses the server. A
# server that holds the lock itself (started by an earlier version of this
# script) is stopped; a run that prepares the server is waited for, at most
# LOCK_WAIT seconds.
LOCK_WAIT=180
SHARING=0
lock_server_folder() {
  local pid tries
  exec 9>"$SRV/.lock"
  try_lock && return 0
  for pid in $(folder_servers); do
    if holds_lock "$pid"; then
      echo "Stopping the database server an earlier run left running (pid $pid), which holds the lock of $SRV."
      stop_server "$pid"
    fi
  done
  try_lock && return 0
  echo "Waiting for another run of the program, which is preparing the local database server (at most $LOCK_WAIT seconds)."
  for ((tries = 0; tries < LOCK_WAIT * 2; tries++)); do
    sleep 0.5
    try_lock && return 0
  done
  fail "another run of the program still holds $SRV/.lock after $LOCK_WAIT seconds; end it, or try again once it has started the program"
}
try_lock() {
  if flock -n -x 9; then
    LOCKED=1
    return 0
  fi
  if flock -n -s 9; then
    if signs_in; then
      echo "Another run of the program uses the local database server; this run shares it."
      LOCKED=1
      SHARING=1
      return 0
    fi
    flock -u 9
  fi
  return 1
}

# The end of a run: when no other run uses the local server, it is stopped
# (the one this run started, or the one it shared).
end_run() {
  ((LOCKED)) || return 0
  set +e
  trap - ERR
  exec 1>&"$RUN_OUT" 2>&"$RUN_ERR"
  if flock -n -x 9; then
    stop_local_server
    local pid
    for pid in $(folder_servers); do stop_server "$pid"; done
  else
    echo "The local database server keeps running for another run of the program that uses it."
  fi
  exec 9>&-
  LOCKED=0
}

# Starts the server on the data folder and waits until it answers; a server
# that does not come up is tried again, as the test server is. The server
# does not inherit the lock's descriptor. It runs in a session of its own and
# is no job of this shell (which would tell its end by a signal in a line of
# its own).
start_local_server() { # [attempts]
  local attempt tries=${1:-3} i
  mkdir -p "$SRV/tmp"
  for ((attempt = 1; attempt <= tries; attempt++)); do
    rm -f "$SOCK" "$SRV/mariadbd.pid"
    STARTING=1
    setsid mariadbd --no-defaults --datadir="$SRV/data" --tmpdir="$SRV/tmp" --user="$ME" --skip-networking \
        --socket="$SOCK" --pid-file="$SRV/mariadbd.pid" --log-error="$ERROR_LOG" \
        --skip-log-bin --innodb-buffer-pool-size=64M </dev/null >>"$ERROR_LOG" 2>&1 9>&- {RUN_OUT}>&- {RUN_ERR}>&- &
    STARTED_PID=$!
    disown "$STARTED_PID"
    handle_pending_signal
    for ((i = 0; i < 600; i++)); do
      if admin ping >/dev/null 2>&1; then
        STARTED_UP=1
        return 0
      fi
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
# other's files), renamed into place only once complete. mariadb-install-db
# runs a server of its own, in a session of its own as the run's server does
# (the terminal's signals would reach that server, which can crash on them);
# a signal ends the run once the preparation returns, before the rename.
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
    if setsid -w mariadb-install-db --no-defaults --datadir="$tmp/data" --tmpdir="$itmp" --user="$ME" \
          --auth-root-authentication-method=socket --auth-root-socket-user="$ME" \
          --skip-test-db >>"$INSTALL_LOG" 2>&1 9>&- {RUN_OUT}>&- {RUN_ERR}>&- && [[ -d "$tmp/data/mysql" ]]; then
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

# What the run holds, for its end: the lock of the local server's folder
# (LOCKED=1 once taken), the server it started and the program. The traps
# that end the run are set before its first step (the setup and the build
# end by a signal as cleanly as the later steps), so everything they call is
# defined above.
LOCKED=0
STARTED_PID=""
STARTED_UP=0   # the server it started has answered
PROGRAM_PID=""
# While the build runs on a terminal: a file that holds "open" while the
# build's progress line waits for its end (an interrupt ends that line before
# the run says it was interrupted).
PROGRESS_LINE=""
# While a child is started and its pid not yet recorded (STARTING=1), a signal
# is kept in PENDING_SIGNAL and handled once the pid is known.
STARTING=0
PENDING_SIGNAL=""
on_signal() { # signal
  if ((STARTING)); then PENDING_SIGNAL=$1; return 0; fi
  interrupted "$1"
}
handle_pending_signal() {
  STARTING=0
  [[ -z "$PENDING_SIGNAL" ]] || interrupted "$PENDING_SIGNAL"
}
# Ends the program (the signal passed on) and whatever the run holds, then
# the run itself by the signal (exit status 128 + its number). Further
# signals, and writes to a terminal or pipe that is gone, no longer cut the
# cleanup short.
interrupted() { # signal
  trap '' INT TERM HUP PIPE
  trap - ERR EXIT
  set +e
  exec 1>&"$RUN_OUT" 2>&"$RUN_ERR"
  end_progress_line
  echo "run.sh: interrupted" >&2
  if [[ -n "$PROGRAM_PID" ]]; then
    kill -s "$1" "$PROGRAM_PID" 2>/dev/null
    until ended "$PROGRAM_PID"; do sleep 0.1; done
  fi
  end_run
  trap - "$1"
  kill -s "$1" $$
}
# Ends the build's progress line when it is open (a newline after it).
end_progress_line() {
  [[ -n "$PROGRESS_LINE" ]] || return 0
  [[ ! -s "$PROGRESS_LINE" ]] || echo
  rm -f "$PROGRESS_LINE"
  PROGRESS_LINE=""
}
for sig in INT TERM HUP; do trap "on_signal $sig" "$sig"; done
trap 'trap "" INT TERM HUP PIPE; end_run' EXIT

# RUN_SKIP_SETUP=1 (the tests of this script, which run on an installed
# machine) skips the package check.
# The build folder is configured when it is not configured yet, or when the
# setup has just installed packages (a configuration finds optional packages
# only when it runs); otherwise the build runs CMake again by itself when a
# build file changed.
export BUILD_CONFIGURE=when-needed
if [[ "${RUN_SKIP_SETUP:-0}" != 1 ]]; then
  packages_before=$(stat -c %y /var/lib/dpkg/status 2>/dev/null || true)
  bash "$ROOT/scripts/setup.sh" || fail "installing the required packages failed (see the output above)"
  [[ "$(stat -c %y /var/lib/dpkg/status 2>/dev/null || true)" == "$packages_before" ]] || BUILD_CONFIGURE=always
fi
# Shows the build's progress as a count of steps ("Building: 120/412 steps
# (29%)"): on a terminal one line kept up to date, else a line every tenth;
# every other line (configuration, warnings, errors) passes unchanged. With
# announce=1, the first step that builds something (not the check of the
# build files) is preceded by the number of steps the build runs. On a
# terminal the file $PROGRESS_LINE holds "open" from before the progress line
# is written until its newline is out (Ctrl+C ends this filter at once).
build_progress() { # announce
  local tty=0
  [[ -t 1 ]] && tty=1
  awk -v tty="$tty" -v announce="$1" -v state="$PROGRESS_LINE" '
    function opened() { if (!shown && state != "") { printf "open" > state; close(state) } shown = 1 }
    function closed() { if (shown) { printf "\n"; fflush(); if (state != "") { printf "" > state; close(state) } } shown = 0 }
    /^\[[0-9]+\/[0-9]+\] / {
      split(substr($1, 2, length($1) - 2), s, "/"); n = s[1] + 0; total = s[2] + 0
      if (announce && $0 !~ /Re-checking globbed directories|Re-running CMake/) {
        closed()
        printf "(Rebuilding what changed since the last build: %d build step%s.)\n", total, total == 1 ? "" : "s"
        announce = 0; fflush()
      }
      pct = total ? int(100 * n / total) : 100
      if (tty) { opened(); printf "\rBuilding: %d/%d steps (%d%%)", n, total, pct; fflush(); next }
      if (n == 1 || n == total || int(10 * n / total) > int(10 * last / total))
        { printf "Building: %d/%d steps (%d%%)\n", n, total, pct; fflush() }
      last = n; next
    }
    { closed(); print; fflush() }
    END { closed() }'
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
[[ ! -t 1 ]] || PROGRESS_LINE=$(mktemp)
built=1
bash "$ROOT/scripts/build.sh" tradedocs 2>&1 | build_progress "$announce" || built=0
end_progress_line
((built)) || fail "the build failed (see the output above)"

IP=$(ini_get "서버정보" IP)
if [[ -z "$IP" || "$IP" == "$SOCK" ]]; then
  mkdir -p "$SRV"
  lock_server_folder
  if ((!SHARING)); then
    stop_leftover_servers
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
  # Other runs of the program may share the server from now on.
  flock -s 9
fi

# The program, with Ctrl+C and the terminal's input as in the foreground (a
# command started in the background ignores SIGINT and reads nothing), so
# that the run can pass a signal on to it.
STARTING=1
env --default-signal=INT,QUIT "$BUILD/app/tradedocs" 0<&0 9>&- {RUN_OUT}>&- {RUN_ERR}>&- &
PROGRAM_PID=$!
handle_pending_signal
rc=0
wait "$PROGRAM_PID" || rc=$?
PROGRAM_PID=""
# 2: the program found itself running already (for this user) and, after its
# notice, ended without opening a second one.
if ((rc == 2)); then
  echo "run.sh: the program is already running for this user (its window is open); this run did not start a second one" >&2
elif ((rc > 128)); then
  echo "run.sh: the program ended with status $rc (signal $(kill -l "$rc" 2>/dev/null || echo $((rc - 128))))" >&2
elif ((rc)); then
  echo "run.sh: the program ended with status $rc" >&2
fi
exit "$rc"

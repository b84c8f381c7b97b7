# Sourced by the tests of the README's run command (scripts/run.sh): a stand-in
# program in a small build folder of its own, and stand-ins of the tools the
# run calls, each of which can cut the run at one of its calls.
#
# The cut is named by CUT="tool:n:SIGNAL": the n-th call of the tool (cmake,
# mariadb-install-db, mariadbd, mariadb-admin, mariadb, or "program" for the
# stand-in program; n may be "file" for the first call of the mariadb client
# that loads a file) sends the signal as it starts: TERM to the run's script
# alone (as kill does), HUP to the run's whole process group (as a closed
# terminal does), INT to the group as well (Ctrl+C, which a tool of the group
# catches and carries on, as the mariadb client does). The call then goes on as
# the real tool, unless the signal ended it (HUP). With a fourth field,
# "mariadb-install-db:n:SIGNAL:server" sends the signal later: once the
# bootstrap server that mariadb-install-db starts is running. With
# CUT_AFTER=<text>, the cut waits until the run's output shows the text; a
# cut of mariadb-admin comes once the server it asks has started. A
# tool whose parent is not in the run's process group (a compiler, which
# ninja starts in a group of its own through a shell) passes the run's group
# to the cut. The stand-in program, cut by TERM, waits to be ended by the run;
# the server, cut, stands in for a server that is still loading: it writes
# "stand-in server: loading" and every signal that reaches it
# ("stand-in server: got SIGTERM") into its output (the server's log), ends
# by none of them (the real one ignores SIGTERM while it loads) and stays
# until it is killed. Every server started writes its pid into
# $STANDIN/server.pid. The calls are counted (calls TOOL); the cut makes the
# file $STANDIN/cut.done as it comes.
#
# mariadb-install-db, once the test has kept a prepared data folder
# (keep_prepared_data: $PREPARED_DATA), makes a data folder as a copy of that
# one (the database of the program included) instead of preparing it, except
# when the cut waits for its bootstrap server.
#
# The stand-in program says that it started, writes its pid into
# $STANDIN/program.pid and does what $STANDIN/program-action says (one word,
# read once, then the file is removed; default $PROGRAM_ACTION, else "drop"):
#   drop      writes the database's comment (its completion mark) into
#             $STANDIN/db-state and drops the database of the local server
#             when one runs, so that the next run makes it again with the same
#             calls, and ends with 0;
#   keep      writes the database's comment as drop does, keeps the
#             database, and ends with 0;
#   exit3     ends with 3;
#   kill-run  kills the run's script outright (SIGKILL) and ends with 0;
#   share     starts a second run (its output in $STANDIN/shared-run.out, its
#             status in shared-run.rc) whose program ends at once, then writes
#             into $STANDIN/after-shared whether the local server still lets
#             it in ("answers" or "gone"), and ends with 0.
#
# Usage: STANDIN=<work dir>; source run-script-standin.sh; then run HOME.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
REAL_MARIADB=$(command -v mariadb)
rm -rf "$STANDIN"
mkdir -p "$STANDIN/bin" "$STANDIN/proj"

# The cut, shared by the stand-ins.
cat > "$STANDIN/cut.sh" <<EOS
STANDIN="$STANDIN"
# group: the run's process group (default: the parent's, the run itself or a
# tool of its group); datadir: the data folder of mariadb-install-db's
# bootstrap server, for a cut that waits for it.
cut_point() { # tool kind(e: a statement given with -e, f: a file on the input) [group] [datadir]
  local n=1 ctool cn csig cwhen group
  # The call's number: the first one whose file this call makes (tools called
  # at once, such as compilers, count one by one). Builtins only: a run calls
  # the tools often, and a process costs on a busy machine.
  set -C
  until { : >"\$STANDIN/count.\$1.\$n"; } 2>/dev/null; do
    [[ -e "\$STANDIN/count.\$1.\$n" ]] || break
    n=\$((n + 1))
  done
  set +C
  IFS=: read -r ctool cn csig cwhen <<<"\${CUT:-}"
  [[ "\$ctool" == "\$1" ]] || return 1
  if [[ "\$cn" == file ]]; then
    [[ "\$2" == f && ! -e "\$STANDIN/cut.done" ]] || return 1
  else
    [[ "\$cn" == "\$n" ]] || return 1
  fi
  group=\${3:-\$(ps -o pgid= -p \$PPID | tr -d ' ')}
  if [[ "\$cwhen" == server ]]; then
    # (in a session of its own, out of reach of the signal; at most a minute)
    setsid bash -c '
      for _ in \$(seq 1200); do
        pgrep -f -- "--bootstrap .*--datadir=\$1( |\\\$)" >/dev/null && { source "\$0"; cut_signal "\$2" "\$3"; exit; }
        sleep 0.05
      done' "\$STANDIN/cut.sh" "\$4" "\$group" "\$csig" </dev/null >/dev/null 2>&1 &
    return 0
  fi
  if [[ "\$1" == mariadb-admin ]]; then
    # (once the server it asks has started; at most two minutes)
    for _ in \$(seq 2400); do [[ ! -e "\$STANDIN/server.pid" ]] || break; sleep 0.05; done
  fi
  if [[ -n "\${CUT_AFTER:-}" ]]; then
    # (at most two minutes)
    for _ in \$(seq 2400); do grep -qF -- "\$CUT_AFTER" "\$STANDIN/run.out" && break; sleep 0.05; done
  fi
  cut_signal "\$group" "\$csig"
  return 0
}
cut_signal() { # group signal
  : > "\$STANDIN/cut.done"
  case "\$2" in
    TERM) kill -TERM "\$1" ;;
    # (a caller in the group carries on; a caller in a group of its own is
    # ended by the one that started it)
    INT) [[ "\$(ps -o pgid= -p \$\$ | tr -d ' ')" != "\$1" ]] || trap : INT; kill -INT -- -"\$1" ;;
    *) kill -s "\$2" -- -"\$1" ;;
  esac
}
EOS
for tool in cmake mariadb-admin mariadb; do
  cat > "$STANDIN/bin/$tool" <<EOS
#!/bin/bash
source "$STANDIN/cut.sh"
if [[ " \$* " == *" -e "* ]]; then kind=e; else kind=f; fi
cut_point $tool "\$kind" || true
exec "$(command -v "$tool")" "\$@"
EOS
  chmod +x "$STANDIN/bin/$tool"
done

cat > "$STANDIN/bin/mariadb-install-db" <<EOS
#!/bin/bash
source "$STANDIN/cut.sh"
datadir=
for arg; do [[ "\$arg" != --datadir=* ]] || datadir=\${arg#--datadir=}; done
cut_point mariadb-install-db f "" "\$datadir" || true
if [[ -n "\${PREPARED_DATA:-}" && "\${CUT:-}" != mariadb-install-db:*:server ]]; then
  echo "stand-in mariadb-install-db: a copy of \$PREPARED_DATA"
  exec cp -a "\$PREPARED_DATA" "\$datadir"
fi
exec "$(command -v mariadb-install-db)" "\$@"
EOS
chmod +x "$STANDIN/bin/mariadb-install-db"
mkdir -p "$STANDIN/copy-bin"
ln -s ../bin/mariadb-install-db "$STANDIN/copy-bin/mariadb-install-db"

cat > "$STANDIN/bin/mariadbd" <<EOS
#!/bin/bash
source "$STANDIN/cut.sh"
echo \$\$ > "\$STANDIN/server.pid"
loading_server_traps() {
  for sig in TERM INT HUP; do trap "echo 'stand-in server: got SIG\$sig'" "\$sig"; done
}
loading_server_traps
if cut_point mariadbd s; then
  loading_server_traps
  echo "stand-in server: loading"
  while :; do sleep 0.1; done
fi
exec "$(command -v mariadbd)" "\$@"
EOS
chmod +x "$STANDIN/bin/mariadbd"

cat > "$STANDIN/proj/tradedocs.sh" <<EOS
#!/bin/bash
source "$STANDIN/cut.sh"
echo "stand-in program started"
echo \$\$ > "\$STANDIN/program.pid"
if cut_point program p && [[ "\$CUT" == *:TERM ]]; then exec sleep 600; fi
action=\${PROGRAM_ACTION:-drop}
if [[ -e "\$STANDIN/program-action" ]]; then
  read -r action <"\$STANDIN/program-action"
  rm -f "\$STANDIN/program-action"
fi
sock="\$HOME/.local/share/tradedocs/mariadb/mysqld.sock"
client() { "$REAL_MARIADB" --no-defaults --socket="\$sock" -u"\$(id -un)" "\$@"; }
case "\$action" in
  drop|keep)
    if [[ -S "\$sock" ]]; then
      client -N -e "SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'taxcs_vlsoft'" > "\$STANDIN/db-state"
      [[ "\$action" == keep ]] || client -e "DROP DATABASE IF EXISTS taxcs_vlsoft"
    fi ;;
  exit3) exit 3 ;;
  kill-run) kill -9 "\$(ps -o pgid= -p \$\$ | tr -d ' ')" ;;
  share)
    echo plain > "\$STANDIN/program-action"
    bash "$ROOT/scripts/run.sh" > "\$STANDIN/shared-run.out" 2>&1
    echo \$? > "\$STANDIN/shared-run.rc"
    if client -N -e "SELECT 1" >/dev/null 2>&1; then echo answers; else echo gone; fi > "\$STANDIN/after-shared" ;;
esac
exit 0
EOS
chmod +x "$STANDIN/proj/tradedocs.sh"
cat > "$STANDIN/proj/CMakeLists.txt" <<'EOS'
cmake_minimum_required(VERSION 3.16)
project(stand_in NONE)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/app/tradedocs
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tradedocs.sh ${CMAKE_BINARY_DIR}/app/tradedocs
  DEPENDS ${CMAKE_SOURCE_DIR}/tradedocs.sh)
add_custom_target(tradedocs ALL DEPENDS ${CMAKE_BINARY_DIR}/app/tradedocs)
EOS
cmake -S "$STANDIN/proj" -B "$STANDIN/build" -G Ninja >/dev/null || { echo "the stand-in's build folder could not be configured" >&2; exit 1; }

# Runs run.sh in a home folder of its own, through the stand-ins, in a session
# of its own (its pid, in $STANDIN/run.pid, names the session and the process
# group) in which SIGINT has its default action (a test started in the
# background inherits it ignored). The package check is skipped unless
# RUN_SKIP_SETUP says otherwise. A run that does not end within three
# minutes is killed with its whole process group. The output goes through a
# file, so that a process the run left behind cannot hold the test up. Prints
# the output, answers the run's status.
# - REAL_TOOLS=1: the run calls the real tools, not their stand-ins (a run
#   that is neither cut nor counted: fewer processes), but for the copy of a
#   kept data folder.
# - RUN_TRACE=1: the script runs traced (bash -x); its steps, each on a line
#   that begins with "+", go to $STANDIN/run.trace.
# - ON_TERMINAL=1: the run's output and input are a terminal (a
#   pseudo-terminal of script(1)); its output, as the terminal shows it (line
#   ends "\r\n"), goes to $STANDIN/run.out as it comes.
run() { # home
  local pid watchdog rc=0 shell=(bash) trace=/dev/null cmd path="$STANDIN/bin:$PATH"
  rm -f "$STANDIN"/count.* "$STANDIN/cut.done" "$STANDIN/program.pid" "$STANDIN/server.pid" "$STANDIN/run.pid"
  if [[ -n "${RUN_TRACE:-}" ]]; then
    shell=(env BASH_XTRACEFD=7 bash -x)
    trace="$STANDIN/run.trace"
  fi
  if [[ -n "${REAL_TOOLS:-}" ]]; then
    path=$PATH
    [[ -z "${PREPARED_DATA:-}" ]] || path="$STANDIN/copy-bin:$PATH"
  fi
  cmd=(env --default-signal=INT "${shell[@]}" "$ROOT/scripts/run.sh")
  if [[ -n "${ON_TERMINAL:-}" ]]; then
    # (the session's leader, the run itself, writes its pid)
    cmd=(env SHELL=/bin/bash script -qefc "echo \$\$ >$(printf %q "$STANDIN/run.pid"); exec $(printf '%q ' "${cmd[@]}")" /dev/null)
  fi
  HOME="$1" XDG_CONFIG_HOME= XDG_DATA_HOME= RUN_SKIP_SETUP="${RUN_SKIP_SETUP:-1}" BUILD_DIR="$STANDIN/build" PATH="$path" \
    setsid -w "${cmd[@]}" >"$STANDIN/run.out" 2>&1 </dev/null 7>"$trace" &
  pid=$!
  [[ -n "${ON_TERMINAL:-}" ]] || echo "$pid" > "$STANDIN/run.pid"
  # (its sleep ended early, it does nothing)
  ( sleep 180 && { echo "(the run did not end within three minutes: killed)" >>"$STANDIN/run.out"; kill -KILL -- -"$pid"; } ) \
    >/dev/null 2>&1 &
  watchdog=$!
  wait "$pid" || rc=$?
  pkill -P "$watchdog" sleep 2>/dev/null
  kill "$watchdog" 2>/dev/null
  wait "$watchdog" 2>/dev/null
  cat "$STANDIN/run.out"
  return "$rc"
}
# The number of calls of a tool in the last run.
calls() { # tool
  local made=("$STANDIN/count.$1".*)
  if [[ -e "${made[0]}" ]]; then echo "${#made[@]}"; else echo 0; fi
}
# Keeps the data folder of a home folder (its server stopped) for the
# stand-in of mariadb-install-db to copy, in the lanes too.
keep_prepared_data() { # home
  rm -rf "$STANDIN/prepared-data"
  cp -a "$(server_folder "$1")/data" "$STANDIN/prepared-data" && rm -f "$STANDIN/prepared-data/.prepared" \
    && export PREPARED_DATA="$STANDIN/prepared-data"
}
# Lanes: groups of a test's cases that run at once, each in a work folder of
# its own ($STANDIN/NAME, with stand-ins of its own, so with home folders of
# its own), its cases in turn. The cases of one lane run as a sequential
# test would; the lanes share nothing but what was kept before them.
#   lane NAME COMMAND...  starts COMMAND in a lane; its output goes to
#                         $STANDIN/NAME.out
#   lanes_wait            waits for every lane started; prints the output of
#                         each one that failed, and answers 1 when one did
LANES=()
lane() { # name command...
  local name=$1
  shift
  ( STANDIN="$STANDIN/$name"; source "$ROOT/tests/run-script-standin.sh" && "$@" ) >"$STANDIN/$name.out" 2>&1 &
  LANES+=("$name:$!")
}
lanes_wait() {
  local l rc=0
  for l in "${LANES[@]}"; do
    wait "${l##*:}" && continue
    rc=1
    echo "--- lane ${l%:*}:" >&2
    cat "$STANDIN/${l%:*}.out" >&2
  done
  LANES=()
  return "$rc"
}
# The local server's folder of a home folder.
server_folder() { # home
  echo "$1/.local/share/tradedocs/mariadb"
}
# What a run left behind: a server of the home's data folder, a process
# holding the lock of the server's folder, or the stand-in program; nothing
# when clean.
left_behind() { # home
  local srv
  srv=$(server_folder "$1")
  pgrep -f -- "--datadir=$srv/data" >/dev/null && echo "a database server of $srv/data is running"
  [[ ! -e "$srv/.lock" ]] || flock -n "$srv/.lock" true || echo "the lock of $srv is held"
  [[ ! -s "$STANDIN/program.pid" ]] || ! kill -0 "$(cat "$STANDIN/program.pid")" 2>/dev/null \
    || echo "the program is running"
  return 0
}
# Ends every server the tests started (the tests' exit).
stop_standin_servers() {
  pkill -KILL -f -- "--datadir=$STANDIN/" 2>/dev/null || true
}

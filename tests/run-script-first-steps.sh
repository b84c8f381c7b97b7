#!/usr/bin/env bash
# The README's run command (scripts/run.sh) in the first steps of a first run,
# the package check and the first build, through stand-ins
# (tests/run-script-standin.sh): of the package tools (one package missing,
# apt-get failing or cut as it installs) and of a first build whose compilers
# take their time (cut as the third of them starts, three running at once).
# - A failed setup or build ends the run with 1 and the run's own line after
#   the tool's output, and nothing else (no shell's word, no second line).
# - Ctrl+C (SIGINT to the run's process group), SIGTERM to the run's script and
#   a closed terminal (SIGHUP to the group) there end the run by the signal
#   (130, 143, 129), saying only that it was interrupted (after a hang-up bash
#   may tell that it ended the tool under way), without starting the program;
#   no process of the run's session (compilers, ninja, cmake, the setup) is
#   left, no lock held, no server running. SIGTERM to the script alone lets
#   the step under way end first (the build builds every step). After a
#   failed or cut build, the next run builds and starts the program.
# Usage: run-script-first-steps.sh WORK_DIR
set -uo pipefail
STANDIN=$1
source "$(dirname "$0")/run-script-standin.sh"
trap stop_standin_servers EXIT
fail() { echo "run-script-first-steps: $*" >&2; exit 1; }
# (the database, made by the first run that comes up, stays)
export PROGRAM_ACTION=keep

# The package tools: every package is installed but ccache; apt-get fails
# (APT=fail) or installs it.
mkdir -p "$STANDIN/setup-bin"
cat > "$STANDIN/setup-bin/dpkg-query" <<'EOS'
#!/usr/bin/env bash
[[ "${!#}" == ccache ]] || printf 'ii '
EOS
cat > "$STANDIN/setup-bin/apt-get" <<EOS
#!/usr/bin/env bash
source "$STANDIN/cut.sh"
cut_point apt-get i || true
if [[ "\${APT:-}" == fail ]]; then echo "E: stand-in apt-get \$1 failed" >&2; exit 100; fi
sleep 0.5
EOS
cat > "$STANDIN/setup-bin/sudo" <<'EOS'
#!/usr/bin/env bash
exec "$@"
EOS
chmod +x "$STANDIN/setup-bin"/*

# The first build: six compilers (COMPILE_SECONDS each; COMPILE=fail: each
# fails), then the program. A compiler is started by ninja in a process group
# of its own, through a shell; it passes the run's group (its session's
# leader) to the cut. (It reads its session from /proc: ps, which ends with 1
# on Ctrl+C, would let it carry on past ninja's Ctrl+C.)
cat > "$STANDIN/compile.sh" <<EOS
#!/usr/bin/env bash
source "$STANDIN/cut.sh"
read -r stat </proc/\$\$/stat
read -r _ _ _ sid _ <<<"\${stat##*) }"
cut_point compile c "\$sid" || true
if [[ "\${COMPILE:-}" == fail ]]; then echo "stand-in compiler: error: \$1 does not compile" >&2; exit 1; fi
sleep "\${COMPILE_SECONDS:-0}"
touch "\$1"
EOS
cat > "$STANDIN/proj/CMakeLists.txt" <<EOS
cmake_minimum_required(VERSION 3.16)
project(stand_in NONE)
set(objects)
foreach(i RANGE 1 6)
  add_custom_command(OUTPUT \${CMAKE_BINARY_DIR}/step\${i}.o COMMAND bash "$STANDIN/compile.sh" \${CMAKE_BINARY_DIR}/step\${i}.o)
  list(APPEND objects \${CMAKE_BINARY_DIR}/step\${i}.o)
endforeach()
add_custom_command(OUTPUT \${CMAKE_BINARY_DIR}/app/tradedocs
  COMMAND \${CMAKE_COMMAND} -E copy \${CMAKE_SOURCE_DIR}/tradedocs.sh \${CMAKE_BINARY_DIR}/app/tradedocs
  DEPENDS \${CMAKE_SOURCE_DIR}/tradedocs.sh \${objects})
add_custom_target(tradedocs ALL DEPENDS \${CMAKE_BINARY_DIR}/app/tradedocs)
EOS
rm -rf "$STANDIN/build"
cmake -S "$STANDIN/proj" -B "$STANDIN/build" -G Ninja >/dev/null || fail "the first build's folder could not be configured"
# What the build built (the next run builds it all again, as a first build).
unbuild() {
  rm -rf "$STANDIN/build/app" "$STANDIN"/build/step*.o
}
export JOBS=3

HOMEF="$STANDIN/home"
SRV=$(server_folder "$HOMEF")
notice="Building the program in $STANDIN/build
(The first build compiles the whole program: several minutes, longer on a slow or busy machine.
 Later runs rebuild only what changed. JOBS=<n> limits the compilers running at once.)"
built="Building: 1/7 steps (14%)
Building: 2/7 steps (28%)
Building: 3/7 steps (42%)
Building: 4/7 steps (57%)
Building: 5/7 steps (71%)
Building: 6/7 steps (85%)
Building: 7/7 steps (100%)"

# Processes of the last run's session still running (an ended one may wait a
# moment to be reaped: a zombie). A hang-up ends cmake and the build's script
# at once, and ninja a moment later, once it has stopped its compilers. On an
# interrupt ninja ends once the shell it started each compiler through has
# ended, and the compiler's own processes, which the interrupt reached too,
# end a moment later (on a busy machine after the run). So the session is
# given up to 20 seconds to empty after any signal: the compilers would run
# for a minute.
session_left() {
  local left
  for _ in $(seq 200); do
    left=$(ps -o stat=,pid=,pgid=,args= -s "$(cat "$STANDIN/run.pid")" | awk '$1 !~ /^Z/')
    [[ -n "$left" ]] || return 0
    sleep 0.1
  done
  echo "$left"
}
# The run ended as a first run's step cut by the signal (or failed: status 1
# and its line), said what it should, started no program and left nothing.
# The signal "none": a failure.
check_end() { # case rc out want_rc want_out signal
  local left
  (($2 == $4)) || fail "$1: the run ended with $2, not $4: $3"
  # (after a hang-up, bash may tell in a line of its own before the run's
  # last line that the hang-up ended the tool under way)
  local head=${5%$'\n'*} last=${5##*$'\n'} told
  told=${3#"$head"$'\n'}
  told=${told%$'\n'"$last"}
  [[ "$3" == "$5" ]] || [[ "$6" == HUP && "$3" == "$head"$'\n'"$told"$'\n'"$last" && "$told" == *Hangup && "$told" != *$'\n'* ]] \
    || fail "$1: the run said:
$3
instead of:
$5"
  [[ -s "$STANDIN/program.pid" ]] && fail "$1: the program started: $3"
  left=$(session_left)
  [[ -z "$left" ]] || fail "$1: the run's session kept running:
$left"
  left=$(left_behind "$HOMEF")
  [[ -z "$left" ]] || fail "$1: the run left behind: $left"
}
# The next run builds and starts the program (through the real tools).
next_run() { # case
  local out
  out=$(REAL_TOOLS=1 run "$HOMEF") || fail "$1: the next run ended with $?: $out"
  grep -q 'stand-in program started' <<<"$out" || fail "$1: the next run did not start the program: $out"
  [[ -z "$(left_behind "$HOMEF")" ]] || fail "$1: the next run left behind: $(left_behind "$HOMEF")"
}

# --- the package check
out=$(RUN_SKIP_SETUP=0 APT=fail PATH="$STANDIN/setup-bin:$PATH" run "$HOMEF"); rc=$?
check_end "a failed setup" "$rc" "$out" 1 "Installing: ccache
E: stand-in apt-get install failed
E: stand-in apt-get update failed
run.sh: installing the required packages failed (see the output above)" none
[[ "$(calls cmake)" == 0 ]] || fail "a failed setup: the run went on to build: $out"
for sig in INT TERM HUP; do
  out=$(RUN_SKIP_SETUP=0 CUT="apt-get:1:$sig" PATH="$STANDIN/setup-bin:$PATH" run "$HOMEF"); rc=$?
  [[ -e "$STANDIN/cut.done" ]] || fail "the setup was not cut by $sig: $out"
  check_end "$sig during the setup" "$rc" "$out" $((128 + $(kill -l "$sig"))) "Installing: ccache
run.sh: interrupted" "$sig"
  [[ "$(calls cmake)" == 0 ]] || fail "$sig during the setup: the run went on to build: $out"
done

# --- the first build
unbuild
out=$(COMPILE=fail JOBS=1 run "$HOMEF"); rc=$?
check_end "a failed build" "$rc" "$out" 1 "$notice
Building: 1/7 steps (14%)
FAILED: step1.o $STANDIN/build/step1.o 
cd $STANDIN/build && bash $STANDIN/compile.sh $STANDIN/build/step1.o
stand-in compiler: error: $STANDIN/build/step1.o does not compile
ninja: build stopped: subcommand failed.
run.sh: the build failed (see the output above)" none
next_run "a failed build"
for sig in INT TERM HUP; do
  unbuild
  if [[ "$sig" == TERM ]]; then
    # (the build goes on to its end, then the run ends)
    out=$(CUT="compile:3:$sig" COMPILE_SECONDS=1 run "$HOMEF"); rc=$?
    want="$notice
$built
run.sh: interrupted"
    compilers=6
  else
    out=$(CUT="compile:3:$sig" COMPILE_SECONDS=60 run "$HOMEF"); rc=$?
    want="$notice
run.sh: interrupted"
    compilers=3
  fi
  [[ -e "$STANDIN/cut.done" ]] || fail "the build was not cut by $sig: $out"
  [[ "$(calls compile)" == "$compilers" ]] || fail "$sig during the build: $(calls compile) compilers started, not $compilers: $out"
  check_end "$sig during the build" "$rc" "$out" $((128 + $(kill -l "$sig"))) "$want" "$sig"
  next_run "$sig during the build"
done

# --- Ctrl+C during the first build on a terminal (the output as the terminal
# shows it, its line ends "\r\n" taken as "\n"): the run's line starts a line
# of its own, after the progress line when one is open, and nothing is added
# when none is. The compilers: how many at once, the seconds each takes, and
# the output the cut waits for.
interrupted_on_terminal() { # case jobs seconds after want
  local out rc
  unbuild
  out=$(ON_TERMINAL=1 JOBS="$2" COMPILE_SECONDS="$3" CUT="compile:3:INT" CUT_AFTER="$4" run "$HOMEF"); rc=$?
  out=${out//$'\r\n'/$'\n'}
  out=${out%$'\r'}
  [[ -e "$STANDIN/cut.done" ]] || fail "$1: the build was not cut: $out"
  check_end "$1" "$rc" "$out" 130 "$5" INT
  next_run "$1"
}
interrupted_on_terminal "Ctrl+C on a terminal, a progress line open" 1 0 "Building: 2/7 steps (28%)" "$notice
"$'\r'"Building: 1/7 steps (14%)"$'\r'"Building: 2/7 steps (28%)
run.sh: interrupted"
interrupted_on_terminal "Ctrl+C on a terminal, no progress line open" 3 60 "" "$notice
run.sh: interrupted"
echo "run-script-first-steps: a failed setup and build ended with 1 and their line; INT, TERM and HUP during the setup and the first build ended the run by the signal, saying so only and leaving nothing running; on a terminal Ctrl+C ended the open progress line first"

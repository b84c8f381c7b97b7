#!/usr/bin/env bash
# The README's run command (scripts/run.sh) around a stand-in program, with a
# fresh home folder each time:
# - the first-build notice shows before a build of an unbuilt program only, a
#   later build says how many steps it runs, and a run with nothing to build
#   says neither (a small build folder of its own stands in for the
#   program's);
# - Ctrl+C (SIGINT to the run's process group, as the terminal sends it) while
#   the first run prepares its database ends the run non-zero without
#   starting the program and stops the local server; the next run makes the
#   database again and starts the program.
# Usage: run-script-steps.sh WORK_DIR
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$1
REAL=$(command -v mariadb)
rm -rf "$WORK"
mkdir -p "$WORK"
fail() { echo "run-script-steps: $*" >&2; exit 1; }

# The stand-in program says that it started, and ends with 0.
mkdir -p "$WORK/proj"
cat > "$WORK/proj/tradedocs.sh" <<'EOS'
#!/usr/bin/env bash
echo "stand-in program started"
EOS
chmod +x "$WORK/proj/tradedocs.sh"
cat > "$WORK/proj/CMakeLists.txt" <<'EOS'
cmake_minimum_required(VERSION 3.16)
project(stand_in NONE)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/app/tradedocs
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tradedocs.sh ${CMAKE_BINARY_DIR}/app/tradedocs
  DEPENDS ${CMAKE_SOURCE_DIR}/tradedocs.sh)
add_custom_target(tradedocs ALL DEPENDS ${CMAKE_BINARY_DIR}/app/tradedocs)
EOS
cmake -S "$WORK/proj" -B "$WORK/build" -G Ninja >/dev/null || fail "the stand-in's build folder could not be configured"

# Runs run.sh in a home folder of its own, in a process group of its own in
# which SIGINT has its default action; prints its output, answers its status.
run() { # home [PATH prefix]
  HOME="$1" XDG_CONFIG_HOME= XDG_DATA_HOME= RUN_SKIP_SETUP=1 BUILD_DIR="$WORK/build" PATH="${2:+$2:}$PATH" \
    setsid -w env --default-signal=INT bash "$ROOT/scripts/run.sh" 2>&1
}

# --- the build's notice, with a database server of the settings (no local one)
HOMEB="$WORK/home-build"
mkdir -p "$HOMEB/.config/tradedocs/settings"
printf '[서버정보]\nIP=db.example\n' > "$HOMEB/.config/tradedocs/settings/타리계산서CS_벨란Soft.ini"
out=$(run "$HOMEB") || fail "the first run ended with $?: $out"
grep -q 'several minutes' <<<"$out" || fail "the first build was not announced: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start: $out"
out=$(run "$HOMEB") || fail "the second run ended with $?: $out"
! grep -Eq 'several minutes|Rebuilding' <<<"$out" || fail "a run with nothing to build announced a build: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start again: $out"
touch "$WORK/proj/tradedocs.sh"
out=$(run "$HOMEB") || fail "the run after a change ended with $?: $out"
grep -q 'Rebuilding what changed since the last build: 1 build step\.' <<<"$out" || fail "the rebuild was not told: $out"
! grep -q 'several minutes' <<<"$out" || fail "a rebuild was announced as a first build: $out"

# --- Ctrl+C while the first run's database is prepared: a client that sends
# SIGINT to its process group as the first file of the database starts
# loading, then loads it (the mariadb client carries on after Ctrl+C unless a
# statement is running).
mkdir -p "$WORK/bin"
cat > "$WORK/bin/mariadb" <<EOS
#!/usr/bin/env bash
if [[ " \$* " != *" -e "* && ! -e "$WORK/interrupted" ]]; then
  touch "$WORK/interrupted"
  trap : INT
  kill -INT -- -"\$(ps -o pgid= -p \$\$ | tr -d ' ')"
fi
exec "$REAL" "\$@"
EOS
chmod +x "$WORK/bin/mariadb"
HOMED="$WORK/home-db"
SRV="$HOMED/.local/share/tradedocs/mariadb"
out=$(run "$HOMED" "$WORK/bin") && fail "the interrupted run ended with 0: $out"
[[ -e "$WORK/interrupted" ]] || fail "the preparation was not interrupted: $out"
grep -q 'run.sh: interrupted' <<<"$out" || fail "the interrupt was not told: $out"
! grep -q 'stand-in program started' <<<"$out" || fail "the program started after the interrupt: $out"
! pgrep -f -- "--datadir=$SRV/data" >/dev/null || fail "the local server was left running"
out=$(run "$HOMED" "$WORK/bin") || fail "the run after the interrupt ended with $?: $out"
grep -q 'was left half-made by an interrupted preparation; making it again' <<<"$out" \
  || fail "the database left by the interrupt was not made again: $out"
grep -q 'stand-in program started' <<<"$out" || fail "the program did not start after the database was made again: $out"
! pgrep -f -- "--datadir=$SRV/data" >/dev/null || fail "the local server was left running after the program ended"
echo "run-script-steps: the build announced only when it runs; an interrupted preparation stopped the run and was made again"

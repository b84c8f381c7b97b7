#!/usr/bin/env bash
# The first run's database preparation (scripts/prepare-database.sh) cut short
# at each of its steps, as a power cut would: killed at once before a client
# call, and killed while a file was half loaded; and interrupted as Ctrl+C in
# the terminal does (SIGINT to the whole process group), which the mariadb
# client catches: at the start of a client call (the client carries on to its
# end) and while a statement of a file runs (the client kills it and stops
# half-way through the file). A cut preparation must end non-zero and leave no
# database marked prepared unless it is complete. The next preparation must
# recognise what was left and end with a database equal to one prepared in
# one go, carrying the completion mark. A database of an earlier version (no mark) is
# kept when complete, with its rows, and made again when not.
# Usage: prepare-database-interrupted.sh TEST_DB_STATE_DIR (the tests' server)
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SOCK=$(cat "$1/socket")
PREFIX="prep_$$_"
REAL=$(command -v mariadb)
WORK=$(mktemp -d)
client() { "$REAL" --no-defaults --socket="$SOCK" -uroot --default-character-set=latin1 "$@"; }
cleanup() {
  for d in $(client -N -e "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME LIKE '${PREFIX}%'"); do
    client -e "DROP DATABASE \`$d\`"
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "prepare-database-interrupted: $*" >&2; exit 1; }

# A client that counts its calls and, at call CUT_AT, cuts the preparation:
# "before" kills it before the call, "half" first hands the call half of its
# input (a file half loaded); the whole process group goes at once.
# "int-before" sends SIGINT to the process group as the call starts and lets
# the real client run the call to its end (as the client does when Ctrl+C
# meets no statement running: it goes on); "int-query" sends it while a
# statement of the file runs, which the client kills ("Ctrl-C -- query
# killed.") and then stops. Either way this stand-in ends as the client did.
mkdir -p "$WORK/bin"
cat > "$WORK/bin/mariadb" <<'EOF'
#!/usr/bin/env bash
n=$(( $(cat "$CUT_COUNT") + 1 ))
echo "$n" > "$CUT_COUNT"
# Each call's kind: a statement given with -e, or a file on the input.
if [[ " $* " == *" -e "* ]]; then echo e; else echo f; fi >> "$CUT_COUNT.kinds"
group=$(ps -o pgid= -p $$ | tr -d ' ')
if (( n == CUT_AT )); then
  case "$CUT_HOW" in
    before|half)
      if [[ "$CUT_HOW" == half && " $* " != *" -e "* ]]; then
        cat > "$CUT_COUNT.in"
        head -c $(( $(stat -c %s "$CUT_COUNT.in") / 2 )) "$CUT_COUNT.in" | "$REAL_MARIADB" "$@" >/dev/null 2>&1
      fi
      kill -9 -- -"$group" ;;
    int-before)
      trap : INT
      kill -INT -- -"$group" ;;
    int-query)
      # The file with a statement that runs until it is killed after its
      # first half (at a statement's end); SIGINT once that statement runs.
      trap : INT
      cat > "$CUT_COUNT.in"
      at=$(head -n $(( $(wc -l < "$CUT_COUNT.in") / 2 )) "$CUT_COUNT.in" | grep -n ';[[:space:]]*$' | tail -1 | cut -d: -f1)
      { head -n "${at:-0}" "$CUT_COUNT.in"; echo "DO SLEEP(60);"; tail -n +$(( ${at:-0} + 1 )) "$CUT_COUNT.in"; } > "$CUT_COUNT.cut"
      "$REAL_MARIADB" "$@" < "$CUT_COUNT.cut" &
      client=$!
      for _ in $(seq 600); do
        [[ "$("$REAL_MARIADB" --no-defaults --socket="$CUT_SOCKET" -uroot -N -e \
               "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '$CUT_DB' AND INFO LIKE 'DO SLEEP%'")" == 1 ]] && break
        sleep 0.1
      done
      kill -INT -- -"$group"
      # (the trap ends a wait early: wait until the client is gone)
      while :; do wait "$client"; rc=$?; kill -0 "$client" 2>/dev/null || break; done
      exit "$rc" ;;
  esac
fi
exec "$REAL_MARIADB" "$@"
EOF
chmod +x "$WORK/bin/mariadb"

# Runs the preparation; with CUT_AT set, through the cutting client in a
# process group of its own, in which SIGINT has its default action (a test
# started in the background inherits it ignored). Prints its output.
prepare() { # dbname [cut_at how]
  echo 0 > "$WORK/count"
  : > "$WORK/count.kinds"
  if [[ -n "${2:-}" ]]; then
    PATH="$WORK/bin:$PATH" CUT_COUNT="$WORK/count" CUT_AT=$2 CUT_HOW=$3 REAL_MARIADB="$REAL" CUT_SOCKET="$SOCK" CUT_DB="$1" \
      setsid -w env --default-signal=INT bash "$ROOT/scripts/prepare-database.sh" "$SOCK" root "$1" 2>&1
  else
    PATH="$WORK/bin:$PATH" CUT_COUNT="$WORK/count" CUT_AT=0 CUT_HOW=none REAL_MARIADB="$REAL" \
      bash "$ROOT/scripts/prepare-database.sh" "$SOCK" root "$1" 2>&1
  fi
}
# Each table with its checksum, and the database's comment.
contents() { # dbname
  local t tables
  tables=$(client -N -e "SELECT GROUP_CONCAT(CONCAT('\`$1\`.\`', TABLE_NAME, '\`') ORDER BY TABLE_NAME)
                         FROM information_schema.TABLES WHERE TABLE_SCHEMA = '$1'")
  client -N -e "SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$1'"
  [[ "$tables" == NULL ]] || client -N -e "CHECKSUM TABLE $tables EXTENDED" | sed "s/^$1\.//"
}

# The reference, prepared in one go; its client calls are the steps to cut.
REF="${PREFIX}ref"
out=$(prepare "$REF") || fail "the uninterrupted preparation failed: $out"
STEPS=$(cat "$WORK/count")
mapfile -t KINDS < "$WORK/count.kinds"
want=$(contents "$REF")
grep -q "^tradedocs: prepared$" <<<"$want" || fail "the prepared database carries no completion mark"
grep -q "^local_user	[1-9]" <<<"$want" || fail "the reference has no rows: $want"
prepare "$REF" >/dev/null || fail "a second preparation of a complete database failed"
[[ "$(cat "$WORK/count")" == 1 ]] || fail "a complete database was touched again"

for ((k = 1; k <= STEPS; k++)); do
  for how in before half int-before int-query; do
    # (a statement given with -e: no file to interrupt half-way)
    [[ "$how" == int-query && "${KINDS[k - 1]}" == e ]] && continue
    db="${PREFIX}${k}_${how//-/_}"
    # (in a subshell: the shell's own "Killed" notice stays out of the output)
    (prepare "$db" "$k" "$how") >"$WORK/cut.out" 2>&1 \
      && fail "the preparation cut at step $k ($how) ended with 0: $(cat "$WORK/cut.out")"
    [[ "$(cat "$WORK/count")" == "$k" ]] || fail "step $k ($how) was not reached"
    complete=0
    if [[ "$how" == int-* ]]; then
      grep -q "interrupted" "$WORK/cut.out" || fail "the interrupt at step $k ($how) was not told: $(cat "$WORK/cut.out")"
      # Marked prepared only when complete: the interrupt came while the mark was written.
      left=$(contents "$db")
      if grep -q "^tradedocs: prepared$" <<<"$left"; then
        ((k == STEPS)) || fail "the interrupt at step $k ($how) did not stop the preparation"
        [[ "$left" == "$want" ]] || fail "after the interrupt at step $k ($how) an incomplete database is marked prepared:
$left"
        complete=1
      fi
    fi
    out=$(prepare "$db") || fail "after a cut at step $k ($how) the next preparation failed: $out"
    got=$(contents "$db")
    [[ "$got" == "$want" ]] || fail "after a cut at step $k ($how) the database differs from one made in one go:
$got"
    if ((k > 2 && !complete)); then grep -q "half-made" <<<"$out" || fail "the cut at step $k ($how) was not told: $out"; fi
  done
done

# Databases of an earlier version carry no mark.
OLD="${PREFIX}old"
client -e "CREATE DATABASE \`$OLD\` CHARACTER SET latin1 COLLATE latin1_bin"
for f in "$ROOT"/db/*.sql; do client "$OLD" < "$f"; done
client "$OLD" -e "INSERT INTO pclass (code, name) VALUES ('0002', 'kept')"
prepare "$OLD" >/dev/null || fail "a complete database of an earlier version was refused"
[[ "$(client -N "$OLD" -e "SELECT name FROM pclass WHERE code = '0002'")" == kept ]] || fail "the rows of an earlier database were lost"
[[ "$(client -N -e "SELECT SCHEMA_COMMENT FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$OLD'")" == "tradedocs: prepared" ]] \
  || fail "a complete database of an earlier version was not marked"

HALF="${PREFIX}oldhalf"
client -e "CREATE DATABASE \`$HALF\` CHARACTER SET latin1 COLLATE latin1_bin"
client "$HALF" < "$(ls "$ROOT"/db/*.sql | head -1)"
prepare "$HALF" >/dev/null || fail "an incomplete database of an earlier version was not made again"
[[ "$(contents "$HALF")" == "$want" ]] || fail "an incomplete database of an earlier version was not made again completely"
echo "prepare-database-interrupted: $STEPS steps killed and interrupted, before and half-way; each recovered"

#!/usr/bin/env bash
# The first run's database preparation (scripts/prepare-database.sh) cut short
# at each of its steps, as a power cut would: killed at once before a client
# call, and killed while a file was half loaded. The next preparation must
# recognise what was left and end with a database equal to one prepared in one
# go, carrying the completion mark. A database of an earlier version (no mark)
# is kept when complete, with its rows, and made again when not.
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
# input (a file half loaded). The whole process group goes at once.
mkdir -p "$WORK/bin"
cat > "$WORK/bin/mariadb" <<'EOF'
#!/usr/bin/env bash
n=$(( $(cat "$CUT_COUNT") + 1 ))
echo "$n" > "$CUT_COUNT"
if (( n == CUT_AT )); then
  if [[ "$CUT_HOW" == half && " $* " != *" -e "* ]]; then
    cat > "$CUT_COUNT.in"
    head -c $(( $(stat -c %s "$CUT_COUNT.in") / 2 )) "$CUT_COUNT.in" | "$REAL_MARIADB" "$@" >/dev/null 2>&1
  fi
  kill -9 -- -"$(ps -o pgid= -p $$ | tr -d ' ')"
fi
exec "$REAL_MARIADB" "$@"
EOF
chmod +x "$WORK/bin/mariadb"

# Runs the preparation; with CUT_AT set, through the cutting client in a
# process group of its own. Prints its output.
prepare() { # dbname [cut_at how]
  echo 0 > "$WORK/count"
  if [[ -n "${2:-}" ]]; then
    PATH="$WORK/bin:$PATH" CUT_COUNT="$WORK/count" CUT_AT=$2 CUT_HOW=$3 REAL_MARIADB="$REAL" \
      setsid -w bash "$ROOT/scripts/prepare-database.sh" "$SOCK" root "$1" 2>&1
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
want=$(contents "$REF")
grep -q "^tradedocs: prepared$" <<<"$want" || fail "the prepared database carries no completion mark"
grep -q "^local_user	[1-9]" <<<"$want" || fail "the reference has no rows: $want"
prepare "$REF" >/dev/null || fail "a second preparation of a complete database failed"
[[ "$(cat "$WORK/count")" == 1 ]] || fail "a complete database was touched again"

for ((k = 1; k <= STEPS; k++)); do
  for how in before half; do
    db="${PREFIX}${k}_$how"
    # (in a subshell: the shell's own "Killed" notice stays out of the output)
    (prepare "$db" "$k" "$how") >/dev/null 2>&1
    [[ "$(cat "$WORK/count")" == "$k" ]] || fail "step $k ($how) was not reached"
    out=$(prepare "$db") || fail "after a cut at step $k ($how) the next preparation failed: $out"
    got=$(contents "$db")
    [[ "$got" == "$want" ]] || fail "after a cut at step $k ($how) the database differs from one made in one go:
$got"
    if ((k > 2)); then grep -q "half-made" <<<"$out" || fail "the cut at step $k ($how) was not told: $out"; fi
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
echo "prepare-database-interrupted: $STEPS steps cut before and half-way; each recovered"

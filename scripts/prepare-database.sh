#!/usr/bin/env bash
# Creates the program's database on a running server from db/*.sql, unless a
# complete one is there. Usage: prepare-database.sh SOCKET ACCOUNT DBNAME
#
# The database is created with the comment "tradedocs: preparing" and gets the
# comment "tradedocs: prepared" (its completion mark) only after the last file
# has loaded. A preparation cut short (Ctrl+C, a closed terminal, a power cut)
# thus leaves a database that the next run recognises: it is dropped and made
# again (nothing but the files' rows can be in it: the program starts only
# after a complete preparation). A database made before the mark existed
# (comment empty) is kept and marked when the program would accept it (its
# identification row is there); one without that row is unusable and made
# again. Answers non-zero, after saying what failed, when a step fails.
#
# An interrupt (Ctrl+C, SIGTERM, SIGHUP) ends the preparation, by that signal,
# as soon as the step under way returns, and no later step runs: the mariadb
# client catches Ctrl+C itself and may stop half-way through a file with a
# zero exit, so a step's success says nothing once the script was
# interrupted. The mark is thus never written after a file cut short.
set -Eeuo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SOCK=$1
ACCOUNT=$2
DBNAME=$3
PREPARING="tradedocs: preparing"
PREPARED="tradedocs: prepared"

fail() { echo "prepare-database.sh: $*" >&2; exit 1; }
interrupted() { # signal
  trap - INT TERM HUP
  echo "prepare-database.sh: interrupted; a database left unfinished is made again at the next run" >&2
  kill -s "$1" $$
}
for sig in INT TERM HUP; do trap "interrupted $sig" "$sig"; done
[[ "$DBNAME" =~ ^[A-Za-z0-9_]+$ ]] || fail "unusable database name '$DBNAME'"
client() { mariadb --no-defaults --socket="$SOCK" -u"$ACCOUNT" --default-character-set=latin1 "$@"; }

# "" when the database is missing, else "=" followed by its comment.
state=$(client -N -e "SELECT CONCAT('=', SCHEMA_COMMENT) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$DBNAME'") \
  || fail "the database server did not answer (socket $SOCK)"
case "$state" in
  "=$PREPARED") exit 0 ;;
  "") ;;
  "=$PREPARING")
    echo "The database $DBNAME was left half-made by an interrupted preparation; making it again."
    client -e "DROP DATABASE \`$DBNAME\`" || fail "removing the half-made database $DBNAME failed"
    ;;
  *)
    # Made before the completion mark existed.
    if [[ "$(client -N "$DBNAME" -e "SELECT COUNT(*) FROM options WHERE optname = 'appname'" 2>/dev/null)" == 1 ]]; then
      client -e "ALTER DATABASE \`$DBNAME\` COMMENT '$PREPARED'" || fail "marking the database $DBNAME failed"
      exit 0
    fi
    echo "The database $DBNAME is incomplete (an interrupted preparation); making it again."
    client -e "DROP DATABASE \`$DBNAME\`" || fail "removing the incomplete database $DBNAME failed"
    ;;
esac

echo "Creating the database $DBNAME"
client -e "CREATE DATABASE \`$DBNAME\` CHARACTER SET latin1 COLLATE latin1_bin COMMENT '$PREPARING'" \
  || fail "creating the database $DBNAME failed"
for f in "$ROOT"/db/*.sql; do
  [[ -e "$f" ]] || continue
  if ! client "$DBNAME" < "$f"; then
    client -e "DROP DATABASE \`$DBNAME\`" || true
    fail "preparing the database $DBNAME failed in $f (see the message above)"
  fi
done
client -e "ALTER DATABASE \`$DBNAME\` COMMENT '$PREPARED'" || fail "marking the database $DBNAME as complete failed"

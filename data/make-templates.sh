#!/usr/bin/env bash
# Rebuilds the local-store templates shipped in this folder (SQLite files).
# Run by hand after changing a template's tables; the .db files are committed.
set -euo pipefail
cd "$(dirname "$0")"
rm -f dbReport_SRC.db dbSumBill.db
# The report database: made fresh from this template at every start.
sqlite3 dbReport_SRC.db "CREATE TABLE report_info (name TEXT PRIMARY KEY, value TEXT);
INSERT INTO report_info VALUES ('kind', 'report');"
# The aggregate-table template: one submitter row, the detail rows filled per
# print. Dates are "YYYY-MM-DD" texts; price and vat hold whole thousandths of
# a won, so that their sums stay exact.
sqlite3 dbSumBill.db "CREATE TABLE presenter (regno TEXT, cname TEXT, pname TEXT, addr1 TEXT, addr2 TEXT,
  date1 TEXT, date2 TEXT, date3 TEXT);
INSERT INTO presenter VALUES ('', '', '', '', '', '', '', '');
CREATE TABLE details (formtype INTEGER, regno TEXT, cname TEXT, calias TEXT, pages INTEGER,
  price INTEGER, vat INTEGER, bigo TEXT, personal INTEGER);"

#!/usr/bin/env bash
# start|stop STATE_DIR: a throwaway FTP server for the tests (python3-pyftpdlib)
# on 127.0.0.1 with a temporary root. STATE_DIR/port, /root and /accounts tell
# the tests where it is; see tests/fixtures/ftp_server.py.
set -euo pipefail
exec bash "$(dirname "$0")/test-pyserver.sh" "$1" "$2" ftp_server.py root

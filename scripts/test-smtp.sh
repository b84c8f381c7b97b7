#!/usr/bin/env bash
# start|stop STATE_DIR: a throwaway SMTP relay for the tests (python3-aiosmtpd)
# on 127.0.0.1 with a temporary Maildir. STATE_DIR/port, /maildir and
# /accounts tell the tests where it is; see tests/fixtures/smtp_server.py.
set -euo pipefail
exec bash "$(dirname "$0")/test-pyserver.sh" "$1" "$2" smtp_server.py maildir

#!/usr/bin/env bash
# start|stop STATE_DIR: a throwaway suggestion board for the tests (Python's
# standard library) on 127.0.0.1. STATE_DIR/port and /board tell the tests
# where it is and where it records what it received; see
# tests/fixtures/board_server.py.
set -euo pipefail
exec bash "$(dirname "$0")/test-pyserver.sh" "$1" "$2" board_server.py board

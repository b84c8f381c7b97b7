# Sourced by the tests of the README's run command with the real program (run
# under tests/xvfb.sh), after TEST_NAME is set, with the test's arguments
# HOME_DIR BUILD_DIR: a fresh home folder for the runs, exported as the run's
# home with the program's build folder, a private runtime folder as a desktop
# session has one (Qt warns without it), SRV the local server's folder, and
# fail(), which tells the failure, kills the home's server and ends the test.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
HOME_DIR=$1
BUILD_DIR=$2
rm -rf "$HOME_DIR"
mkdir -p "$HOME_DIR"
mkdir -m 700 "$HOME_DIR/runtime"
SRV="$HOME_DIR/.local/share/tradedocs/mariadb"
fail() { echo "$TEST_NAME: $*" >&2; pkill -KILL -f -- "--datadir=$SRV/data" 2>/dev/null; exit 1; }
export HOME="$HOME_DIR" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR="$HOME_DIR/runtime" RUN_SKIP_SETUP=1 BUILD_DIR

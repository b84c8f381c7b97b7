#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots: the README's run command on a
# fresh home folder under Xvfb, the login window, the main window with each
# menu open, the settings dialog, the after-sales and the about window.
# Usage: bash docs/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
HOME_DIR=$(mktemp -d /tmp/shots-home.XXXXXX)
[[ -n "${KEEP_SHOTS_HOME:-}" ]] || trap 'rm -rf "$HOME_DIR"' EXIT
HOME="$HOME_DIR" XDG_CONFIG_HOME= XDG_DATA_HOME= RUN_SKIP_SETUP=1 RUN_TOUR=1 BUILD_DIR="$BUILD" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s '-screen 0 1600x1000x24' bash "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots"
OUT="$ROOT/docs/screenshots"
mkdir -p "$OUT"
# The main window stands centred on the screen (no window manager runs):
# the pictures keep that part of the screen.
for f in "$HOME_DIR"/shots/*.png; do
  name=$(basename "$f")
  [[ "$name" == failure.png ]] && continue
  if [[ "$name" == login.png ]]; then
    pngtopnm "$f" | pnmcut -left 500 -top 300 -width 600 -height 400 | pnmtopng > "$OUT/$name"
  else
    pngtopnm "$f" | pnmcut -left 200 -top 125 -width 1200 -height 750 | pnmtopng > "$OUT/$name"
  fi
done
ls -l "$OUT"

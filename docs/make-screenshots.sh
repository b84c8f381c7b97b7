#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots: the README's run command on a
# fresh home folder under Xvfb with a window manager (openbox, which the setup
# script installs), as a new user meets it: the login window, the main window
# with the office editor of a fresh database and with each menu open, the
# settings dialog, the after-sales and the about window, and the windows of the
# main road (offices, customers, products, estimate, statement, tax invoice,
# aggregate tables, cash book, schedule).
# Usage: bash docs/make-screenshots.sh [BUILD_DIR]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
HOME_DIR=$(mktemp -d /tmp/shots-home.XXXXXX)
[[ -n "${KEEP_SHOTS_HOME:-}" ]] || trap 'rm -rf "$HOME_DIR"' EXIT
command -v openbox >/dev/null || { echo "make-screenshots: openbox is missing (bash scripts/setup.sh installs it)" >&2; exit 1; }
# The window manager starts with the X server and ends with it.
cat > "$HOME_DIR/session.sh" <<'SESSION'
#!/usr/bin/env bash
openbox >/dev/null 2>&1 &
WM=$!
sleep 1
bash "$@"
rc=$?
kill "$WM" 2>/dev/null
exit $rc
SESSION
HOME="$HOME_DIR" XDG_CONFIG_HOME= XDG_DATA_HOME= RUN_SKIP_SETUP=1 RUN_TOUR=1 BUILD_DIR="$BUILD" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s '-screen 0 1280x800x24' bash "$HOME_DIR/session.sh" "$ROOT/tests/run-and-login.sh" "$HOME_DIR/shots"
OUT="$ROOT/docs/screenshots"
mkdir -p "$OUT"
rm -f "$OUT"/*.png
for f in "$HOME_DIR"/shots/*.png; do
  name=$(basename "$f")
  [[ "$name" == failure.png ]] && continue
  if [[ "$name" == login.png ]]; then
    # The login window stands alone, centred on the screen.
    pngtopnm "$f" | pnmcut -left 340 -top 200 -width 600 -height 400 | pnmtopng > "$OUT/$name"
  else
    cp "$f" "$OUT/$name"
  fi
done
ls -l "$OUT"

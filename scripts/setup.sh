#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need (openbox: the
# window manager of the documentation's screenshots and of the tests run at
# an X display; libxcb1-dev: those tests speak to the X server too); does
# nothing when they are all present.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qtkeychain-qt6-dev
  libmariadb-dev mariadb-server mariadb-client galera-4 rsync iproute2
  fonts-nanum libxlsxwriter-dev libcurl4-openssl-dev libzip-dev libpugixml-dev
  mdbtools libmdb3 mdbtools-dev libsqlite3-dev unixodbc-dev odbcinst odbc-mariadb
  libsodium-dev poppler-utils xvfb xauth xdotool x11-apps x11-utils netpbm libxcb1-dev
  qt6-translations-l10n adwaita-icon-theme
  python3-pyftpdlib python3-aiosmtpd
  openbox
)
missing=()
for p in "${PKGS[@]}"; do
  st=$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null || true)
  [[ "$st" == ii* ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO=sudo
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get install -y -q "${missing[@]}" || { $SUDO apt-get update -q && $SUDO apt-get install -y -q "${missing[@]}"; }
fi

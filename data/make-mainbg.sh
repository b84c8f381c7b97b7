#!/usr/bin/env bash
# Rebuilds Image/mainbg.jpg, the default logo of the main window's background,
# from make-mainbg.cpp. Run by hand after changing the drawing; the picture is
# committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -fPIC make-mainbg.cpp -o "$tmp/make-mainbg" $(pkg-config --cflags --libs Qt6Gui)
mkdir -p Image
QT_QPA_PLATFORM=offscreen "$tmp/make-mainbg" Image/mainbg.jpg

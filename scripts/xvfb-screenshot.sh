#!/usr/bin/env bash
# Starts the built program on a private Xvfb display, waits for its first pattern
# and saves a screenshot of the screen.
#   scripts/xvfb-screenshot.sh [OUT.png] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/tilearea-screenshot.png}"
wait_s="${2:-3}"
program="${BUILD_DIR:-$here/build}/src/app/tilearea"
[ -x "$program" ] || { echo "build the program first: $program" >&2; exit 1; }
command -v import >/dev/null || { echo "needs ImageMagick's import: apt-get install imagemagick" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app_pid=$!
sleep "$wait_s"
import -window root "$out"
echo "$out"

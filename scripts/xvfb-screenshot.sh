#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the built program on a private X display (scripts/xvfb-session.sh), waits
# for its first pattern and saves a screenshot of the screen.
#   scripts/xvfb-screenshot.sh [OUT.png] [SECONDS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/build/tilearea-screenshot.png}"
wait_s="${2:-3}"
program="${BUILD_DIR:-$here/build}/src/app/tilearea"
[ -x "$program" ] || { echo "build the program first: $program" >&2; exit 1; }
command -v import >/dev/null || { echo "needs ImageMagick's import: apt-get install imagemagick" >&2; exit 1; }
"$here/scripts/xvfb-session.sh" bash -c '
  "$1" >/dev/null 2>&1 &
  sleep "$2"
  import -window root "$3"
  kill $! 2>/dev/null || true' screenshot "$program" "$wait_s" "$out"
echo "$out"

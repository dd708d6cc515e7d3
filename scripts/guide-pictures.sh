#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the pictures of the user's guide (data/guide-*.png) with tilefill's export,
# from the samples and fixed seeds, so that a change to the drawing or the search is
# easily drawn again.
#   scripts/guide-pictures.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${BUILD_DIR:-$here/build}}"
tilefill="$build/tools/tilefill"
[ -x "$tilefill" ] || { echo "build tilefill first: $tilefill" >&2; exit 1; }
room="$here/l-shaped-room-off-grid.til"
picture() {  # OUT OPTIONS...
  local out="$here/data/$1"
  shift
  "$tilefill" "$@" --png "$out" >/dev/null
  echo "$out"
}
# The off-grid L-shaped room cut centred, and at the right and bottom.
picture guide-cut-centred.png --seed 1 --cut-edges centre "$room"
picture guide-cut-end.png --seed 2 --cut-edges end "$room"
# The same at the right and bottom with a smallest cut piece of 20: no slivers of 5.
picture guide-min-cut.png --seed 2 --cut-edges end --min-cut 20 --method exhaustive "$room"
# The sample with tiles of one type kept apart.
picture guide-apart.png --seed 1 --apart type "$here/sample.til"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A covered 30 x 30 pattern of 1 x 2, 2 x 2 and 1 x 3 tiles (large stock), or with
# `sample` a covered pattern of the shipped sample.til, through tilefill against the
# plain model, in turns in one run: each round times
# `tilefill --patterns 600 --format json` (the whole process, the JSON written to a
# file) and runs plain_fill for as long, and prints both times per covered pattern
# and their ratio; the last line gives min / median / max of the ratio.
#
#   bench/tilefill_vs_plain.sh [BUILD_DIR] [ROUNDS] [PLAIN_SECONDS] [mix|sample]
#
# BUILD_DIR holds tools/tilefill and bench/plain_fill (default build-release);
# ROUNDS defaults to 3, PLAIN_SECONDS (the plain model's time per round) to 10, the
# instance to mix.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build-release}"
rounds="${2:-3}"
plain_seconds="${3:-10}"
instance="${4:-mix}"
tilefill="$build/tools/tilefill"
plain="$build/bench/plain_fill"
for p in "$tilefill" "$plain"; do
  [ -x "$p" ] || { echo "tilefill_vs_plain.sh: build $p first" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$instance" in
  mix)
    printf 'TABLESIZE 30,30\r\nTILE D,1,2,450,008080\r\nTILE Q,2,2,225,0000FF\r\nTILE T,1,3,300,FF0000\r\n' >"$work/set.til"
    plain_args=(30 30 D,1,2,450 Q,2,2,225 T,1,3,300)
    target=30
    ;;
  sample)
    cp "$here/sample.til" "$work/set.til"
    plain_args=(360 300 L,60,60,10 R,30,60,16 S,30,30,24 G,30,30,12 W,90,90,2)
    target=4
    ;;
  *)
    echo "tilefill_vs_plain.sh: the instance is mix or sample, not '$instance'" >&2
    exit 2
    ;;
esac

echo "| Round | tilefill per pattern | plain model per cover | plain / tilefill |"
echo "|---:|---:|---:|---:|"
ratios=()
for ((r = 1; r <= rounds; ++r)); do
  start=$EPOCHREALTIME  # no process of its own, unlike date
  "$tilefill" --seed "$r" --patterns 600 --format json "$work/set.til" >"$work/out.json"
  end=$EPOCHREALTIME
  covered=$(grep -c '"outcome":"covered"' "$work/out.json" || true)
  [ "$covered" = 600 ] || { echo "tilefill covered $covered of 600" >&2; exit 1; }
  per_pattern=$(echo "$start $end" | awk '{ printf "%.9f", ($2 - $1) / 600 }')
  per_cover=$("$plain" "$plain_seconds" "${plain_args[@]}" | sed -n 's/.*time\/success \([0-9.]*\) s.*/\1/p')
  ratio=$(echo "$per_cover $per_pattern" | awk '{ printf "%.1f", $1 / $2 }')
  ratios+=("$ratio")
  echo "$r $per_pattern $per_cover $ratio" | awk '{ printf "| %d | %.1f us | %.0f us | %sx |\n", $1, $2 * 1e6, $3 * 1e6, $4 }'
done
printf '%s\n' "${ratios[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "\nplain / tilefill: min %sx, median %sx, max %sx (target: %sx or more)\n", v[1], v[int((NR + 1) / 2)], v[NR], target }' target="$target"

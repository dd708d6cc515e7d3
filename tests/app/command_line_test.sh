#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real tilearea's command line: --help and --version answer without a display (no
# Qt platform is started for them), an output that cannot be written fails with 2, and
# a bad command line prints its reason and the usage and exits with 2.
#   command_line_test.sh TILEAREA VERSION
set -euo pipefail
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# xcb without a display would abort: neither answer may start it.
run_headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@"; }
run_headless --help >"$work/help" 2>"$work/err" || fail "--help without a display: $(cat "$work/err")"
head -1 "$work/help" | grep -qx 'usage: tilearea \[FILE.til\]' || fail "--help printed: $(cat "$work/help")"
[ ! -s "$work/err" ] || fail "--help wrote to stderr: $(cat "$work/err")"
run_headless --version >"$work/version" 2>"$work/err" || fail "--version without a display: $(cat "$work/err")"
head -1 "$work/version" | grep -qx "tilearea (Tile an area) $version" || fail "--version printed: $(cat "$work/version")"
grep -q 'MIT License' "$work/version" || fail "--version names no licence: $(cat "$work/version")"

if [ -w /dev/full ]; then
  code=0
  run_headless --help >/dev/full 2>"$work/err" || code=$?
  [ "$code" = 2 ] || fail "--help on a full disk exited with $code"
  grep -qx 'tilearea: cannot write the output' "$work/err" || fail "--help on a full disk said: $(cat "$work/err")"
fi

for case in "-x|unknown option '-x'" "a.til b.til|only one tile file, please"; do
  args=${case%%|*}
  code=0
  # shellcheck disable=SC2086
  QT_QPA_PLATFORM=offscreen "$program" $args >"$work/out" 2>"$work/err" || code=$?
  [ "$code" = 2 ] || fail "'$args' exited with $code"
  grep -qxF "tilearea: ${case#*|}" "$work/err" || fail "'$args' said: $(cat "$work/err")"
  grep -q '^usage: tilearea' "$work/err" || fail "'$args' printed no usage"
  [ ! -s "$work/out" ] || fail "'$args' wrote to stdout"
done
echo "ok: tilearea's command line"

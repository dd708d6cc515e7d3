#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program in a folder whose name is not UTF-8 (and holds a newline): it loads
# the sample beside itself, not the one of the current folder, and Ctrl+S saves the
# sample back to that same file. It runs on the display that
# scripts/xvfb-session.sh starts:
#   scripts/xvfb-session.sh bash xvfb_program_folder_test.sh TILEAREA XCLOSE [SCREENSHOT_DIR]
set -euo pipefail
program=$1
xclose=$2
shots=${3:-}
# shellcheck source=../support/program_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"
[ -n "${DISPLAY:-}" ] || fail "no X display: run it through scripts/xvfb-session.sh"

folder="$work/caf"$'\xe9\xff\n'"program"
mkdir -p "$folder" "$work/elsewhere"
cp "$program" "$folder/tilearea"
# Its own sample, with bare LF line ends that a save turns into CR LF; and another
# in the folder it is started from.
printf 'TABLESIZE 4,2\nTILE A,1,2,3,0000FF\nTILE B,2,2,1,008080\n' >"$folder/sample.til"
printf 'TABLESIZE 2,2\r\nTILE X,1,1,4,00FF00\r\n' >"$work/elsewhere/sample.til"
cp "$work/elsewhere/sample.til" "$work/elsewhere.copy"

export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"
status() { sed -n "s/^$1 //p" "$work/status" 2>/dev/null; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null || true; }

(cd "$work/elsewhere" && TILEAREA_TEST_STATUS="$work/status" exec "$folder/tilearea") >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 200); do [ "$(status searching)" = 0 ] && [ -n "$(status tile-rows)" ] && break; sleep 0.05; done
[ "$(status tile-rows)" = 2 ] || fail "it did not load the sample beside it (tile rows: $(status tile-rows))"
shot loaded

window=$(status window)
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s
expected=$'TABLESIZE 4,2\r\nTILE A,1,2,3,0000FF\r\nTILE B,2,2,1,008080\r\n'
for _ in $(seq 100); do [ "$(cat "$folder/sample.til"; echo .)" = "$expected." ] && break; sleep 0.05; done
[ "$(cat "$folder/sample.til"; echo .)" = "$expected." ] || fail "Ctrl+S did not save the sample beside the program"
cmp -s "$work/elsewhere/sample.til" "$work/elsewhere.copy" || fail "the sample of the current folder changed"
[ "$(ls -A "$work/elsewhere")" = sample.til ] || fail "a file was made in the current folder: $(ls -A "$work/elsewhere")"
[ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "sample.til tilearea " ] || fail "files were left beside the program"
shot saved

"$xclose" "$window"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
wait "$app_pid" && rc=0 || rc=$?
app_pid=
[ "$rc" = 0 ] || { cat "$work/app.log" >&2; fail "the program ended with status $rc"; }
echo "ok: the program in a folder named in bytes that are not UTF-8 loaded and saved its own sample"

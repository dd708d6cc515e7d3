#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program on a real X server: with a tile set whose every fill ends at a dead
# end (1 x 2 tiles in a 3 x 1 area), a click on "Stop" made through the X input
# queue ends the running search, and closing the window during such a search ends
# the program. It runs on the display that scripts/xvfb-session.sh starts:
#   scripts/xvfb-session.sh bash xvfb_stop_test.sh TILEAREA XCLOSE [SCREENSHOT_DIR]
set -euo pipefail
program=$1
xclose=$2
shots=${3:-}
# shellcheck source=../support/program_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"

# The program loads sample.til from its own folder: give it a folder of its own.
cp "$program" "$work/tilearea"
printf 'TABLESIZE 3,1\r\nTILE A,1,2,5,0000FF\r\n' >"$work/sample.til"

[ -n "${DISPLAY:-}" ] || fail "no X display: run it through scripts/xvfb-session.sh"
# Settings of its own, never the developer's.
export XDG_CONFIG_HOME="$work/config"
# Under LeakSanitizer, leave out what the X11 plugin's system libraries keep.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

status() { sed -n "s/^$1 //p" "$work/status" 2>/dev/null; }
# wait_for KEY VALUE SECONDS
wait_for() {
  local i
  for i in $(seq $(($3 * 20))); do
    [ "$(status "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  return 1
}
shot() { [ -n "$shots" ] && import -window root "$shots/$1.png" 2>/dev/null || true; }

TILEAREA_TEST_STATUS="$work/status" "$work/tilearea" >"$work/app.log" 2>&1 &
app_pid=$!

# The start-up search runs (its limit is 30 seconds).
wait_for searching 1 10 || fail "the start-up search did not start"
sleep 0.5
wait_for searching 1 1 || fail "the start-up search ended by itself"
[ "$(status stop-enabled)" = 1 ] || fail "Stop is not enabled during the search"
shot running

# A real click on "Stop" ends it.
read -r x y <<<"$(status stop)"
xdotool mousemove --window "$(status window)" "$x" "$y" click 1
wait_for searching 0 5 || fail "a click on Stop did not end the search"
[ "$(status stop-enabled)" = 0 ] || fail "Stop is still enabled after the search"
[ "$(status pattern-count)" = 0 ] || fail "the stopped search shows tiles"
sleep 0.3
shot stopped

# "Find pattern" starts a new one, and closing the window during it ends the program.
read -r x y <<<"$(status find)"
xdotool mousemove --window "$(status window)" "$x" "$y" click 1
wait_for searching 1 5 || fail "a click on Find pattern did not start a search"
sleep 0.3
"$xclose" "$(status window)"
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program still runs 5 seconds after its window was closed"; fi
wait "$app_pid" && rc=0 || rc=$?
app_pid=
[ "$rc" = 0 ] || { cat "$work/app.log" >&2; fail "the program ended with status $rc"; }
echo "ok: Stop ended the search; closing the window during a search ended the program"

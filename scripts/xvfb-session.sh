#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on a private X display: a fresh Xvfb with openbox as the window
# manager (it gives the focus to the window that is shown, as a desktop does), which
# manages windows before the command starts. The command gets DISPLAY and
# QT_QPA_PLATFORM=xcb; openbox reads settings of its own, not the machine's. The
# display ends with the command, and its exit status is the command's.
#   scripts/xvfb-session.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]
# For example, to look at the program:
#   scripts/xvfb-session.sh bash -c 'build/src/app/tilearea & sleep 2; import -window root shot.png'
set -euo pipefail
screen=1024x768x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGS...]" >&2; exit 2; }
for tool in Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "xvfb-session.sh: needs $tool (scripts/deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  local pid
  for pid in $wm_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "xvfb-session.sh: $1" >&2
  [ -s "$2" ] && sed 's/^/  /' "$2" >&2
  exit 1
}

# Xvfb picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start" "$work/xvfb.log"
export DISPLAY=":$(cat "$work/display")"

# openbox runs its start-up command once it manages windows; a window mapped before
# then can stay unmapped for good.
mkdir -p "$work/config"
XDG_CONFIG_HOME="$work/config" openbox --startup "touch '$work/wm-ready'" >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 400); do [ -e "$work/wm-ready" ] && break; sleep 0.05; done
[ -e "$work/wm-ready" ] || fail "openbox did not take over the display" "$work/openbox.log"

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts a CUPS scheduler of its own (its own folder, a private socket, nothing of the
# machine's set-up touched) with two queues that print to /dev/null, "Taking" and
# "Refusing" (which rejects jobs), and runs the test binary against it.
#   cups_print_test.sh TEST_BINARY
# The scheduler runs as root only; run as another user, the test is skipped (77).
set -euo pipefail
binary=$1
if [ "$(id -u)" != 0 ]; then
  echo "skipped: a private CUPS scheduler needs root"
  exit 77
fi
for tool in cupsd lpadmin cupsreject lpstat; do
  command -v "$tool" >/dev/null || PATH="$PATH:/usr/sbin"
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
done
work=$(mktemp -d)
cupsd_pid=
cleanup() {
  [ -n "$cupsd_pid" ] && kill "$cupsd_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{spool,cache,state,log,tmp}
cat >"$work/cupsd.conf" <<CONF
LogLevel warn
Listen $work/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
cat >"$work/cups-files.conf" <<CONF
ServerRoot $work
RequestRoot $work/spool
CacheDir $work/cache
StateDir $work/state
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
FileDevice Yes
SystemGroup root
CONF
cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" >"$work/cupsd.out" 2>&1 &
cupsd_pid=$!
export CUPS_SERVER="$work/cups.sock"
for _ in $(seq 200); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.05; done
lpstat -r | grep -q 'is running' || { cat "$work/cupsd.out" "$work/log/error_log" >&2 2>/dev/null; echo "FAIL: cupsd did not start" >&2; exit 1; }
lpadmin -p Taking -E -v file:///dev/null 2>/dev/null
lpadmin -p Refusing -E -v file:///dev/null 2>/dev/null
cupsreject -r "Closed for the test" Refusing
export TILEAREA_TEST_CUPSD_PID=$cupsd_pid
QT_QPA_PLATFORM=offscreen "$binary"

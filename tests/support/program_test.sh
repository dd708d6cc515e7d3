# SPDX-License-Identifier: MIT
# Sourced by the test scripts that start the program: a working folder of their own
# ($work), removed at the end together with the program started last ($app_pid), and
# fail, which prints its words and the program's status file, if any, and exits 1.
work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/status" ] && sed 's/^/  status: /' "$work/status" >&2; exit 1; }

#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the layout the freedesktop
# conventions ask for; then starts the installed program (offscreen) and checks that
# it loaded the installed sample.til, ran its first search and finds the installed
# user guide.
#   installed_layout_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
work=$(mktemp -d)
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/status" ] && sed 's/^/  status: /' "$work/status" >&2; exit 1; }

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for f in bin/tilearea bin/tilefill; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
for f in share/tilearea/sample.til share/tilearea/l-shaped-room.til share/applications/tilearea.desktop \
         share/icons/hicolor/scalable/apps/tilearea.svg share/doc/tilearea/tilearea-guide.html; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
# Nothing lands beside the programs.
extra=$(ls "$prefix/bin" | grep -v -x -e tilearea -e tilefill || true)
[ -z "$extra" ] || fail "unexpected files in bin: $extra"
grep -q '^Exec=tilearea' "$prefix/share/applications/tilearea.desktop" || fail "the desktop entry does not start tilearea"
grep -q '^Icon=tilearea$' "$prefix/share/applications/tilearea.desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tilearea.desktop" || fail "the desktop entry does not validate"
fi

# The installed tilefill reads the installed sample.
"$prefix/bin/tilefill" --seed 1 "$prefix/share/tilearea/sample.til" >"$work/tilefill.out" ||
  fail "tilefill on the installed sample.til failed"

# The installed program, started from somewhere else, finds its sample.til.
# Settings of its own, never the developer's.
export XDG_CONFIG_HOME="$work/config"
status() { sed -n "s/^$1 //p" "$work/status" 2>/dev/null; }
cd "$work"
QT_QPA_PLATFORM=offscreen TILEAREA_TEST_STATUS="$work/status" "$prefix/bin/tilearea" >"$work/app.log" 2>&1 &
app_pid=$!
sample="$prefix/share/tilearea/sample.til"
for _ in $(seq 400); do
  [ "$(status file)" = "$sample" ] && [ "$(status searching)" = 0 ] && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the installed program ended by itself"; }
  sleep 0.05
done
[ "$(status file)" = "$sample" ] || fail "the installed program did not load $sample"
[ "$(status searching)" = 0 ] || fail "the first search did not end"
rows=$(grep -c '^TILE' "$sample")
[ "$(status tile-rows)" = "$rows" ] || fail "the table has $(status tile-rows) rows, the sample $rows"
[ "$(status pattern-count)" -gt 0 ] || fail "the first search placed no tiles"
[ "$(status home-page)" = "file://$prefix/share/doc/tilearea/tilearea-guide.html" ] ||
  fail "the credit line opens $(status home-page)"
echo "ok: installed layout under $prefix; the installed program loaded its sample.til"

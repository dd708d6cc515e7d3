#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks the layout the freedesktop
# conventions ask for, with the .til file type as the installed database tells it;
# then starts the installed program (offscreen) and checks that it loaded the
# installed sample.til, ran its first search and finds the installed user guide, and
# that, given a tile file, it opens that file instead.
#   installed_layout_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
# shellcheck source=../support/program_test.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/program_test.sh"

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for f in bin/tilearea bin/tilefill; do
  [ -x "$prefix/$f" ] || fail "$f is not installed as a program"
done
metainfo=share/metainfo/org.example.tilearea.metainfo.xml
for f in share/tilearea/sample.til share/tilearea/l-shaped-room.til share/tilearea/l-shaped-room-off-grid.til \
         share/tilearea/translations/tilearea_de.qm \
         share/applications/tilearea.desktop \
         share/icons/hicolor/scalable/apps/tilearea.svg share/doc/tilearea/tilearea-guide.html \
         share/doc/tilearea/guide-cut-centred.png share/doc/tilearea/guide-cut-end.png \
         share/doc/tilearea/guide-min-cut.png share/doc/tilearea/guide-apart.png \
         share/doc/tilearea/copyright share/doc/tilearea/changelog.gz share/man/man1/tilearea.1.gz \
         share/man/man1/tilefill.1.gz share/mime/packages/tilearea.xml \
         share/icons/hicolor/scalable/mimetypes/application-x-tilearea.svg "$metainfo"; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
grep -q 'License: Expat' "$prefix/share/doc/tilearea/copyright" || fail "the copyright file names no licence"
for page in tilearea tilefill; do
  gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzipped"
  man -l "$prefix/share/man/man1/$page.1.gz" 2>/dev/null | grep -qE "^ *$page +- " || fail "man -l does not show $page(1)"
done
# Nothing lands beside the programs.
extra=$(ls "$prefix/bin" | grep -v -x -e tilearea -e tilefill || true)
[ -z "$extra" ] || fail "unexpected files in bin: $extra"
grep -q '^Exec=tilearea %f$' "$prefix/share/applications/tilearea.desktop" || fail "the desktop entry does not start tilearea with a file"
grep -q '^MimeType=application/x-tilearea;$' "$prefix/share/applications/tilearea.desktop" ||
  fail "the desktop entry does not open .til files"
grep -q '^Icon=tilearea$' "$prefix/share/applications/tilearea.desktop" || fail "the desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tilearea.desktop" || fail "the desktop entry does not validate"
fi

# The file type, as the installed database tells it: by the name, and by the first
# record of a file the program saved when the name has no .til.
command -v mimetype >/dev/null || fail "xdg-mime needs mimetype (libfile-mimeinfo-perl: scripts/deps.sh installs it)"
update-mime-database "$prefix/share/mime" || fail "update-mime-database refused the file type"
cp "$prefix/share/tilearea/sample.til" "$work/patio.til"
cp "$prefix/share/tilearea/sample.til" "$work/patio-saved"
printf 'Notes on the patio\n' >"$work/notes"
filetype() { XDG_DATA_HOME="$work/no-data" XDG_DATA_DIRS="$prefix/share:/usr/share" xdg-mime query filetype "$1"; }
[ "$(filetype "$work/patio.til")" = application/x-tilearea ] || fail "patio.til is $(filetype "$work/patio.til")"
[ "$(filetype "$work/patio-saved")" = application/x-tilearea ] || fail "a saved file is $(filetype "$work/patio-saved")"
[ "$(filetype "$work/notes")" = text/plain ] || fail "a text file is $(filetype "$work/notes")"

# A cache folder of its own: the program finishes there the saves a kill cut short.
export XDG_CACHE_HOME="$work/cache"
# The installed tilefill reads the installed sample, loading no Qt for it; its
# pictures come from its module in the library folder's tilearea/, a plain file that
# is no program, found from wherever the prefix is.
LD_DEBUG=files "$prefix/bin/tilefill" --seed 1 "$prefix/share/tilearea/sample.til" >"$work/tilefill.out" \
  2>"$work/tilefill.libs" || fail "tilefill on the installed sample.til failed"
grep -q 'file=' "$work/tilefill.libs" || fail "LD_DEBUG=files shows no libraries"
! grep -q 'file=libQt6' "$work/tilefill.libs" || fail "tilefill loads Qt without a picture"
modules=$(cd "$prefix" && find . -name 'tilefill-pictures*')
[[ "$modules" =~ ^\./lib[^/]*(/[^/]+)?/tilearea/tilefill-pictures\.so$ ]] ||
  fail "tilefill's picture module is not lib*/tilearea/tilefill-pictures.so alone: $modules"
[ ! -x "$prefix/$modules" ] || fail "the picture module is executable"
"$prefix/bin/tilefill" --seed 1 --png "$work/patio.png" "$prefix/share/tilearea/sample.til" >/dev/null \
  2>"$work/tilefill.err" || { cat "$work/tilefill.err" >&2; fail "the installed tilefill wrote no picture"; }
[ "$(head -c 8 "$work/patio.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the installed tilefill's picture is no PNG"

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
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# Given a tile file, by a name relative to where it starts, the program opens that file.
cp "$prefix/share/tilearea/l-shaped-room.til" "$work/room.til"
rm -f "$work/status"
QT_QPA_PLATFORM=offscreen TILEAREA_TEST_STATUS="$work/status" "$prefix/bin/tilearea" room.til >"$work/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 400); do
  [ "$(status file)" = "$work/room.til" ] && [ "$(status searching)" = 0 ] && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the installed program ended by itself"; }
  sleep 0.05
done
[ "$(status file)" = "$work/room.til" ] || fail "tilearea room.til did not open $work/room.til"
[ "$(status tile-rows)" = "$(grep -c '^TILE' "$work/room.til")" ] || fail "the table has $(status tile-rows) rows"
[ "$(status pattern-count)" -gt 0 ] || fail "the first search on room.til placed no tiles"
echo "ok: installed layout under $prefix; the installed program loaded its sample.til, and room.til when given"

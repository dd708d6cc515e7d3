#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Debian package from a build and checks it as a distribution would:
# lintian (no error and no warning; its notes are shown), then the files the package
# holds: the desktop entry (desktop-file-validate), the AppStream metadata
# (appstreamcli validate --pedantic, offline, as built and with a screenshot's
# address), the file type (update-mime-database) and the manual pages (groff with
# every warning on). Any message fails.
#   scripts/check-package.sh [BUILD_DIR]        (default: build/)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
fail() { echo "check-package: $*" >&2; exit 1; }
for tool in cpack dpkg-deb lintian desktop-file-validate appstreamcli update-mime-database groff gzip; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -f "$build"/tilearea_*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/tilearea_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
echo "check-package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KB"

# lintian warns that it runs as root; that line is not about the package.
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || {
  cat "$work/lintian.log" >&2
  fail "lintian found errors or warnings"
}
grep -v 'running with root privileges is not recommended' "$work/lintian.log" | awk '{ print "lintian: " $0 }' || true
if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian found errors or warnings"; fi

root="$work/root"
dpkg-deb -x "$deb" "$root"

quiet() {  # what; then the command, which must succeed and print nothing
  local what=$1
  shift
  local out
  out=$("$@" 2>&1) || fail "$what: $out"
  [ -z "$out" ] || fail "$what: $out"
}
for desktop in "$root"/usr/share/applications/*.desktop; do
  quiet "desktop-file-validate $(basename "$desktop")" desktop-file-validate "$desktop"
done

# appstreamcli knows no .example top-level domain, and the id is under one on purpose
# (cmake/install.cmake): that note alone is allowed.
metainfos=("$root"/usr/share/metainfo/*.metainfo.xml)
[ -f "${metainfos[0]}" ] || fail "the package holds no AppStream metadata"
app_id=$(basename "${metainfos[0]}" .metainfo.xml)
cmake -DOUT="$work/with-screenshot.metainfo.xml" -DAPP_ID="$app_id" -DHOME_PAGE=https://tilearea.example.org/ \
  -DSCREENSHOT_URL=https://tilearea.example.org/screenshots/main-window.png -P "$here/cmake/metainfo.cmake"
grep -q '<screenshot ' "$work/with-screenshot.metainfo.xml" || fail "the metadata with an address lists no screenshot"
for metainfo in "${metainfos[0]}" "$work/with-screenshot.metainfo.xml"; do
  code=0
  appstreamcli validate --pedantic --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1 || code=$?
  others=$(grep -E '^[EWIP]: ' "$work/appstream.log" || true)
  if [ "$code" != 0 ] || [ -n "$others" ]; then
    cat "$work/appstream.log" >&2
    fail "appstreamcli: $(basename "$metainfo")"
  fi
done
# The metadata with the desktop entry and the icons it names, as software centres read them.
code=0
appstreamcli validate-tree --pedantic --no-net "$root/usr" >"$work/tree.log" 2>&1 || code=$?
others=$(grep -E '^ *[EWIP]: ' "$work/tree.log" || true)
[ "$code" = 0 ] && [ -z "$others" ] || { cat "$work/tree.log" >&2; fail "appstreamcli validate-tree"; }

mkdir -p "$work/mime"
cp -r "$root/usr/share/mime/packages" "$work/mime/"
XDG_DATA_DIRS="$work" quiet "update-mime-database" update-mime-database "$work/mime"
grep -qx 'application/x-tilearea' "$work/mime/types" || fail "the file type is not in the database"

pages=("$root"/usr/share/man/man1/*.1.gz)
[ "${#pages[@]}" = 2 ] || fail "expected two manual pages, found: ${pages[*]}"
for page in "${pages[@]}"; do
  zcat "$page" >"$work/page.1"
  quiet "groff -ww $(basename "$page")" groff -ww -man -z "$work/page.1"
done
echo "check-package: lintian, desktop-file-validate, appstreamcli, update-mime-database and groff -ww found nothing"

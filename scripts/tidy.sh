#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the checks of .clang-tidy over the project's own sources, as a
# build folder's compile_commands.json compiles them (build/ by default; every
# configuration writes one), on every core. Extra arguments go to run-clang-tidy
# (-fix applies the fixes it offers).
#   scripts/tidy.sh [BUILD_DIR] [ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
shift || true
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: configure $build first (scripts/build.sh)" >&2; exit 2; }
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
[ -n "$runner" ] || { echo "tidy.sh: needs clang-tidy 14: apt-get install clang-tidy" >&2; exit 2; }
# The generated sources (moc, resources) are not the project's to tidy.
"$runner" -p "$build" -quiet -j "$(nproc)" "$@" "^$here/(src|tools|tests|bench|fuzz)/[^.]*\.cpp$"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test. SANITIZE=1 builds into build-asan/ with
# AddressSanitizer and UndefinedBehaviorSanitizer (the "asan" preset). WERROR=1 makes
# the warnings errors, as CI does. Extra arguments go to cmake (-DTILEAREA_BUILD_GUI=OFF).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
werror="-DTILEAREA_WERROR=$([ "${WERROR:-0}" = 1 ] && echo ON || echo OFF)"
if [ "${SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR="${BUILD_DIR:-$here/build-asan}"
  "$here/scripts/build.sh" --preset asan "$werror" "$@"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  export BUILD_DIR="${BUILD_DIR:-$here/build}"
  "$here/scripts/build.sh" "$werror" "$@"
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"

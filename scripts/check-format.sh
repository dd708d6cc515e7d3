#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every tracked C++ file is formatted as .clang-format says, with
# clang-format 14 (Debian 12's: other versions break some lines differently). With
# --fix it formats them instead. CLANG_FORMAT names another binary of version 14.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${CLANG_FORMAT:-clang-format}"
command -v "$tool" >/dev/null || { echo "check-format.sh: needs $tool (scripts/deps.sh installs it)" >&2; exit 2; }
version=$("$tool" --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
[ "$version" = 14 ] || { echo "check-format.sh: needs clang-format 14, $tool is: $("$tool" --version)" >&2; exit 2; }
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  "$tool" -i "${files[@]}"
  exit 0
fi
"$tool" --dry-run --Werror "${files[@]}"
echo "clang-format: all ${#files[@]} C++ files formatted"

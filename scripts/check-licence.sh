#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every tracked source file names its licence in an SPDX line: the first
# line of a C++ file, the first line after a "#!" line of a script, the first line of a
# CMake file.
#   scripts/check-licence.sh
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
while IFS= read -r -d '' f; do
  case "$f" in
    *.cpp | *.h | *.h.in) want='// SPDX-License-Identifier: MIT' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | .ci/run) want='# SPDX-License-Identifier: MIT' ;;
    *) continue ;;
  esac
  if head -1 "$f" | grep -q '^#!'; then line=$(sed -n 2p "$f"); else line=$(head -1 "$f"); fi
  if [ "$line" != "$want" ]; then
    echo "check-licence.sh: $f lacks the line '$want'" >&2
    missing=$((missing + 1))
  fi
done < <(git ls-files -z)
[ "$missing" = 0 ] || exit 1
echo "check-licence: every source file names its licence (MIT)"

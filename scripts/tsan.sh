#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The search on threads under ThreadSanitizer: builds the engine, the reader, tilefill
# and their tests with clang and -fsanitize=thread (the "tsan" preset) into
# build-tsan/ (or $TSAN_BUILD_DIR), runs the engine's tests of the random fill on
# threads, then tilefill --jobs RUNS times (default 200): tile sets that cover at
# once, that cover rarely and that are never covered (so the threads give up at the
# limit), on 2 to 64 threads, several patterns a run. Any report fails it.
#
#   scripts/tsan.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-200}"
build="${TSAN_BUILD_DIR:-$here/build-tsan}"
command -v clang++ >/dev/null || { echo "tsan.sh: clang++ not found (scripts/deps.sh installs clang)" >&2; exit 2; }

cmake --preset tsan -S "$here" -B "$build" -DTILEAREA_WERROR="${WERROR:-0}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target engine_threads_tests engine_search_command_tests tilefill

# A report ends the process with this status.
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
"$build/tests/engine/programs/engine_threads_tests/engine_threads_tests"
"$build/tests/engine/programs/engine_search_command_tests/engine_search_command_tests"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'TABLESIZE 20,20\nTILE B,4,5,20,C08040\nTILE S,2,3,67,3C5AC0\n' >"$work/rare.til"
printf 'TABLESIZE 3,1\nTILE D,1,2,10,C08040\n' >"$work/never.til"
files=("$here/sample.til" "$work/rare.til" "$work/never.til")
jobs=(2 3 4 8 14 15 32 64)
for ((k = 0; k < runs; ++k)); do
  file="${files[k % 3]}"
  j="${jobs[(k / 3) % ${#jobs[@]}]}"
  args=(--jobs "$j" --seed "$((k + 1))" --format json)
  case "$file" in
    *never.til) args+=(--patterns 2 --max-seconds "$((k % 2))") ;;
    *rare.til) args+=(--patterns 2 --max-seconds 20) ;;
    *) args+=(--patterns 5) ;;
  esac
  status=0
  "$build/tools/tilefill" "${args[@]}" "$file" >"$work/out" 2>"$work/err" || status=$?
  # 0 covered, 1 gave up: anything else is a failure (66: a report).
  if ((status > 1)); then
    echo "tsan.sh: tilefill ${args[*]} $(basename "$file") ended with $status" >&2
    cat "$work/err" >&2
    exit 1
  fi
done
echo "tsan.sh: the threads tests and $runs tilefill runs without a report"

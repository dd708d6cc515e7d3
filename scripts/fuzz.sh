#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang and libFuzzer (AddressSanitizer and
# UndefinedBehaviorSanitizer on) through the "fuzz" CMake preset, then runs each
# target for a fixed time, all targets side by side.
#
#   scripts/fuzz.sh [seconds per target] [target...]
#
# Seconds default to $FUZZ_SECONDS or 60; targets default to all of fuzz/fuzz_*.cpp.
# The build goes to build-fuzz/ (or $FUZZ_BUILD_DIR): the CMake build (binaries in
# fuzz/), a working corpus per target (seeded from fuzz/corpus/<target>), logs, and any crash,
# leak or timeout input under artifacts/<target>/. Exits non-zero when a target
# found something or failed to run. FUZZ_BUILD_ONLY=1 only builds.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
shift || true
out="${FUZZ_BUILD_DIR:-$here/build-fuzz}"
cxx="${FUZZ_CXX:-clang++}"

command -v "$cxx" >/dev/null || { echo "fuzz.sh: $cxx not found (scripts/deps.sh installs clang)" >&2; exit 2; }

targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# The "fuzz" preset (CMakePresets.json): the engine and the reader built with the
# fuzzer's coverage and the sanitizers, the targets linked with libFuzzer.
mkdir -p "$out/logs"
cmake --preset fuzz -S "$here" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" >"$out/logs/configure.log" 2>&1 ||
  { cat "$out/logs/configure.log" >&2; exit 2; }
cmake --build "$out" -j "$(nproc)" --target "${targets[@]}" >"$out/logs/build.log" 2>&1 ||
  { tail -40 "$out/logs/build.log" >&2; exit 2; }
echo "fuzz.sh: built ${targets[*]} in $out"
[ "${FUZZ_BUILD_ONLY:-0}" = 1 ] && exit 0

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
pids=()
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  artifacts="$out/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  seeds=()
  [ -d "$here/fuzz/corpus/$t" ] && seeds+=("$here/fuzz/corpus/$t")
  [ -d "$here/fuzz/regressions/$t" ] && seeds+=("$here/fuzz/regressions/$t")
  "$out/fuzz/$t" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=16384 \
    -dict="$here/fuzz/til.dict" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "${seeds[@]}" >"$out/logs/$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result="ok"; else result="FAILED"; status=1; fi
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$out/logs/$t.log" | grep -o '[0-9]*$' || true)"
  echo "fuzz.sh: $t: $result, ${execs:-?} runs in ${seconds} s (log: $out/logs/$t.log)"
  if [ "$result" = FAILED ]; then
    grep -E 'ERROR|SUMMARY|fuzz_(reader|engine)|Test unit written' "$out/logs/$t.log" | head -20 >&2 || true
  fi
done
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Builds the libFuzzer targets with clang-22 under AddressSanitizer and
# UndefinedBehaviorSanitizer, then runs each for a bounded time with a fixed
# seed, starting from its committed corpus: utils/fuzz.sh [SECONDS [BUILD_DIR]].
# Fails if any fuzzer finds a crash; the crashing input is left in BUILD_DIR.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
build_dir=${2:-"$source_dir/build-fuzz"}

"$source_dir/utils/build.sh" "$build_dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-22 \
  -DKORVI_BUILD_FUZZERS=ON "-DKORVI_SANITIZE=address;undefined" \
  -DKORVI_BUILD_TESTS=OFF -DKORVI_BUILD_BENCHMARKS=OFF >/dev/null

status=0
for fuzzer in "$build_dir"/fuzz/*Fuzzer; do
  name=$(basename "$fuzzer" Fuzzer)
  seeds="$source_dir/fuzz/corpus/$name"
  if [ ! -d "$seeds" ]; then
    echo "FAILED: $(basename "$fuzzer") has no seed corpus $seeds"
    status=1
    continue
  fi
  corpus="$build_dir/fuzz/corpus-$name"
  artifacts="$build_dir/fuzz/artifacts-$name/"
  mkdir -p "$corpus" "$artifacts"
  echo "--- $(basename "$fuzzer") for ${seconds}s"
  if ! "$fuzzer" -seed=1 -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$corpus" "$seeds" \
      >"$build_dir/fuzz/$name.log" 2>&1; then
    echo "FAILED: see $build_dir/fuzz/$name.log and $artifacts"
    tail -40 "$build_dir/fuzz/$name.log"
    status=1
  fi
  grep -E '^stat::number_of_executed_units' "$build_dir/fuzz/$name.log" || true
done
exit $status

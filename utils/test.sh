#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Builds the project and runs every test (GoogleTest programs, the lit suite
# and the downstream package check): utils/test.sh [BUILD_DIR [CMAKE_ARGS...]].
# Ends with how many tests ran behind ctest's entries, and a last line
# 'tests: N passed, N failed[, N skipped]'.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${1:-"$source_dir/build"}")
shift $(( $# > 0 ? 1 : 0 ))

"$source_dir/utils/build.sh" "$build_dir" "$@"
echo "test: running the lit suite (with the GoogleTest programs) and the" \
  "downstream package check"
rm -f "$build_dir/test/lit-results.json" "$build_dir/ctest-results.xml"
status=0
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" \
  --output-junit "$build_dir/ctest-results.xml" || status=$?
python3 "$source_dir/utils/test-summary.py" "$build_dir/ctest-results.xml" \
  "$build_dir/test/lit-results.json" || status=1
exit "$status"

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Builds the project and runs every test (GoogleTest programs, the lit suite
# and the downstream package check): utils/test.sh [BUILD_DIR [CMAKE_ARGS...]].
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-"$source_dir/build"}

"$source_dir/utils/build.sh" "$@"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Configures and builds the project: utils/build.sh [BUILD_DIR [CMAKE_ARGS...]].
# The build directory defaults to build/ in the source tree.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-"$source_dir/build"}
shift $(( $# > 0 ? 1 : 0 ))

cmake -S "$source_dir" -B "$build_dir" -G Ninja "$@"
cmake --build "$build_dir"

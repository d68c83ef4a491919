#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Configures and builds the project: utils/build.sh [BUILD_DIR [CMAKE_ARGS...]].
# The build directory defaults to build/ in the source tree. KORVI_BUILD_TARGETS
# may name the targets to build (all by default), separated by spaces.
#
# Says first what it builds and roughly how long that takes, keeps CMake's
# configure output in BUILD_DIR/configure.log (printed only if configuring
# fails), and shows Ninja's progress: one updating status line on a terminal,
# a line per step elsewhere.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-"$source_dir/build"}
shift $(( $# > 0 ? 1 : 0 ))
read -r -a targets <<<"${KORVI_BUILD_TARGETS:-}"

# Compile and link time of a first build, in CPU seconds, as measured on a
# current x86-64 core: the two tools alone, and everything (the library, the
# tools, the tests and the benchmarks).
if [ ${#targets[@]} -gt 0 ]; then
  what=${targets[0]}
  for (( i = 1; i < ${#targets[@]}; i++ )); do
    separator=", "
    [ "$i" -eq $(( ${#targets[@]} - 1 )) ] && separator=" and "
    what+="$separator${targets[i]}"
  done
  cpu_seconds=120
else
  what="the library, korvi-opt, korvi-tool, the tests and the benchmarks"
  cpu_seconds=260
fi
cores=$(nproc)
minutes=$(( (cpu_seconds / cores + 59) / 60 ))
if [ -f "$build_dir/build.ninja" ]; then
  echo "build: rebuilding what changed of $what in $build_dir"
else
  echo "build: building $what in $build_dir; a first build takes about" \
    "$minutes minute$([ "$minutes" -eq 1 ] || echo s) on this machine's" \
    "$cores cores"
fi

mkdir -p "$build_dir"
if ! cmake -S "$source_dir" -B "$build_dir" -G Ninja "$@" \
    >"$build_dir/configure.log" 2>&1; then
  cat "$build_dir/configure.log" >&2
  echo "build: configuring failed (the output above is in" \
    "$build_dir/configure.log)" >&2
  exit 1
fi

export NINJA_STATUS=${NINJA_STATUS:-"[%f/%t steps, %es] "}
start=$SECONDS
cmake --build "$build_dir" ${targets[@]+--target "${targets[@]}"}
echo "build: done in $(( SECONDS - start )) s"

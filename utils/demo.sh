#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Builds the two tools and runs the demo: every script in examples/demo/, in order,
# with KORVI_OPT, KORVI_TOOL and EXAMPLES naming the tools and the inputs.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-"$source_dir/build"}

KORVI_BUILD_TARGETS="korvi-opt korvi-tool" \
  "$source_dir/utils/build.sh" "$build_dir"
echo
export KORVI_OPT="$build_dir/bin/korvi-opt"
export KORVI_TOOL="$build_dir/bin/korvi-tool"
export EXAMPLES="$source_dir/examples"

for script in "$source_dir"/examples/demo/*.sh; do
  bash "$script"
  echo
done

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Backedges still in use when their builder is cleared, and which of two
# candidate names survives a merge.
set -euo pipefail

echo "== korvi-opt: backedges still in use at teardown"
"$KORVI_OPT" "$EXAMPLES/naming/backedges.mlir" -test-backedges \
  -mlir-print-op-on-diagnostic=false -o /dev/null 2>&1 | grep -E 'error|note|remark' \
  | sed "s|$EXAMPLES/||"

echo "== korvi-opt: the surviving name of each merge"
"$KORVI_OPT" "$EXAMPLES/naming/names.mlir" -test-choose-name -allow-unregistered-dialect \
  -o /dev/null 2>&1 | grep remark | sed "s|$EXAMPLES/||"

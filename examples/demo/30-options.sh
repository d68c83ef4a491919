#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# The SystemVerilog lowering options: an option string in canonical form, the
# messages for faulty items, and the options stored on a module.
set -euo pipefail

echo "== korvi-tool options: canonical form"
"$KORVI_TOOL" options ' alwaysEmitBeginEnd, noAlwaysComb,emittedLineLength=100,wireSpillingNamehintTermLimit=5'

echo "== korvi-tool options: faulty items (exit code 1)"
"$KORVI_TOOL" options 'noAlwaysComb,emittedLineLength=0x50,NoAlwaysComb' 2>&1 || echo "exit code $?"

echo "== korvi-opt: the module attribute rewritten in canonical form"
"$KORVI_OPT" "$EXAMPLES/lowering-options.mlir" -test-lowering-options \
  -mlir-print-op-on-diagnostic=false 2>&1 | sed "s|$EXAMPLES/||"

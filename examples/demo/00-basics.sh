#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# The version line every generated file starts with, and the procedural-region
# checks a dialect's verifier runs.
set -euo pipefail

echo "== korvi-tool --version"
"$KORVI_TOOL" --version

echo "== korvi-opt: which operations sit in procedural regions"
"$KORVI_OPT" "$EXAMPLES/procedural.mlir" -test-procedural-query -mlir-print-op-on-diagnostic=false \
  -o /dev/null 2>&1 | sed "s|$EXAMPLES/||"

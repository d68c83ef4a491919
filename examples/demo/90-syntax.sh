#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Custom assembly directives: the compact text as written and printed back,
# and the attributes it really stores.
set -euo pipefail

echo "== korvi-opt: custom syntax, printed back"
"$KORVI_OPT" "$EXAMPLES/syntax.mlir"
echo "== korvi-opt: the same operations in generic form"
"$KORVI_OPT" "$EXAMPLES/syntax.mlir" --mlir-print-op-generic |
  grep -E 'keyword_named|and_inv|keyword_bool|initialized_region'

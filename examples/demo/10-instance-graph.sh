#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# The instance hierarchy of a small design: its top-level modules, every
# module's instance paths from the root and from inside @Core, the number of
# instances of every module, and a picture of the hierarchy drawn by Graphviz.
set -euo pipefail

echo "== korvi-opt: top-level modules and instance paths of hierarchy.mlir"
"$KORVI_OPT" "$EXAMPLES/hierarchy.mlir" -test-instance-graph-top-level \
  -test-instance-paths -o /dev/null

echo "== korvi-opt: how many instances of every module, without listing them"
"$KORVI_OPT" "$EXAMPLES/hierarchy.mlir" -test-instance-counts -o /dev/null

echo "== korvi-opt and Graphviz: the hierarchy as a picture"
out=${TMPDIR:-/tmp}/korvi-demo
"$KORVI_OPT" "$EXAMPLES/hierarchy.mlir" \
  -test-instance-graph-dot="output-file=$out/hierarchy.dot" -o /dev/null
dot -Tsvg "$out/hierarchy.dot" -o "$out/hierarchy.svg"
echo "$out/hierarchy.svg: $(grep -c 'class="node"' "$out/hierarchy.svg") modules," \
  "$(grep -c 'class="edge"' "$out/hierarchy.svg") instances"

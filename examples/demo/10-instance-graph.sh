#!/usr/bin/env bash
# The instance hierarchy of a small design: its top-level modules, then every
# module's instance paths from the root and from inside @Core.
set -euo pipefail

echo "== korvi-opt: top-level modules and instance paths of hierarchy.mlir"
"$KORVI_OPT" "$EXAMPLES/hierarchy.mlir" -test-instance-graph-top-level \
  -test-instance-paths -o /dev/null

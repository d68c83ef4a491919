#!/usr/bin/env bash
# Four-valued constants: each constant as written and as korvi-opt prints it
# back, with the width its text or its type gives it, and the diagnostics for
# malformed constants.
set -euo pipefail

constants() { grep -o 'fvint_constant .*' | sed 's/fvint_constant //'; }

echo "== korvi-opt: four-valued constants, as written -> as printed"
paste -d'>' <(constants <"$EXAMPLES/fvint.mlir" | sed 's/$/ -/') \
  <("$KORVI_OPT" "$EXAMPLES/fvint.mlir" | constants | sed 's/^/ /')

echo "== korvi-opt: malformed constants"
for constant in H12 hG b2; do
  echo "%0 = test.fvint_constant $constant" |
    "$KORVI_OPT" - -o /dev/null 2>&1 | head -1 | sed 's|^<stdin>|input|' || true
done

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Four-valued constants: each constant as written and as korvi-opt prints it
# back, with the width its text or its type gives it, and the diagnostics for
# malformed constants; then constant expressions evaluated by korvi-tool fvint.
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

echo "== korvi-tool fvint: constant expressions, with the widths and X propagation of SystemVerilog"
for expression in "8'b10xz_0011 & 8'hf0" "-4'sd3 * 8'd1" "'hffffffff + 1" \
  "1'bx ? 4'b1z01 : 4'b1100" "4'b1x1x ==? 4'b1z1?" "8'sb1000_0000 >>> 3" \
  "{2{3'b1z0}}" "8'sd0 ** -8'sd1"; do
  printf '%-28s -> %s\n' "$expression" "$("$KORVI_TOOL" fvint "$expression")"
done
printf '%-28s -> %s\n' "12'bxxxx_zz10_1zzz (%h)" \
  "$("$KORVI_TOOL" fvint --radix hex "12'bxxxx_zz10_1zzz")"
printf '%-28s -> %s\n' "-8'sd5 (%0d)" "$("$KORVI_TOOL" fvint --radix dec "-8'sd5")"

echo "== korvi-tool fvint: parameters, fill literals and system functions"
echo "-D DEPTH=1000 -D 'int W=\$clog2(DEPTH)' -D 'logic [W-1:0] LAST=DEPTH - 1'"
printf '%-28s -> %s\n' "LAST ^ '1 (%b)" \
  "$("$KORVI_TOOL" fvint -D "DEPTH=1000" -D "int W=\$clog2(DEPTH)" \
    -D "logic [W-1:0] LAST=DEPTH - 1" --format %b "LAST ^ '1")"
printf '%-28s -> %s\n' "\$countones(8'b1x1z_0011) (%d)" \
  "$("$KORVI_TOOL" fvint --format %d "\$countones(8'b1x1z_0011)")"
printf '%-28s -> %s\n' "10'b1x_0000_0z11 (%o)" \
  "$("$KORVI_TOOL" fvint --format %o "10'b1x_0000_0z11")"

echo "== korvi-tool fvint: a malformed expression"
"$KORVI_TOOL" fvint "8'hG1 + 1" 2>&1 || true

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Boolean functions from their truth tables: the NPN canonical form of a
# four-input AND and a semi-canonical form by sifting, irredundant sums of
# products of a multiplexer (readable, with a don't-care, and as a Berkeley PLA
# file), and what a function depends on and how.
set -euo pipefail

echo "== korvi-tool npn: the four-input AND is NPN-equivalent to the NOR (0x0001)"
"$KORVI_TOOL" npn 8000 --inputs 4 | sed -n 1,6p

echo "== korvi-tool isop: the multiplexer x2 ? x1 : x0"
"$KORVI_TOOL" isop CA --inputs 3

echo "== korvi-tool isop --pla: three-input majority"
"$KORVI_TOOL" isop E8 --inputs 3 --pla

echo "== korvi-tool isop --dc: the multiplexer with x0 NOT x1 x2 free"
"$KORVI_TOOL" isop CA --inputs 3 --dc 20

echo "== korvi-tool npn --heuristic sifting: a semi-canonical form of a 4-input table"
"$KORVI_TOOL" npn 1234 --inputs 4 --heuristic sifting | sed -n 1,5p

echo "== korvi-tool properties: x0 AND NOT x2 over three inputs"
"$KORVI_TOOL" properties 0A --inputs 3

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Boolean functions from their truth tables: the NPN canonical form of a
# four-input AND, and irredundant sums of products of a multiplexer, readable
# and as a Berkeley PLA file.
set -euo pipefail

echo "== korvi-tool npn: the four-input AND is NPN-equivalent to the NOR (0x0001)"
"$KORVI_TOOL" npn 8000 --inputs 4 | sed -n 1,6p

echo "== korvi-tool isop: the multiplexer x2 ? x1 : x0"
"$KORVI_TOOL" isop CA --inputs 3

echo "== korvi-tool isop --pla: three-input majority"
"$KORVI_TOOL" isop E8 --inputs 3 --pla

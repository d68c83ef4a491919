#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# The pretty printer laying out one text at two margins: '(' groups fill their
# lines, '[' groups break at every break once they do not fit, '{' groups never
# break, '@' aligns broken lines after the bracket, '^' is a blank that is text,
# '~' a space that never breaks, '#' a mark whose output position is reported.
set -euo pipefail

for margin in 80 48; do
  echo "== korvi-tool pretty --margin $margin pretty/counter.txt"
  "$KORVI_TOOL" pretty --margin "$margin" "$EXAMPLES/pretty/counter.txt"
done

echo "== an unbalanced bracket is reported at its position"
echo 'f(a, [b, c) d]' | "$KORVI_TOOL" pretty - 2>&1 || echo "(exit code $?)"

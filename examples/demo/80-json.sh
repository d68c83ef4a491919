#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Attribute trees to JSON and back: every JSON kind becomes an attribute
# (strings holding JSON are unwrapped, integral numbers become i64), and
# attributes without a JSON form are reported.
set -euo pipefail

echo "== korvi-tool json-to-attr json/design.json"
"$KORVI_TOOL" json-to-attr "$EXAMPLES/json/design.json"

echo "== korvi-tool attr-to-json '{width = 255 : i8, flags = [true, \"x\"], scale = 2.0}'"
"$KORVI_TOOL" attr-to-json '{width = 255 : i8, flags = [true, "x"], scale = 2.0}'

echo "== korvi-tool attr-to-json '[1, unit, 2]' (no JSON form: exit 1)"
"$KORVI_TOOL" attr-to-json '[1, unit, 2]' 2>&1 || echo "exit $?"

echo "== escaped surrogate pairs decode to their code point; '+1' is no JSON number"
printf '["\\ud840\\udc00"]' | "$KORVI_TOOL" json-to-attr -
printf '{"width": +1}' | "$KORVI_TOOL" json-to-attr - 2>&1 || echo "exit $?"

echo "== 100000 nested arrays are refused, not a crash"
python3 -c "print('[' * 100000 + ']' * 100000)" |
  "$KORVI_TOOL" json-to-attr - 2>&1 | cut -c1-60 || true

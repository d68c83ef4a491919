#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Peak memory and time of `korvi-tool pretty` on inputs of growing size made
# of short tokens: bench/pretty-tool-memory.sh [KORVI_TOOL [MEGABYTES...]].
# The command lays its input out as it reads it, so its peak should not grow
# with the input. Each input is one group per line of about 80 bytes, and one
# more input is a single group around everything (one buffering period).
set -euo pipefail

tool=${1:-"$(dirname "${BASH_SOURCE[0]}")/../build/bin/korvi-tool"}
shift $(( $# > 0 ? 1 : 0 ))
sizes=("$@")
(( ${#sizes[@]} )) || sizes=(1 10 100)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

line='(%op = logic.add [%a, %b, %c] {name ~ = ~ "x"} ~ : ~ i32)'
for mb in "${sizes[@]}"; do
  lines=$(( mb * 1000000 / (${#line} + 1) ))
  awk -v n="$lines" -v line="$line" 'BEGIN { for (i = 0; i < n; ++i) print line }' \
    > "$work/lines.txt"
  { echo '('; cat "$work/lines.txt"; echo ')'; } > "$work/group.txt"
  for input in lines group; do
    read -r peak seconds < <({ /usr/bin/time -f '%M %e' "$tool" pretty \
      "$work/$input.txt" >/dev/null; } 2>&1 | tail -n 1)
    printf '%5d MB %-6s peak RSS %8.1f MB %7.2f s\n' "$mb" "$input" \
      "$(echo "$peak / 1024" | bc -l)" "$seconds"
  done
done

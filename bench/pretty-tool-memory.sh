#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Peak memory and time of `korvi-tool pretty` on inputs of growing size:
# bench/pretty-tool-memory.sh [KORVI_TOOL [MEGABYTES...]].
# The command lays its input out as it reads it and keeps only a bounded
# excerpt of the current line for its messages, so its peak should grow
# neither with the input nor with the length of a line. Each size is run as
#   lines   one group per line of about 60 bytes,
#   group   the same lines inside one group (one buffering period),
#   line    the same text as a single line (newlines turned into blanks),
#   word    a single text token of that size, with no break at all.
# With KORVI_PRETTY_HUGE_MB set (2150, say), a single line of that many
# megabytes, of words and then of one token, is also laid out under a 4 GB
# address-space limit (ulimit -v 4000000), checking that every byte is
# written.
set -euo pipefail

tool=${1:-"$(dirname "${BASH_SOURCE[0]}")/../build/bin/korvi-tool"}
shift $(( $# > 0 ? 1 : 0 ))
sizes=("$@")
(( ${#sizes[@]} )) || sizes=(1 10 100)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the peak RSS in MB and the seconds of `korvi-tool pretty FILE`.
measure() {
  { /usr/bin/time -f '%M %e' "$tool" pretty "$1" >/dev/null; } 2>&1 |
    tail -n 1
}

# Prints BYTES bytes of TEXT repeated: repeat TEXT BYTES.
repeat() {
  (set +o pipefail; yes "$1" | tr -d '\n' | head -c "$2")
}

line='(%op = logic.add [%a, %b, %c] {name ~ = ~ "x"} ~ : ~ i32)'
for mb in "${sizes[@]}"; do
  lines=$(( mb * 1000000 / (${#line} + 1) ))
  awk -v n="$lines" -v line="$line" 'BEGIN { for (i = 0; i < n; ++i) print line }' \
    > "$work/lines.txt"
  { echo '('; cat "$work/lines.txt"; echo ')'; } > "$work/group.txt"
  tr '\n' ' ' < "$work/lines.txt" > "$work/line.txt"
  repeat a $(( mb * 1000000 )) > "$work/word.txt"
  for input in lines group line word; do
    read -r peak seconds < <(measure "$work/$input.txt")
    printf '%5d MB %-6s peak RSS %8.1f MB %7.2f s\n' "$mb" "$input" \
      "$(echo "$peak / 1024" | bc -l)" "$seconds"
  done
  rm -f "$work"/*.txt
done

if [ -n "${KORVI_PRETTY_HUGE_MB:-}" ]; then
  bytes=$(( KORVI_PRETTY_HUGE_MB * 1024 * 1024 ))
  repeat 'abcdefghi ' "$bytes" > "$work/huge-line.txt"
  repeat a "$bytes" > "$work/huge-word.txt"
  for input in huge-line huge-word; do
    # Breaks outside every group end lines and a lone token is written
    # whole, so the output has every byte of the input but a trailing blank,
    # and a final newline.
    expected=$(( bytes + 1 ))
    [ "$(tail -c 1 "$work/$input.txt")" = ' ' ] && expected=$bytes
    if written=$( (ulimit -v 4000000; "$tool" pretty "$work/$input.txt") |
        wc -c ) && (( written == expected )); then
      verdict=ok
    else
      verdict=FAILED
    fi
    printf '%5d MiB %-9s under ulimit -v 4000000: %s bytes written, %s\n' \
      "$KORVI_PRETTY_HUGE_MB" "$input" "$written" "$verdict"
  done
fi

#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Runs korvi-tool's JSON subcommands next to python3's json module and jq on
# the same generated documents of 1, 10 and 50 MB, in one run, and prints the
# median wall time and peak resident memory of each, with the ratios:
# json-to-attr against python3's json.load, attr-to-json --file against
# `jq .`. Two shapes of document: modules of a design (nested objects, arrays,
# strings and numbers) and many small records.
#
#   bench/json-peers.sh [KORVI_TOOL [REPETITIONS [SIZES_MB...]]]
#
# KORVI_TOOL defaults to build/bin/korvi-tool, REPETITIONS to 3, the sizes
# to 1 10 50. attr-to-json reads the attribute that json-to-attr printed for
# the same document (its size is shown). Where JSONBench was built beside the
# tool, the column "attrs alone" is its BM_CreateDistinctAttributes on the
# same document: the time MLIR takes to create the document's distinct
# attributes with nothing to read, the floor of any reader into attributes,
# with its ratio to python3.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tool=${1:-"$source_dir/build/bin/korvi-tool"}
repetitions=${2:-3}
shift $(( $# > 2 ? 2 : $# ))
sizes=("${@:-1 10 50}")
sizes=(${sizes[*]})

floorBench=$(dirname "$tool")/../bench/JSONBench
for program in python3 jq /usr/bin/time; do
  command -v "$program" >/dev/null || { echo "needs $program" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes a deterministic document of about SIZE MB in SHAPE to FILE.
generate() {
  python3 - "$1" "$2" "$3" <<'PY'
import json, random, sys
shape, megabytes, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
random.seed(16)
def module(i):
    return {"name": "module_%d" % i, "top": i % 97 == 0,
            "ports": [{"name": "p%d_%d" % (i, j), "dir": "out" if j % 2 else "in",
                       "width": 1 << (j % 7)} for j in range(8)],
            "params": {"DEPTH": i * 3, "RATIO": 0.25 * i, "SCALE": random.random()},
            "annotation": json.dumps({"class": "dont_touch", "id": i})
                          if i % 10 == 0 else "plain annotation text"}
def record(i):
    return {"id": i, "ok": i % 3 == 0, "v": random.randint(-1000, 1000)}
make = module if shape == "design" else record
target = megabytes * 1000 * 1000
with open(path, "w") as out:
    out.write("[")
    size, i = 1, 0
    while size < target:
        text = ("," if i else "") + json.dumps(make(i))
        out.write(text)
        size += len(text)
        i += 1
    out.write("]\n")
PY
}

# Prints "SECONDS KILOBYTES", the medians over the repetitions of COMMAND.
measure() {
  local runs=()
  for ((i = 0; i < repetitions; ++i)); do
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
    runs+=("$(tail -1 "$work/time")")
  done
  printf '%s\n' "${runs[@]}" | python3 -c '
import statistics, sys
rows = [line.split() for line in sys.stdin if line.strip()]
print(statistics.median(float(r[0]) for r in rows),
      int(statistics.median(int(r[1]) for r in rows)))'
}

# Prints the median seconds of JSONBench's floor on the document FILE, or
# "-" without JSONBench.
floor() {
  [ -x "$floorBench" ] || { echo -; return; }
  KORVI_JSON_DOCUMENT="$1" "$floorBench" --benchmark_filter='/file$' \
    --benchmark_repetitions="$repetitions" --benchmark_format=json 2>/dev/null |
    python3 -c '
import json, statistics, sys
runs = json.load(sys.stdin)["benchmarks"]
print("%.2f" % (statistics.median(r["real_time"] for r in runs
                                  if r["run_type"] == "iteration") / 1000))'
}

ratio() { python3 -c "import sys; a, b = map(float, sys.argv[1:]); print('%.2f' % (a / b) if b else 'inf')" "$1" "$2"; }

echo "korvi-tool: $tool"
echo "cores: $(nproc); median of $repetitions runs; time in s, peak RSS in MB"
# Most of korvi-tool's memory at rest is the shared pages of libLLVM and
# libMLIR that loading maps in; peak RSS counts them.
read -r _ restMemory < <(measure "$tool" version)
read -r _ pyRestMemory < <(measure python3 -c 'import json')
read -r _ jqRestMemory < <(echo null | measure jq .)
echo "at rest: korvi-tool $((restMemory / 1024)) MB, python3 $((pyRestMemory / 1024)) MB, jq $((jqRestMemory / 1024)) MB"
printf '%-7s %5s | %-17s %-17s %-9s | %-12s | %-17s %-17s %-17s %-9s\n' \
  shape MB json-to-attr python3-json ratio "attrs alone" "attr text" \
  attr-to-json "jq ." ratio
for shape in design records; do
  for size in "${sizes[@]}"; do
    json="$work/$shape-$size.json"
    attr="$work/$shape-$size.attr"
    generate "$shape" "$size" "$json"
    "$tool" json-to-attr "$json" >"$attr"
    read -r toolTime toolMemory < <(measure "$tool" json-to-attr "$json")
    read -r pyTime pyMemory < <(measure python3 -c \
      'import json, sys; json.load(open(sys.argv[1]))' "$json")
    read -r backTime backMemory < <(measure "$tool" attr-to-json --file "$attr")
    read -r jqTime jqMemory < <(measure jq . "$json")
    floorTime=$(floor "$json")
    floorRatio=-
    [ "$floorTime" = - ] || floorRatio=$(ratio "$floorTime" "$pyTime")x
    mb() { python3 -c "import sys; print('%.0f' % (int(sys.argv[1]) / 1024))" "$1"; }
    printf '%-7s %5s | %6ss %6sMB    %6ss %6sMB    %4sx %4sx | %5ss %5s | %5sMB            %6ss %6sMB    %6ss %6sMB    %4sx %4sx\n' \
      "$shape" "$size" "$toolTime" "$(mb "$toolMemory")" "$pyTime" "$(mb "$pyMemory")" \
      "$(ratio "$toolTime" "$pyTime")" "$(ratio "$toolMemory" "$pyMemory")" \
      "$floorTime" "$floorRatio" \
      "$(( $(stat -c %s "$attr") / 1000000 ))" \
      "$backTime" "$(mb "$backMemory")" "$jqTime" "$(mb "$jqMemory")" \
      "$(ratio "$backTime" "$jqTime")" "$(ratio "$backMemory" "$jqMemory")"
  done
done

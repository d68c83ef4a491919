#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Start-up time of the tools: times many calls of `korvi-tool options`,
# `korvi-tool sat` on a one-clause formula and `korvi-opt` on an empty module
# with hyperfine, beside /bin/true and the cadical binary on the same formula:
# bench/startup.sh [BUILD_DIR [RUNS]]. Prints the core count with the figures.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-"$source_dir/build"}
runs=${2:-500}
tool="$build_dir/bin/korvi-tool"
opt="$build_dir/bin/korvi-opt"

for program in hyperfine jq cadical "$tool" "$opt"; do
  if ! command -v "$program" >/dev/null; then
    echo "startup: $program not found (utils/setup.sh installs hyperfine, jq" \
      "and cadical; utils/build.sh builds the tools)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'p cnf 1 1\n1 0\n' >"$work/one-clause.cnf"
echo 'module {}' >"$work/empty.mlir"

echo "startup: $(nproc) cores, $runs runs per command"
# A satisfiable formula makes both solvers exit with 10, as DIMACS solvers do.
hyperfine --shell=none --warmup 20 --runs "$runs" --ignore-failure \
  --export-json "$work/startup.json" \
  --command-name '/bin/true' '/bin/true' \
  --command-name 'korvi-tool options noAlwaysComb' \
  "$tool options noAlwaysComb" \
  --command-name 'korvi-tool sat one-clause.cnf' \
  "$tool sat $work/one-clause.cnf" \
  --command-name 'cadical -q one-clause.cnf' \
  "cadical -q $work/one-clause.cnf" \
  --command-name 'korvi-opt empty.mlir' "$opt $work/empty.mlir"
echo "median start-up time ($(nproc) cores):"
jq -r '.results[] | "  \(.median * 1000 * 100 | round / 100) ms  \(.command)"' \
  "$work/startup.json"

#!/usr/bin/env bash
# Fails if any tracked C++ source is not formatted as .clang-format says.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
clang_format=$(command -v clang-format-22 || command -v clang-format)
git ls-files -z '*.h' '*.cpp' | xargs -0 "$clang_format" --dry-run -Werror
echo "check-format: every C++ source is formatted"

#!/usr/bin/env bash
# Fails if any tracked C++ source is not formatted as .clang-format says.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
if ! clang_format=$(command -v clang-format-22 || command -v clang-format); then
  echo "check-format: neither clang-format-22 nor clang-format is installed" \
    "(utils/setup.sh installs clang-format-22)" >&2
  exit 1
fi
git ls-files -z '*.h' '*.cpp' | xargs -0 "$clang_format" --dry-run -Werror
echo "check-format: every C++ source is formatted"

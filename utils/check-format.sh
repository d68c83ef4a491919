#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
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

# Every source carries the licence line in its banner.
missing=$(git ls-files '*.h' '*.cpp' '*.c' '*.td' '*.py' '*.sh' '*.cmake' \
  '*CMakeLists.txt' '*.in' .ci/run |
  while read -r file; do
    head -n 8 "$file" | grep -q 'SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception' ||
      echo "$file"
  done)
if [ -n "$missing" ]; then
  echo "check-format: these sources lack the SPDX-License-Identifier line" \
    "in their banner:" >&2
  echo "$missing" >&2
  exit 1
fi
echo "check-format: every source carries its licence line"

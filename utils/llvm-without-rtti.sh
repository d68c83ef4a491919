#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
# Makes DIR a view of the installed LLVM and MLIR whose CMake packages say that
# LLVM was built without RTTI (the default of an LLVM built from source), and
# prints the MLIR_DIR to configure with:
#   utils/llvm-without-rtti.sh DIR [LLVM_PREFIX]
# LLVM_PREFIX defaults to /usr/lib/llvm-22. Everything but the CMake files is a
# symbolic link into LLVM_PREFIX; the CMake files are copies, since they find
# their prefix from their own location. Only the build's flags follow the
# setting: the libraries stay the installed ones.
set -euo pipefail

dir=${1:?usage: utils/llvm-without-rtti.sh DIR [LLVM_PREFIX]}
llvm_prefix=${2:-/usr/lib/llvm-22}

rm -rf "$dir"
mkdir -p "$dir/lib/cmake"
dir=$(cd "$dir" && pwd)
for entry in "$llvm_prefix"/*; do
  case "${entry##*/}" in
  lib | cmake) ;;
  *) ln -s "$entry" "$dir/" ;;
  esac
done
for entry in "$llvm_prefix"/lib/*; do
  [ "${entry##*/}" = cmake ] || ln -s "$entry" "$dir/lib/"
done
cp -r "$llvm_prefix/lib/cmake/llvm" "$llvm_prefix/lib/cmake/mlir" "$dir/lib/cmake/"

config="$dir/lib/cmake/llvm/LLVMConfig.cmake"
sed -i 's/^set(LLVM_ENABLE_RTTI ON)$/set(LLVM_ENABLE_RTTI OFF)/' "$config"
if ! grep -qx 'set(LLVM_ENABLE_RTTI OFF)' "$config"; then
  echo "llvm-without-rtti: $config does not set LLVM_ENABLE_RTTI" >&2
  exit 1
fi
echo "$dir/lib/cmake/mlir"

//===- ToolVersion.h - What the tools print for their version ---*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_TOOLS_TOOLVERSION_H
#define KORVI_TOOLS_TOOLVERSION_H

#include "llvm/Support/raw_ostream.h"

namespace korvi::tool {

/// Prints the library's version text on one line and, on the next, the SAT
/// backends built into it, such as "SAT backends: cadical, z3". Both
/// korvi-tool and korvi-opt print this for `--version`.
void printToolVersion(llvm::raw_ostream &os);

} // namespace korvi::tool

#endif // KORVI_TOOLS_TOOLVERSION_H

//===- ToolVersion.cpp - What the tools print for their version -----------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "ToolVersion.h"

#include "korvi/support/Config.h"
#include "korvi/support/Version.h"

void korvi::tool::printToolVersion(llvm::raw_ostream &os) {
  os << getKorviVersion() << "\n";
  os << "SAT backends: ";
#ifdef KORVI_HAVE_CADICAL
  os << "cadical, ";
#endif
  // The library always has its Z3 backend, through LLVM's SMT interface.
  os << "z3\n";
}

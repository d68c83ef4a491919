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
  llvm::StringRef separator = "SAT backends: ";
#ifdef KORVI_HAVE_CADICAL
  os << separator << "cadical";
  separator = ", ";
#endif
#ifdef KORVI_HAVE_Z3
  os << separator << "z3";
#endif
  os << "\n";
}

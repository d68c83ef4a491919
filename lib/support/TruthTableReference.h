//===- TruthTableReference.h - NPN and ISOP on APInt tables -----*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The canonical-form search and the ISOP recursion written directly on
// full-width `APInt` tables. They are the plain engines that the one-word and
// multi-word ones are checked and measured against; the NPN search also serves
// tables wider than 64 bits. Not installed: the unit tests and benchmarks add
// this directory to their include path.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_TRUTHTABLEREFERENCE_H
#define KORVI_LIB_SUPPORT_TRUTHTABLEREFERENCE_H

#include "korvi/support/TruthTable.h"

namespace korvi::detail {

/// The canonical-form search on `APInt` tables, for any table size. It gives
/// exactly the results of `NPNClass::computeNPNCanonicalForm`, which uses it
/// for tables wider than 64 bits.
NPNClass computeNPNCanonicalFormWithAPInt(const BinaryTruthTable &tt);

/// The ISOP recursion on full-width `APInt` tables, for a cover between
/// `lower` and `upper`; it gives exactly the result of `extractISOP` (with
/// lower = upper = the table, or lower = onSet AND NOT dontCares and upper =
/// onSet OR dontCares).
SOPForm extractISOPWithAPInt(const llvm::APInt &lower, const llvm::APInt &upper,
                             unsigned numVars);

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_TRUTHTABLEREFERENCE_H

//===- TruthTableWords.h - Six-variable tables in one word ------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The variable masks of tables of at most six variables, which fit one 64-bit
// word. Shared by the truth-table, NPN and ISOP sources; not installed.
//
//===----------------------------------------------------------------------===//

#ifndef KORVI_LIB_SUPPORT_TRUTHTABLEWORDS_H
#define KORVI_LIB_SUPPORT_TRUTHTABLEWORDS_H

#include <cstdint>

namespace korvi::detail {

/// The masks of the variables of a six-variable table: row 0 holds NOT x_v,
/// row 1 holds x_v, column v is variable v. The mask over fewer variables is
/// the low 2^numVars bits of the word.
inline constexpr uint64_t kVarMasks[2][6] = {
    {0x5555555555555555ULL, 0x3333333333333333ULL, 0x0F0F0F0F0F0F0F0FULL,
     0x00FF00FF00FF00FFULL, 0x0000FFFF0000FFFFULL, 0x00000000FFFFFFFFULL},
    {0xAAAAAAAAAAAAAAAAULL, 0xCCCCCCCCCCCCCCCCULL, 0xF0F0F0F0F0F0F0F0ULL,
     0xFF00FF00FF00FF00ULL, 0xFFFF0000FFFF0000ULL, 0xFFFFFFFF00000000ULL}};

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_TRUTHTABLEWORDS_H

//===- TruthTableWords.h - Six-variable tables in one word ------*- C++ -*-===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// The variable masks of tables of at most six variables, which fit one 64-bit
// word, and the bit exchange that negates and permutes their variables.
// Shared by the truth-table, NPN and ISOP sources; not installed.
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

/// Exchanges the bits of `word` selected by `mask` with those `shift` places
/// above them. With the mask of NOT x_v and shift 2^v it negates x_v; with the
/// mask of x_i AND NOT x_j and shift 2^j - 2^i (i < j) it exchanges x_i and
/// x_j.
inline uint64_t deltaSwap(uint64_t word, uint64_t mask, unsigned shift) {
  uint64_t diff = (word ^ (word >> shift)) & mask;
  return word ^ diff ^ (diff << shift);
}

} // namespace korvi::detail

#endif // KORVI_LIB_SUPPORT_TRUTHTABLEWORDS_H

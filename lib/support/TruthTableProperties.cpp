//===- TruthTableProperties.cpp - Support, symmetry, unateness ------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Tables of at most six variables are asked on one machine word with the
// variable masks; wider ones through whole-table cofactors.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "TruthTableWords.h"

#include "llvm/ADT/bit.h"
#include "llvm/Support/MathExtras.h"

using namespace korvi;
using korvi::detail::kVarMasks;
using llvm::APInt;
using llvm::ArrayRef;
using llvm::SmallVector;
using llvm::SmallVectorImpl;

namespace {
/// The bits of a table of `numVars` (at most six) variables.
uint64_t fullWord(unsigned numVars) {
  return llvm::maskTrailingOnes<uint64_t>(1U << numVars);
}

/// The entries of `word` with x_var set, moved onto those with x_var clear,
/// XORed with the entries there: zero at every entry with x_var clear iff the
/// table does not depend on x_var.
uint64_t cofactorDifference(uint64_t word, unsigned var) {
  return ((word >> (1U << var)) ^ word) & kVarMasks[0][var];
}

/// The entries with x_i set and x_j clear (i < j), moved onto those with x_i
/// clear and x_j set and XORed with them, masked to the moved entries.
uint64_t swapDifference(uint64_t word, unsigned i, unsigned j) {
  unsigned shift = (1U << j) - (1U << i);
  return ((word >> shift) ^ word) & kVarMasks[1][i] & kVarMasks[0][j];
}

/// Exchanges x_i and x_j (i < j) in a one-word table.
uint64_t swapVariables(uint64_t word, unsigned i, unsigned j) {
  return detail::deltaSwap(word, kVarMasks[1][i] & kVarMasks[0][j],
                           (1U << j) - (1U << i));
}
} // namespace

bool korvi::dependsOn(const APInt &f, unsigned numVars, unsigned var) {
  assert(var < numVars && "variable out of range");
  if (numVars <= 6)
    return cofactorDifference(f.getZExtValue(), var) & fullWord(numVars);
  auto [negative, positive] = computeCofactors(f, numVars, var);
  return negative != positive;
}

uint32_t korvi::computeSupport(const APInt &f, unsigned numVars) {
  uint32_t support = 0;
  if (numVars <= 6) {
    uint64_t word = f.getZExtValue(), full = fullWord(numVars);
    for (unsigned var = 0; var != numVars; ++var)
      if (cofactorDifference(word, var) & full)
        support |= 1U << var;
    return support;
  }
  for (unsigned var = 0; var != numVars; ++var)
    if (dependsOn(f, numVars, var))
      support |= 1U << var;
  return support;
}

APInt korvi::shrinkToSupport(const APInt &f, unsigned numVars,
                             SmallVectorImpl<unsigned> &support) {
  support.clear();
  uint32_t mask = computeSupport(f, numVars);
  for (unsigned var = 0; var != numVars; ++var)
    if ((mask >> var) & 1U)
      support.push_back(var);
  unsigned width = 1U << support.size();
  if (numVars <= 6) {
    // Move each support variable down onto the lowest free position; the
    // variables passed over do not matter, so the moves keep the function.
    uint64_t word = f.getZExtValue();
    for (auto [position, var] : llvm::enumerate(support))
      if (position != var)
        word = swapVariables(word, position, var);
    return APInt(width, word & llvm::maskTrailingOnes<uint64_t>(width));
  }
  APInt result(width, 0);
  for (uint32_t t = 0; t != width; ++t) {
    uint32_t m = 0;
    for (auto [position, var] : llvm::enumerate(support))
      m |= ((t >> position) & 1U) << var;
    if (f[m])
      result.setBit(t);
  }
  return result;
}

APInt korvi::expandFromSupport(const APInt &shrunk, ArrayRef<unsigned> support,
                               unsigned numVars) {
  return detail::expandTruthTableToInputSpace(shrunk, support, numVars);
}

bool korvi::areSymmetric(const APInt &f, unsigned numVars, unsigned i,
                         unsigned j) {
  assert(i < numVars && j < numVars && "variable out of range");
  if (i == j)
    return true;
  if (i > j)
    std::swap(i, j);
  if (numVars <= 6)
    return !(swapDifference(f.getZExtValue(), i, j) & fullWord(numVars));
  auto [iClear, iSet] = computeCofactors(f, numVars, i);
  return computeCofactors(iSet, numVars, j).first ==
         computeCofactors(iClear, numVars, j).second;
}

void korvi::collectSymmetricPairs(
    const APInt &f, unsigned numVars,
    SmallVectorImpl<std::pair<unsigned, unsigned>> &pairs) {
  pairs.clear();
  if (numVars <= 6) {
    uint64_t word = f.getZExtValue(), full = fullWord(numVars);
    for (unsigned i = 0; i != numVars; ++i)
      for (unsigned j = i + 1; j != numVars; ++j)
        if (!(swapDifference(word, i, j) & full))
          pairs.push_back({i, j});
    return;
  }
  for (unsigned i = 0; i != numVars; ++i)
    for (unsigned j = i + 1; j != numVars; ++j)
      if (areSymmetric(f, numVars, i, j))
        pairs.push_back({i, j});
}

Unateness korvi::getUnateness(const APInt &f, unsigned numVars, unsigned var) {
  assert(var < numVars && "variable out of range");
  bool positive, negative;
  if (numVars <= 6) {
    // Entries with x_var set, moved onto those with x_var clear.
    uint64_t word = f.getZExtValue(), full = fullWord(numVars);
    uint64_t clear = word & kVarMasks[0][var] & full;
    uint64_t set = (word >> (1U << var)) & kVarMasks[0][var] & full;
    positive = (clear & ~set) == 0;
    negative = (set & ~clear) == 0;
  } else {
    auto [clear, set] = computeCofactors(f, numVars, var);
    positive = clear.isSubsetOf(set);
    negative = set.isSubsetOf(clear);
  }
  if (positive && negative)
    return Unateness::Independent;
  if (positive)
    return Unateness::Positive;
  return negative ? Unateness::Negative : Unateness::Binate;
}

bool korvi::isMonotone(const APInt &f, unsigned numVars) {
  for (unsigned var = 0; var != numVars; ++var) {
    Unateness unateness = getUnateness(f, numVars, var);
    if (unateness != Unateness::Positive && unateness != Unateness::Independent)
      return false;
  }
  return true;
}

bool korvi::isSelfDual(const APInt &f, unsigned numVars) {
  // f(NOT x) is f with its entries in reverse order.
  if (numVars <= 6) {
    uint64_t word = f.getZExtValue();
    uint64_t reversed = llvm::reverseBits(word) >> (64 - (1U << numVars));
    return (word ^ reversed) == fullWord(numVars);
  }
  return (f ^ f.reverseBits()).isAllOnes();
}

APInt korvi::createSymmetric(unsigned numVars, ArrayRef<bool> valueByCount) {
  assert(valueByCount.size() == numVars + 1 && "one value per count expected");
  unsigned lowVars = std::min(numVars, 6U);
  // The entries of a word whose low variables have c true ones.
  uint64_t byLowCount[7] = {};
  for (unsigned m = 0; m != (1U << lowVars); ++m)
    byLowCount[llvm::popcount(m)] |= 1ULL << m;
  SmallVector<uint64_t, 16> words(numVars <= 6 ? 1 : 1U << (numVars - 6));
  for (auto [w, word] : llvm::enumerate(words)) {
    unsigned highCount = llvm::popcount(static_cast<uint32_t>(w));
    word = 0;
    for (unsigned c = 0; c <= lowVars; ++c)
      if (valueByCount[highCount + c])
        word |= byLowCount[c];
  }
  return APInt(1U << numVars, words);
}

APInt korvi::createThreshold(unsigned numVars, unsigned threshold) {
  SmallVector<bool, 33> valueByCount(numVars + 1);
  for (unsigned count = 0; count <= numVars; ++count)
    valueByCount[count] = count >= threshold;
  return createSymmetric(numVars, valueByCount);
}

APInt korvi::createMajority(unsigned numVars) {
  return createThreshold(numVars, numVars / 2 + 1);
}

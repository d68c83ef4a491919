//===- ISOP.cpp - Sums of products and ISOP extraction --------------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Three engines give the same irredundant sums of products: the recursion on
// one machine word (at most six variables), the recursion on arrays of words
// (more than six variables), and the plain recursion on full-width `APInt`
// tables.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "TruthTableReference.h"
#include "TruthTableWords.h"

#include "llvm/Support/MathExtras.h"

#include <algorithm>

using namespace korvi;
using korvi::detail::kVarMasks;
using llvm::APInt;
using llvm::SmallVector;
using llvm::SmallVectorImpl;

APInt SOPForm::computeTruthTable() const {
  unsigned width = 1U << numVars;
  if (numVars <= 6) {
    uint64_t result = 0;
    for (const Cube &cube : cubes) {
      uint64_t term = ~0ULL;
      for (unsigned i = 0; i != numVars; ++i)
        if ((cube.mask >> i) & 1U)
          term &= kVarMasks[((cube.inverted >> i) & 1U) ? 0 : 1][i];
      result |= term;
    }
    return APInt(width, result & llvm::maskTrailingOnes<uint64_t>(width));
  }
  SmallVector<std::pair<APInt, APInt>, 16> literals;
  for (unsigned i = 0; i != numVars; ++i)
    literals.push_back(
        {createVarMask(numVars, i, false), createVarMask(numVars, i, true)});
  APInt result(width, 0);
  APInt term(width, 0);
  for (const Cube &cube : cubes) {
    term.setAllBits();
    for (unsigned i = 0; i != numVars; ++i)
      if ((cube.mask >> i) & 1U)
        term &= ((cube.inverted >> i) & 1U) ? literals[i].first
                                            : literals[i].second;
    result |= term;
  }
  return result;
}

namespace {
/// Adds the literal of `var` to the cubes [begin, end): complemented or not.
void addLiteral(SmallVectorImpl<Cube> &cubes, size_t begin, size_t end,
                unsigned var, bool complemented) {
  uint64_t bit = 1ULL << var;
  for (size_t k = begin; k != end; ++k) {
    cubes[k].mask |= bit;
    if (complemented)
      cubes[k].inverted |= bit;
  }
}

/// Appends to `sop` a cover C with lower <= C <= upper over the variables
/// below `varLimit` and returns its table; all tables are full width.
APInt isopImpl(const APInt &lower, const APInt &upper, unsigned numVars,
               unsigned varLimit, SOPForm &sop) {
  if (lower.isZero())
    return APInt::getZero(lower.getBitWidth());
  if (upper.isAllOnes()) {
    sop.cubes.emplace_back();
    return upper;
  }
  unsigned var = varLimit;
  std::pair<APInt, APInt> l, u;
  do {
    assert(var > 0 && "a cover between distinct bounds needs a variable");
    --var;
    l = computeCofactors(lower, numVars, var);
    u = computeCofactors(upper, numVars, var);
  } while (l.first == l.second && u.first == u.second);

  size_t k0 = sop.cubes.size();
  APInt r0 = isopImpl(l.first & ~u.second, u.first, numVars, var, sop);
  size_t k1 = sop.cubes.size();
  APInt r1 = isopImpl(l.second & ~u.first, u.second, numVars, var, sop);
  size_t k2 = sop.cubes.size();
  APInt rs = isopImpl((l.first & ~r0) | (l.second & ~r1), u.first & u.second,
                      numVars, var, sop);
  addLiteral(sop.cubes, k0, k1, var, /*complemented=*/true);
  addLiteral(sop.cubes, k1, k2, var, /*complemented=*/false);
  APInt negative = createVarMask(numVars, var, false);
  return (r0 & negative) | rs | (r1 & ~negative);
}

/// The recursion on tables of the variables below `varLimit` (at most six),
/// each repeated across a whole word, so that all six-variable masks apply.
uint64_t isopWord(uint64_t lower, uint64_t upper, unsigned varLimit,
                  SmallVectorImpl<Cube> &cubes) {
  if (lower == 0)
    return 0;
  if (upper == ~0ULL) {
    cubes.emplace_back();
    return ~0ULL;
  }
  unsigned var = varLimit;
  uint64_t l0, l1, u0, u1, negative;
  do {
    assert(var > 0 && "a cover between distinct bounds needs a variable");
    --var;
    negative = kVarMasks[0][var];
    unsigned shift = 1U << var;
    l0 = lower & negative;
    l0 |= l0 << shift;
    l1 = lower & ~negative;
    l1 |= l1 >> shift;
    u0 = upper & negative;
    u0 |= u0 << shift;
    u1 = upper & ~negative;
    u1 |= u1 >> shift;
  } while (l0 == l1 && u0 == u1);

  size_t k0 = cubes.size();
  uint64_t r0 = isopWord(l0 & ~u1, u0, var, cubes);
  size_t k1 = cubes.size();
  uint64_t r1 = isopWord(l1 & ~u0, u1, var, cubes);
  size_t k2 = cubes.size();
  uint64_t rs = isopWord((l0 & ~r0) | (l1 & ~r1), u0 & u1, var, cubes);
  addLiteral(cubes, k0, k1, var, /*complemented=*/true);
  addLiteral(cubes, k1, k2, var, /*complemented=*/false);
  return (r0 & negative) | rs | (r1 & ~negative);
}

/// The recursion above six variables. Every table of a call with variable
/// limit k depends only on the variables below k, so it is kept as its low
/// 2^k bits (2^(k-6) words); a cofactor on a variable of six or more is then
/// one half of the words, and the scratch space is a stack of words.
class WideISOP {
public:
  WideISOP(unsigned numVars, SmallVectorImpl<Cube> &cubes)
      : scratch(4 * wordsOf(numVars)), cubes(cubes) {}

  /// Writes the table of the cover (2^(varLimit-6) words) to `result`.
  void run(const uint64_t *lower, const uint64_t *upper, unsigned varLimit,
           uint64_t *result) {
    if (varLimit <= 6) {
      result[0] = isopWord(lower[0], upper[0], varLimit, cubes);
      return;
    }
    size_t numWords = wordsOf(varLimit);
    if (std::all_of(lower, lower + numWords,
                    [](uint64_t word) { return word == 0; })) {
      std::fill_n(result, numWords, 0);
      return;
    }
    if (std::all_of(upper, upper + numWords,
                    [](uint64_t word) { return word == ~0ULL; })) {
      cubes.emplace_back();
      std::fill_n(result, numWords, ~0ULL);
      return;
    }

    // Drop the highest variables that neither bound depends on.
    unsigned limit = varLimit;
    size_t half = numWords / 2;
    for (; limit > 6; --limit, half /= 2)
      if (!std::equal(lower, lower + half, lower + half) ||
          !std::equal(upper, upper + half, upper + half))
        break;
    if (limit == 6) {
      std::fill_n(result, numWords, isopWord(lower[0], upper[0], 6, cubes));
      return;
    }

    unsigned var = limit - 1;
    const uint64_t *l0 = lower, *l1 = lower + half;
    const uint64_t *u0 = upper, *u1 = upper + half;
    size_t mark = top;
    uint64_t *bound = allocate(half), *r0 = allocate(half),
             *r1 = allocate(half), *bothUpper = allocate(half);

    for (size_t w = 0; w != half; ++w)
      bound[w] = l0[w] & ~u1[w];
    size_t k0 = cubes.size();
    run(bound, u0, var, r0);
    for (size_t w = 0; w != half; ++w)
      bound[w] = l1[w] & ~u0[w];
    size_t k1 = cubes.size();
    run(bound, u1, var, r1);
    for (size_t w = 0; w != half; ++w) {
      bound[w] = (l0[w] & ~r0[w]) | (l1[w] & ~r1[w]);
      bothUpper[w] = u0[w] & u1[w];
    }
    size_t k2 = cubes.size();
    run(bound, bothUpper, var, result);
    addLiteral(cubes, k0, k1, var, /*complemented=*/true);
    addLiteral(cubes, k1, k2, var, /*complemented=*/false);

    for (size_t w = 0; w != half; ++w) {
      result[half + w] = r1[w] | result[w];
      result[w] |= r0[w];
    }
    for (size_t filled = 2 * half; filled != numWords; filled *= 2)
      std::copy_n(result, filled, result + filled);
    top = mark;
  }

  static size_t wordsOf(unsigned numVars) {
    return numVars <= 6 ? 1 : size_t(1) << (numVars - 6);
  }

private:
  uint64_t *allocate(size_t numWords) {
    assert(top + numWords <= scratch.size() && "scratch stack overflow");
    uint64_t *words = scratch.data() + top;
    top += numWords;
    return words;
  }

  /// Each call takes four half-size buffers, so the stack never exceeds four
  /// times the top-level size.
  SmallVector<uint64_t, 0> scratch;
  size_t top = 0;
  SmallVectorImpl<Cube> &cubes;
};
} // namespace

namespace {
/// Returns an irredundant cover C with lower <= C <= upper, both of width
/// 2^numVars.
SOPForm extractISOPBetween(const APInt &lower, const APInt &upper,
                           unsigned numVars) {
  assert(lower.getBitWidth() == (1U << numVars) &&
         upper.getBitWidth() == (1U << numVars) &&
         "table width must be 2^numVars");
  SOPForm sop(numVars);
  if (lower.isZero())
    return sop;
  if (numVars <= 6) {
    uint64_t lowerWord = lower.getZExtValue(), upperWord = upper.getZExtValue();
    for (unsigned width = 1U << numVars; width < 64; width *= 2) {
      lowerWord |= lowerWord << width;
      upperWord |= upperWord << width;
    }
    isopWord(lowerWord, upperWord, numVars, sop.cubes);
    return sop;
  }
  SmallVector<uint64_t, 0> cover(WideISOP::wordsOf(numVars));
  WideISOP(numVars, sop.cubes)
      .run(lower.getRawData(), upper.getRawData(), numVars, cover.data());
  return sop;
}
} // namespace

SOPForm korvi::extractISOP(const APInt &tt, unsigned numVars) {
  return extractISOPBetween(tt, tt, numVars);
}

SOPForm korvi::extractISOP(const APInt &onSet, const APInt &dontCares,
                           unsigned numVars) {
  return extractISOPBetween(onSet & ~dontCares, onSet | dontCares, numVars);
}

SOPForm korvi::detail::extractISOPWithAPInt(const APInt &lower,
                                            const APInt &upper,
                                            unsigned numVars) {
  assert(lower.getBitWidth() == (1U << numVars) &&
         "table width must be 2^numVars");
  SOPForm sop(numVars);
  if (!lower.isZero())
    (void)isopImpl(lower, upper, numVars, numVars, sop);
  return sop;
}

//===- TruthTable.cpp - Truth tables, variable masks and cofactors --------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "TruthTableWords.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/MathExtras.h"

using namespace korvi;
using korvi::detail::kVarMasks;
using llvm::APInt;
using llvm::ArrayRef;
using llvm::SmallVector;

//===----------------------------------------------------------------------===//
// Truth tables
//===----------------------------------------------------------------------===//

namespace {
/// Returns the assignment that `input` names: its low 32 bits.
uint32_t assignmentOf(const APInt &input) {
  // `getZExtValue` asserts that the value fits 64 bits, so wider inputs are cut first; narrower
  // ones are zero-extended.
  return static_cast<uint32_t>(input.zextOrTrunc(32).getZExtValue());
}

/// Ors the `count` bits of `src` at `from` into `dst` at `to`, whose bits there
/// are zero.
void copyBits(const APInt &src, unsigned from, APInt &dst, unsigned to,
              unsigned count) {
  if (count == 0)
    return;
  // The word-based path below can carry at most 64 bits.
  if (count > 64) {
    dst.insertBits(src.extractBits(count, from), to);
    return;
  }
  // Zero bits need no write, because the destination is zero by precondition.
  if (uint64_t bits = src.extractBitsAsZExtValue(count, from))
    dst.insertBits(bits, to, count);
}
} // namespace

// The outputs of assignment x sit side by side from bit x * numOutputs, output 0 lowest. With two
// outputs, input 3 reads bits 6 and 7. All methods of the class index the table this way.
APInt BinaryTruthTable::getOutput(const APInt &input) const {
  if (numOutputs == 0)
    return APInt::getZero(0);
  return table.extractBits(numOutputs, assignmentOf(input) * numOutputs);
}

// Copies bit by bit, so `output` may be wider than `numOutputs`, its extra bits being ignored, but
// not narrower.
void BinaryTruthTable::setOutput(const APInt &input, const APInt &output) {
  uint32_t start = assignmentOf(input) * numOutputs;
  for (unsigned o = 0; o != numOutputs; ++o)
    table.setBitVal(start + o, output[o]);
}

// Input i of the result is input permutation[i] of this table. The entries must be distinct and
// below `numInputs`, so that each row of the result is written once, as `copyBits` requires.
BinaryTruthTable
BinaryTruthTable::applyPermutation(ArrayRef<unsigned> permutation) const {
  assert(permutation.size() == numInputs && "one entry per input expected");
  BinaryTruthTable result(numInputs, numOutputs);
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
    // Row x moves to row y. With the permutation {1, 2, 0}, x = 1 has only input 0 set, which is
    // now input 2, so y = 4.
    uint32_t y = 0;
    for (unsigned i = 0; i != numInputs; ++i)
      y |= ((x >> permutation[i]) & 1U) << i;
    copyBits(table, x * numOutputs, result.table, y * numOutputs, numOutputs);
  }
  return result;
}

BinaryTruthTable BinaryTruthTable::applyInputNegation(unsigned mask) const {
  // Bits beyond the inputs would send x ^ mask past the end of the table. Within range the xor
  // pairs up rows: mask 1 swaps rows 0 and 1, 2 and 3, and so on.
  mask &= llvm::maskTrailingOnes<unsigned>(numInputs);
  BinaryTruthTable result(numInputs, numOutputs);
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x)
    copyBits(table, x * numOutputs, result.table, (x ^ mask) * numOutputs,
             numOutputs);
  return result;
}

BinaryTruthTable BinaryTruthTable::applyOutputNegation(unsigned mask) const {
  // The mask has 32 bits, so outputs from 32 upwards are never negated.
  APInt flip = APInt(32, mask).zextOrTrunc(numOutputs);
  BinaryTruthTable result(numInputs, numOutputs);
  if (numOutputs == 0)
    return result;
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
    uint32_t start = x * numOutputs;
    result.table.insertBits(table.extractBits(numOutputs, start) ^ flip, start);
  }
  return result;
}

// Compares the tables as single unsigned numbers, so the outputs of the highest assignment weigh
// most. Both tables must have the same width, which `APInt::ult` asserts.
bool BinaryTruthTable::isLexicographicallySmaller(
    const BinaryTruthTable &other) const {
  return table.ult(other.table);
}

bool BinaryTruthTable::operator==(const BinaryTruthTable &other) const {
  // The widths are compared before the tables because `APInt` equality asserts equal widths.
  return numInputs == other.numInputs && numOutputs == other.numOutputs &&
         table.getBitWidth() == other.table.getBitWidth() &&
         table == other.table;
}

void BinaryTruthTable::dump(llvm::raw_ostream &os) const {
  // "1 inputs" and "1 outputs" stay plural: the dump is matched word for word.
  os << "TruthTable(" << numInputs << " inputs, " << numOutputs
     << " outputs, value=";
  // Signed printing makes a table with its top bit set negative: the AND of two inputs, 0b1000,
  // prints as -8.
  table.print(os, /*isSigned=*/true);
  os << ")\n";
  for (unsigned i = 0; i != numInputs; ++i)
    os << 'i' << i << ' ';
  for (unsigned o = 0; o != numOutputs; ++o)
    os << 'o' << o << ' ';
  os << '\n';
  for (unsigned c = 0; c != numInputs + numOutputs; ++c)
    os << "---";
  os << '\n';
  for (uint32_t x = 0, end = 1U << numInputs; x != end; ++x) {
    for (unsigned i = 0; i != numInputs; ++i)
      os << ((x >> i) & 1U) << "  ";
    os << '|';
    for (unsigned o = 0; o != numOutputs; ++o)
      os << (table[x * numOutputs + o] ? '1' : '0') << "  ";
    os << '\n';
  }
}

namespace {
template <bool positive>
APInt createVarMaskImpl(unsigned numVars, unsigned varIndex) {
  assert(varIndex < numVars && "variable out of range");
  // Up to six variables the table fits one word, and the stored mask only has to be cut to its
  // width.
  if (numVars <= 6) {
    unsigned width = 1U << numVars;
    return APInt(width, kVarMasks[positive][varIndex] &
                            llvm::maskTrailingOnes<uint64_t>(width));
  }
  // The variable changes value every 2^varIndex assignments, so one period is twice that long. For
  // variable 1 the positive pattern is 0b1100, repeated over the whole table.
  unsigned half = 1U << varIndex;
  APInt pattern = positive ? APInt::getHighBitsSet(2 * half, half)
                           : APInt::getLowBitsSet(2 * half, half);
  return APInt::getSplat(1U << numVars, pattern);
}
} // namespace

// Bit x of the mask is set when variable `varIndex` has the value `positive` in assignment x.
APInt korvi::createVarMask(unsigned numVars, unsigned varIndex, bool positive) {
  return positive ? createVarMaskImpl<true>(numVars, varIndex)
                  : createVarMaskImpl<false>(numVars, varIndex);
}

// Both cofactors keep the full width: the half of the table where the variable has the wanted
// value is copied over the other half, so the result no longer depends on it. For f = 0b1000 (AND)
// and variable 0, the negative cofactor is 0 and the positive one 0b1100, which is variable 1.
std::pair<APInt, APInt>
korvi::computeCofactors(const APInt &f, unsigned numVars, unsigned varIndex) {
  assert(f.getBitWidth() == (1U << numVars) && "table width must be 2^numVars");
  unsigned shift = 1U << varIndex;
  APInt negative =
      APInt::getSplat(f.getBitWidth(), APInt::getLowBitsSet(2 * shift, shift));
  APInt positive = negative.shl(shift);
  APInt f0 = f & negative;
  APInt f1 = f & positive;
  APInt negativeCofactor = f0 | f0.shl(shift);
  APInt positiveCofactor = f1 | f1.lshr(shift);
  return {std::move(negativeCofactor), std::move(positiveCofactor)};
}

namespace {
/// Calls `visit` with every index below `numEntries` at which `tt` holds
/// `value`, in ascending order.
template <typename Visit>
void forEachEntry(const APInt &tt, bool value, unsigned numEntries,
                  Visit visit) {
  const uint64_t *words = tt.getRawData();
  for (unsigned w = 0, e = (numEntries + 63) / 64; w != e; ++w) {
    uint64_t bits = value ? words[w] : ~words[w];
    // Inverting a word also sets the bits past the last entry; this mask drops them before they
    // are visited.
    if (w == e - 1)
      bits &= llvm::maskTrailingOnes<uint64_t>(numEntries - 64 * w);
    // `bits & (bits - 1)` clears the lowest set bit, which gives the ascending order.
    for (; bits; bits &= bits - 1)
      visit(64 * w + static_cast<unsigned>(llvm::countr_zero(bits)));
  }
}

/// Expands onto at most six inputs, building the result in one word from the
/// cubes of the smaller of the on-set and the off-set of `tt`.
APInt expandTruthTableToInputSpaceSmall(const APInt &tt,
                                        ArrayRef<unsigned> inputMapping,
                                        unsigned numExpandedInputs) {
  unsigned width = 1U << numExpandedInputs;
  uint64_t full = llvm::maskTrailingOnes<uint64_t>(width);
  SmallVector<std::pair<uint64_t, uint64_t>, 16> literals;
  for (unsigned input : inputMapping) {
    // Each pair holds the mask for input value 0 first and for value 1 second. The xor with `full`
    // complements within the table width.
    uint64_t positive = full & kVarMasks[1][input];
    literals.push_back({positive ^ full, positive});
  }

  unsigned numEntries = tt.getBitWidth();
  // The loop runs once per visited entry, so the rarer value is chosen. For an OR of two inputs,
  // 0b1110, only entry 0 is visited and its cube is removed from an all-ones result.
  bool complement = tt.popcount() > numEntries / 2;
  uint64_t result = complement ? full : 0;
  forEachEntry(tt, !complement, numEntries, [&](unsigned u) {
    // The cube covers every expanded assignment whose mapped inputs spell u. With the mapping {2,
    // 0} onto three inputs, u = 1 wants input 2 set and input 0 clear: assignments 4 and 6, or
    // 0x50.
    uint64_t cube = full;
    for (auto [i, literal] : llvm::enumerate(literals))
      cube &= ((u >> i) & 1U) ? literal.second : literal.first;
    result = complement ? result & ~cube : result | cube;
  });
  return APInt(width, result);
}

/// Expands onto more than six inputs, with the same construction on `APInt`s.
APInt expandTruthTableToInputSpaceWide(const APInt &tt,
                                       ArrayRef<unsigned> inputMapping,
                                       unsigned numExpandedInputs) {
  SmallVector<std::pair<APInt, APInt>, 16> literals;
  for (unsigned input : inputMapping)
    literals.push_back({createVarMask(numExpandedInputs, input, false),
                        createVarMask(numExpandedInputs, input, true)});

  unsigned width = 1U << numExpandedInputs;
  unsigned numEntries = tt.getBitWidth();
  bool complement = tt.popcount() > numEntries / 2;
  APInt result = complement ? APInt::getAllOnes(width) : APInt::getZero(width);
  // Declared outside the loop so that its heap storage is reused; `setAllBits` resets it for each
  // entry.
  APInt cube(width, 0);
  forEachEntry(tt, !complement, numEntries, [&](unsigned t) {
    cube.setAllBits();
    for (auto [i, literal] : llvm::enumerate(literals))
      cube &= ((t >> i) & 1U) ? literal.second : literal.first;
    if (complement)
      result &= ~cube;
    else
      result |= cube;
  });
  return result;
}
} // namespace

// Input i of `tt` becomes input inputMapping[i] of the result, and inputs that nothing maps to
// have no influence. Mapped indices must be below `numExpandedInputs`.
APInt korvi::detail::expandTruthTableToInputSpace(
    const APInt &tt, ArrayRef<unsigned> inputMapping,
    unsigned numExpandedInputs) {
  assert(tt.getBitWidth() == (1U << inputMapping.size()) &&
         "table width must be 2^inputMapping.size()");
  unsigned width = 1U << numExpandedInputs;
  // An identity mapping onto the same number of inputs leaves the table as it is.
  if (inputMapping.size() == numExpandedInputs &&
      llvm::all_of(llvm::enumerate(inputMapping),
                   [](auto entry) { return entry.value() == entry.index(); }))
    return tt.zext(width);
  // Constant tables stay constant under any mapping. A table of no inputs is one bit wide, so it
  // never gets past these checks.
  if (tt.isZero())
    return APInt::getZero(width);
  if (tt.isAllOnes())
    return APInt::getAllOnes(width);
  // Six inputs make 64 entries, the most that one word holds.
  if (numExpandedInputs <= 6)
    return expandTruthTableToInputSpaceSmall(tt, inputMapping,
                                             numExpandedInputs);
  return expandTruthTableToInputSpaceWide(tt, inputMapping, numExpandedInputs);
}

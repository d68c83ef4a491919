//===- NPN.cpp - NPN canonical forms and the four-input table -------------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Three engines give the same canonical forms: the search on one machine word
// (tables of at most 64 bits), the search on `APInt` tables (any size), and
// the precomputed table of all four-input, single-output functions.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "TruthTableReference.h"
#include "TruthTableWords.h"

#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/STLExtras.h"
#include "llvm/Support/ErrorHandling.h"
#include "llvm/Support/MathExtras.h"

#include <algorithm>
#include <numeric>
#include <tuple>

using namespace korvi;
using korvi::detail::deltaSwap;
using llvm::APInt;
using llvm::ArrayRef;
using llvm::SmallVector;
using llvm::SmallVectorImpl;

NPNClass::NPNClass(const BinaryTruthTable &tt)
    : truthTable(tt), inputPermutation(tt.numInputs) {
  std::iota(inputPermutation.begin(), inputPermutation.end(), 0U);
}

namespace {
/// Returns `negation` (in the source function's input numbering) carried into
/// the numbering of the inputs after `permutation`: bit k is bit
/// permutation[k] of `negation`.
template <typename Index>
unsigned carryNegation(unsigned negation, ArrayRef<Index> permutation) {
  unsigned carried = 0;
  for (auto [canonicalInput, sourceInput] : llvm::enumerate(permutation))
    carried |= ((negation >> sourceInput) & 1U) << canonicalInput;
  return carried;
}

/// The inverse of `carryNegation`: bit permutation[k] of the result is bit k
/// of `carried`.
unsigned uncarryNegation(unsigned carried, ArrayRef<uint8_t> permutation) {
  unsigned negation = 0;
  for (auto [canonicalInput, sourceInput] : llvm::enumerate(permutation))
    negation |= ((carried >> canonicalInput) & 1U) << sourceInput;
  return negation;
}

/// True iff the candidate masks beat the best ones of an equal table: the
/// input negation decides first, the output negation on a tie.
bool isBetterNegation(unsigned inputNegation, unsigned outputNegation,
                      const NPNClass &best) {
  return inputNegation < best.inputNegation ||
         (inputNegation == best.inputNegation &&
          outputNegation < best.outputNegation);
}

/// The canonical-form search on a table of at most 64 bits held in one word.
/// Negating an input and exchanging two inputs are single delta swaps, and
/// the permutations are walked by the transpositions of the
/// next-permutation step, each applied to the table incrementally.
class WordNPNSearch {
public:
  explicit WordNPNSearch(const BinaryTruthTable &tt)
      : numInputs(tt.numInputs), numOutputs(tt.numOutputs) {
    assert(numOutputs >= 1 && (numOutputs << numInputs) <= 64 &&
           "table must fit one word");
    uint64_t outputField = llvm::maskTrailingOnes<uint64_t>(numOutputs);
    uint32_t numAssignments = 1U << numInputs;
    for (uint32_t assignment = 0; assignment != numAssignments; ++assignment)
      assignmentStarts |= 1ULL << (assignment * numOutputs);
    for (unsigned lower = 0; lower != numInputs; ++lower) {
      negationMasks[lower] = 0;
      for (unsigned upper = lower + 1; upper != numInputs; ++upper)
        swapMasks[lower][upper] = 0;
      for (uint32_t assignment = 0; assignment != numAssignments;
           ++assignment) {
        uint64_t outputs = outputField << (assignment * numOutputs);
        bool lowerSet = (assignment >> lower) & 1U;
        if (!lowerSet)
          negationMasks[lower] |= outputs;
        for (unsigned upper = lower + 1; upper != numInputs; ++upper)
          if (lowerSet && !((assignment >> upper) & 1U))
            swapMasks[lower][upper] |= outputs;
      }
    }
    topShift = (numAssignments - 1) * numOutputs;
    topOutputs = outputField;
  }

  NPNClass run(uint64_t function) const {
    // The search keeps the smallest candidate by (table, input negation,
    // output negation), and of equal ones the first in the order of input
    // negations of the source function, then permutations. That is a total
    // order, so the candidates may be visited in any order: permutations
    // outermost, then the input negations in canonical numbering in Gray-code
    // order, one delta swap per candidate.
    uint64_t bestTable = function;
    uint8_t bestPermutation[6] = {0, 1, 2, 3, 4, 5};
    unsigned bestInputNegation = 0, bestOutputNegation = 0;
    unsigned bestSourceNegation = 0, bestRank = 0;

    uint8_t permutation[6] = {0, 1, 2, 3, 4, 5};
    uint64_t permuted = function;
    unsigned rank = 0;
    do {
      uint64_t negated = permuted;
      for (uint32_t step = 0, end = 1U << numInputs; step != end; ++step) {
        if (step != 0) {
          unsigned flippedInput = llvm::countr_zero(step);
          negated = deltaSwap(negated, negationMasks[flippedInput],
                              numOutputs << flippedInput);
        }
        unsigned inputNegation = step ^ (step >> 1);
        // Only the output negation that clears the outputs of the highest
        // assignment can give the smallest table for this permutation.
        unsigned outputNegation =
            static_cast<unsigned>((negated >> topShift) & topOutputs);
        uint64_t candidate = negated ^ (outputNegation * assignmentStarts);
        if (candidate > bestTable)
          continue;
        ArrayRef<uint8_t> current(permutation, numInputs);
        if (candidate == bestTable) {
          if (std::make_pair(inputNegation, outputNegation) >
              std::make_pair(bestInputNegation, bestOutputNegation))
            continue;
          if (inputNegation == bestInputNegation &&
              outputNegation == bestOutputNegation &&
              std::make_pair(uncarryNegation(inputNegation, current), rank) >=
                  std::make_pair(bestSourceNegation, bestRank))
            continue;
        }
        bestTable = candidate;
        std::copy_n(permutation, numInputs, bestPermutation);
        bestInputNegation = inputNegation;
        bestOutputNegation = outputNegation;
        bestSourceNegation = uncarryNegation(inputNegation, current);
        bestRank = rank;
      }
      ++rank;
    } while (nextPermutation(permutation, permuted));

    unsigned width = numOutputs << numInputs;
    return NPNClass(
        BinaryTruthTable(numInputs, numOutputs, APInt(width, bestTable)),
        SmallVector<unsigned, 6>(bestPermutation, bestPermutation + numInputs),
        bestInputNegation, bestOutputNegation);
  }

private:
  /// Exchanges inputs lower < upper of `table`.
  uint64_t swapInputs(uint64_t table, unsigned lower, unsigned upper) const {
    return deltaSwap(table, swapMasks[lower][upper],
                     ((1U << upper) - (1U << lower)) * numOutputs);
  }

  /// Advances `permutation` to the next one in lexicographic order and
  /// applies each transposition of the step to `table`; false on wrapping.
  bool nextPermutation(uint8_t *permutation, uint64_t &table) const {
    if (numInputs < 2)
      return false;
    if (numInputs > 6)
      llvm_unreachable("a one-word table has at most six inputs");
    // The pivot is the last position before a descent-free tail; it takes
    // the smallest larger entry of the tail, which is then reversed.
    int pivot = static_cast<int>(numInputs) - 2;
    while (pivot >= 0 && permutation[pivot] > permutation[pivot + 1])
      --pivot;
    if (pivot < 0)
      return false;
    unsigned successor = numInputs - 1;
    while (permutation[successor] < permutation[pivot])
      --successor;
    std::swap(permutation[pivot], permutation[successor]);
    table = swapInputs(table, pivot, successor);
    for (unsigned left = pivot + 1, right = numInputs - 1; left < right;
         ++left, --right) {
      std::swap(permutation[left], permutation[right]);
      table = swapInputs(table, left, right);
    }
    return true;
  }

  unsigned numInputs;
  unsigned numOutputs;
  /// Bit assignment * numOutputs set for every assignment.
  uint64_t assignmentStarts = 0;
  /// The outputs of the assignments with input `lower` clear.
  uint64_t negationMasks[6];
  /// For lower < upper, the outputs of the assignments with input `lower` set
  /// and input `upper` clear.
  uint64_t swapMasks[6][6];
  /// The position of the outputs of the highest assignment.
  unsigned topShift;
  /// The output field of one assignment, at bit 0.
  uint64_t topOutputs;
};
} // namespace

NPNClass
korvi::detail::computeNPNCanonicalFormWithAPInt(const BinaryTruthTable &tt) {
  assert(tt.numOutputs <= 32 && "output negation holds at most 32 outputs");
  NPNClass best(tt);
  if (tt.numOutputs == 0)
    return best;
  unsigned numInputs = tt.numInputs;
  APInt topAssignment(32, (1U << numInputs) - 1);
  SmallVector<unsigned, 12> permutation(numInputs);
  for (uint32_t sourceNegation = 0, end = 1U << numInputs;
       sourceNegation != end; ++sourceNegation) {
    BinaryTruthTable negated = tt.applyInputNegation(sourceNegation);
    std::iota(permutation.begin(), permutation.end(), 0U);
    do {
      BinaryTruthTable permuted = negated.applyPermutation(permutation);
      // Only the output negation that clears the outputs of the highest
      // assignment can give the smallest table for this permutation.
      unsigned outputNegation = static_cast<unsigned>(
          permuted.getOutput(topAssignment).getZExtValue());
      BinaryTruthTable candidate = permuted.applyOutputNegation(outputNegation);
      if (best.truthTable.isLexicographicallySmaller(candidate))
        continue;
      unsigned inputNegation =
          carryNegation(sourceNegation, ArrayRef<unsigned>(permutation));
      if (candidate.isLexicographicallySmaller(best.truthTable) ||
          isBetterNegation(inputNegation, outputNegation, best)) {
        best.truthTable = std::move(candidate);
        best.inputPermutation = permutation;
        best.inputNegation = inputNegation;
        best.outputNegation = outputNegation;
      }
    } while (std::next_permutation(permutation.begin(), permutation.end()));
  }
  return best;
}

NPNClass NPNClass::computeNPNCanonicalForm(const BinaryTruthTable &tt) {
  assert(tt.numOutputs <= 32 && "output negation holds at most 32 outputs");
  if (tt.numOutputs == 0 || tt.table.getBitWidth() > 64)
    return detail::computeNPNCanonicalFormWithAPInt(tt);
  return WordNPNSearch(tt).run(tt.table.getZExtValue());
}

void NPNClass::getInputPermutation(
    const NPNClass &other, SmallVectorImpl<unsigned> &permutation) const {
  permutation.clear();
  SmallVector<unsigned, 12> inverse(other.inputPermutation.size());
  for (auto [position, source] : llvm::enumerate(other.inputPermutation))
    inverse[source] = position;
  for (unsigned position : inverse)
    permutation.push_back(inputPermutation[position]);
}

void NPNClass::dump(llvm::raw_ostream &os) const {
  auto printBinary = [&](unsigned value, unsigned numDigits) {
    for (unsigned digit = numDigits; digit-- > 0;)
      os << (digit < 32 ? (value >> digit) & 1U : 0U);
  };
  os << "NPNClass:\n  Input permutation: [";
  llvm::interleaveComma(inputPermutation, os);
  os << "]\n  Input negation: 0b";
  printBinary(inputNegation, truthTable.numInputs);
  os << "\n  Output negation: 0b";
  printBinary(outputNegation, truthTable.numOutputs);
  os << "\n  Canonical truth table:\n";
  truthTable.dump(os);
}

//===----------------------------------------------------------------------===//
// The four-input table
//===----------------------------------------------------------------------===//

namespace {
/// One of the 768 NPN transformations of four-input, single-output functions.
/// It takes the function f to the table a with a(i) = f(inputMap[i]) XOR
/// outputNegation.
struct NPNTransform4 {
  /// For each canonical-side assignment, the function-side assignment.
  uint8_t inputMap[16];
  /// The inverse of `inputMap`.
  uint8_t inverseInputMap[16];
  uint8_t permutation[4];
  /// The input negation in canonical numbering.
  uint8_t inputNegation;
  uint8_t outputNegation;
};

using NPNTransforms4 = SmallVector<NPNTransform4, 768>;

/// Returns the 768 transformations in the order of the canonical-form search:
/// input negations ascending, then permutations in lexicographic order, then
/// output negation 0 before 1.
void buildCanonicalOrderNPNTransforms4(NPNTransforms4 &transforms) {
  transforms.clear();
  for (unsigned sourceNegation = 0; sourceNegation != 16; ++sourceNegation) {
    uint8_t permutation[4] = {0, 1, 2, 3};
    do {
      NPNTransform4 transform;
      uint8_t inverse[4];
      for (unsigned input = 0; input != 4; ++input)
        inverse[permutation[input]] = input;
      for (unsigned canonicalAssignment = 0; canonicalAssignment != 16;
           ++canonicalAssignment) {
        unsigned sourceAssignment = 0;
        for (unsigned input = 0; input != 4; ++input)
          sourceAssignment |= (((canonicalAssignment >> inverse[input]) ^
                                (sourceNegation >> input)) &
                               1U)
                              << input;
        transform.inputMap[canonicalAssignment] = sourceAssignment;
        transform.inverseInputMap[sourceAssignment] = canonicalAssignment;
      }
      std::copy_n(permutation, 4, transform.permutation);
      transform.inputNegation =
          carryNegation(sourceNegation, ArrayRef<uint8_t>(permutation, 4));
      for (uint8_t outputNegation = 0; outputNegation != 2; ++outputNegation) {
        transform.outputNegation = outputNegation;
        transforms.push_back(transform);
      }
    } while (std::next_permutation(permutation, permutation + 4));
  }
}

/// Returns the table whose entry at each assignment j is entry map[j] of
/// `function` XOR `outputNegation`.
uint16_t mapTable4(unsigned function, const uint8_t *map,
                   unsigned outputNegation) {
  unsigned mapped = 0;
  for (unsigned assignment = 0; assignment != 16; ++assignment)
    mapped |= (((function >> map[assignment]) ^ outputNegation) & 1U)
              << assignment;
  return static_cast<uint16_t>(mapped);
}

void collectRepresentatives(const NPNTransforms4 &transforms,
                            SmallVectorImpl<unsigned short> &representatives) {
  representatives.clear();
  llvm::BitVector visited(1U << 16);
  for (unsigned function = 0; function != (1U << 16); ++function) {
    if (visited.test(function))
      continue;
    unsigned smallest = function;
    for (const NPNTransform4 &transform : transforms) {
      uint16_t member =
          mapTable4(function, transform.inputMap, transform.outputNegation);
      visited.set(member);
      smallest = std::min<unsigned>(smallest, member);
    }
    representatives.push_back(static_cast<unsigned short>(smallest));
  }
}
} // namespace

void korvi::collectCanonicalNPN4Representatives(
    SmallVectorImpl<unsigned short> &representatives) {
  NPNTransforms4 transforms;
  buildCanonicalOrderNPNTransforms4(transforms);
  collectRepresentatives(transforms, representatives);
}

static_assert(sizeof(NPNTableEntry) == 8, "the table takes eight bytes per "
                                          "function");

NPNTable::NPNTable() : entries(new NPNTableEntry[1U << 16]()) {
  NPNTransforms4 transforms;
  buildCanonicalOrderNPNTransforms4(transforms);
  SmallVector<unsigned short, 222> representatives;
  collectRepresentatives(transforms, representatives);

  llvm::BitVector filled(1U << 16);
  for (unsigned short canonical : representatives) {
    for (const NPNTransform4 &transform : transforms) {
      uint16_t function = mapTable4(canonical, transform.inverseInputMap,
                                    transform.outputNegation);
      NPNTableEntry &entry = entries[function];
      if (filled.test(function) &&
          std::make_tuple(entry.canonical, entry.inputNegation,
                          entry.outputNegation) <=
              std::make_tuple(canonical, transform.inputNegation,
                              transform.outputNegation))
        continue;
      entry.canonical = canonical;
      std::copy_n(transform.permutation, 4, entry.permutation);
      entry.inputNegation = transform.inputNegation;
      entry.outputNegation = transform.outputNegation;
      filled.set(function);
    }
  }
}

NPNTable::~NPNTable() = default;

bool NPNTable::lookup(const BinaryTruthTable &tt, NPNClass &result) const {
  if (tt.numInputs != 4 || tt.numOutputs != 1)
    return false;
  const NPNTableEntry &entry = entries[tt.table.getZExtValue()];
  result.truthTable.numInputs = 4;
  result.truthTable.numOutputs = 1;
  result.truthTable.table = APInt(16, entry.canonical);
  result.inputPermutation.assign(entry.permutation, entry.permutation + 4);
  result.inputNegation = entry.inputNegation;
  result.outputNegation = entry.outputNegation;
  return true;
}

//===- NPNHeuristics.cpp - Semi-canonical NPN forms by local search -------===//
//
// Part of the KORVI project, under the Apache License v2.0 with LLVM
// Exceptions. See LICENSE.TXT for license information.
// SPDX-License-Identifier: Apache-2.0 WITH LLVM-exception
//
// Flip-swap and sifting walk from the function to a local minimum by moves
// that each negate one input or exchange two adjacent ones. A table of at
// most six inputs is one machine word, a wider one an array of words, and
// every move is one pass over the words.
//
// The output negation is never searched: of a table and its complement the
// smaller is the one whose highest entry is 0, so the searches keep the
// tables with the output negation they have (which commutes with every input
// move) and compare them as if normalised.
//
//===----------------------------------------------------------------------===//

#include "korvi/support/TruthTable.h"

#include "TruthTableWords.h"

#include "llvm/Support/MathExtras.h"

#include <algorithm>

using namespace korvi;
using korvi::detail::deltaSwap;
using korvi::detail::kVarMasks;
using llvm::APInt;
using llvm::SmallVector;

namespace {
/// The moves on a table of at most six inputs, held in one word whose bits
/// above 2^numInputs are zero.
class WordMoves {
public:
  using Table = uint64_t;

  explicit WordMoves(unsigned numInputs)
      : topShift((1U << numInputs) - 1),
        full(llvm::maskTrailingOnes<uint64_t>(1U << numInputs)) {}

  Table makeTable(const APInt &table) const { return table.getZExtValue(); }
  static void flipInput(Table &table, unsigned input) {
    table = deltaSwap(table, kVarMasks[0][input], 1U << input);
  }
  /// Exchanges inputs `input` and `input + 1`.
  static void swapAdjacent(Table &table, unsigned input) {
    table = deltaSwap(table, kVarMasks[1][input] & kVarMasks[0][input + 1],
                      1U << input);
  }
  /// The output negation that makes the highest entry 0.
  bool needsOutputNegation(Table table) const {
    return (table >> topShift) & 1U;
  }
  /// True iff `table`, normalised, is smaller than `other`, normalised.
  bool isSmaller(Table table, Table other) const {
    return normalised(table) < normalised(other);
  }
  APInt getNormalised(Table table) const {
    return APInt(topShift + 1, normalised(table));
  }

private:
  uint64_t normalised(Table table) const {
    return table ^ (full & (0 - ((table >> topShift) & 1U)));
  }

  unsigned topShift;
  uint64_t full;
};

/// The moves on a table of more than six inputs, held in 2^(numInputs-6)
/// words, the least significant first.
class MultiWordMoves {
public:
  using Table = SmallVector<uint64_t, 0>;

  explicit MultiWordMoves(unsigned numInputs) {
    assert(numInputs > 6 && "one word suffices");
    (void)numInputs;
  }

  Table makeTable(const APInt &table) const {
    return Table(table.getRawData(), table.getRawData() + table.getNumWords());
  }
  static void flipInput(Table &table, unsigned input) {
    size_t numWords = table.size();
    if (input < 6) {
      for (uint64_t &word : table)
        word = deltaSwap(word, kVarMasks[0][input], 1U << input);
      return;
    }
    size_t stride = size_t(1) << (input - 6);
    for (size_t block = 0; block != numWords; block += 2 * stride)
      std::swap_ranges(&table[block], &table[block] + stride,
                       &table[block + stride]);
  }
  static void swapAdjacent(Table &table, unsigned input) {
    size_t numWords = table.size();
    if (input < 5) {
      uint64_t mask = kVarMasks[1][input] & kVarMasks[0][input + 1];
      for (uint64_t &word : table)
        word = deltaSwap(word, mask, 1U << input);
      return;
    }
    if (input == 5) {
      // The upper half of each word with x6 clear trades places with the
      // lower half of the next word, which has x6 set.
      for (size_t w = 0; w != numWords; w += 2) {
        uint64_t low = table[w], high = table[w + 1];
        table[w] = (low & 0xFFFFFFFFULL) | (high << 32);
        table[w + 1] = (high & ~0xFFFFFFFFULL) | (low >> 32);
      }
      return;
    }
    // Whole words: those with the lower input set and the upper one clear
    // trade places with those the other way round.
    size_t stride = size_t(1) << (input - 6);
    for (size_t block = 0; block != numWords; block += 4 * stride)
      std::swap_ranges(&table[block + stride], &table[block + 2 * stride],
                       &table[block + 2 * stride]);
  }
  static bool needsOutputNegation(const Table &table) {
    return table.back() >> 63;
  }
  static bool isSmaller(const Table &table, const Table &other) {
    uint64_t flip = needsOutputNegation(table) ? ~0ULL : 0;
    uint64_t otherFlip = needsOutputNegation(other) ? ~0ULL : 0;
    for (size_t w = table.size(); w-- > 0;) {
      uint64_t mine = table[w] ^ flip, theirs = other[w] ^ otherFlip;
      if (mine != theirs)
        return mine < theirs;
    }
    return false;
  }
  static APInt getNormalised(const Table &table) {
    APInt result(64 * table.size(), table);
    if (needsOutputNegation(table))
      result.flipAllBits();
    return result;
  }
};

/// The transformation from the source function to a table: canonical input
/// k is source input `permutation` nibble k, complemented iff bit k of
/// `inputNegation` is set.
struct Transformation {
  uint64_t permutation = 0xFEDCBA9876543210ULL;
  uint32_t inputNegation = 0;

  void flipInput(unsigned input) { inputNegation ^= 1U << input; }
  void swapAdjacent(unsigned input) {
    uint64_t nibbles =
        ((permutation >> (4 * input)) ^ (permutation >> (4 * input + 4))) & 0xF;
    permutation ^= (nibbles << (4 * input)) | (nibbles << (4 * input + 4));
    uint32_t bits = (inputNegation >> input) & 3U;
    if (bits == 1 || bits == 2)
      inputNegation ^= 3U << input;
  }
};

/// A table of the search with the transformation that reached it.
template <typename Moves> struct State {
  typename Moves::Table table;
  Transformation transformation;

  void flipInput(unsigned input) {
    Moves::flipInput(table, input);
    transformation.flipInput(input);
  }
  void swapAdjacent(unsigned input) {
    Moves::swapAdjacent(table, input);
    transformation.swapAdjacent(input);
  }
};

template <typename Moves>
NPNClass makeClass(const Moves &moves, const State<Moves> &state,
                   unsigned numInputs) {
  SmallVector<unsigned, 16> permutation;
  for (unsigned k = 0; k != numInputs; ++k)
    permutation.push_back((state.transformation.permutation >> (4 * k)) & 0xF);
  return NPNClass(
      BinaryTruthTable(numInputs, 1, moves.getNormalised(state.table)),
      permutation, state.transformation.inputNegation,
      moves.needsOutputNegation(state.table));
}

/// Rounds of single input negations in ascending input order, then adjacent
/// exchanges from the lowest pair up, each kept if it makes the table smaller,
/// until a round keeps none.
template <typename Moves>
NPNClass flipSwap(const APInt &bits, unsigned numInputs) {
  Moves moves(numInputs);
  State<Moves> current{moves.makeTable(bits), {}};
  typename Moves::Table candidate = current.table;
  // Keeps the negation of `input` or its exchange with `input + 1` if that
  // makes the table smaller.
  auto tryMove = [&](bool swap, unsigned input) {
    candidate = current.table;
    swap ? Moves::swapAdjacent(candidate, input)
         : Moves::flipInput(candidate, input);
    if (!moves.isSmaller(candidate, current.table))
      return false;
    std::swap(current.table, candidate);
    swap ? current.transformation.swapAdjacent(input)
         : current.transformation.flipInput(input);
    return true;
  };
  for (bool improved = true; improved;) {
    improved = false;
    for (unsigned input = 0; input != numInputs; ++input)
      improved |= tryMove(/*swap=*/false, input);
    for (unsigned input = 0; input + 1 < numInputs; ++input)
      improved |= tryMove(/*swap=*/true, input);
  }
  return makeClass(moves, current, numInputs);
}

/// Applies move `step` (1 to 7) of the walk over the eight tables that
/// negating and exchanging inputs `input` and `input + 1` give: negations of
/// `input`, `input + 1`, `input`, the exchange, then the three negations
/// again.
template <typename Apply>
void siftStep(unsigned step, unsigned input, Apply &&apply) {
  if (step == 4)
    apply(/*swap=*/true, input);
  else
    apply(/*swap=*/false, input + ((step & 1) ? 0 : 1));
}

/// Keeps the smallest of the eight tables of the walk at `input`.
template <typename Moves>
bool siftPair(const Moves &moves, State<Moves> &current,
              typename Moves::Table &walker, typename Moves::Table &best,
              unsigned input) {
  walker = current.table;
  unsigned bestStep = 0;
  for (unsigned step = 1; step != 8; ++step) {
    siftStep(step, input, [&](bool swap, unsigned k) {
      swap ? Moves::swapAdjacent(walker, k) : Moves::flipInput(walker, k);
    });
    if (moves.isSmaller(walker, bestStep ? best : current.table)) {
      best = walker;
      bestStep = step;
    }
  }
  if (bestStep == 0)
    return false;
  std::swap(current.table, best);
  for (unsigned step = 1; step <= bestStep; ++step)
    siftStep(step, input, [&](bool swap, unsigned k) {
      swap ? current.transformation.swapAdjacent(k)
           : current.transformation.flipInput(k);
    });
  return true;
}

/// Sweeps of the adjacent input pairs from the lowest up, then back down,
/// until a sweep changes nothing.
template <typename Moves>
NPNClass sifting(const APInt &bits, unsigned numInputs) {
  Moves moves(numInputs);
  State<Moves> current{moves.makeTable(bits), {}};
  if (numInputs == 0)
    return makeClass(moves, current, numInputs);
  if (numInputs == 1) {
    State<Moves> negated = current;
    negated.flipInput(0);
    if (moves.isSmaller(negated.table, current.table))
      current = negated;
    return makeClass(moves, current, numInputs);
  }
  typename Moves::Table walker = current.table, best = current.table;
  // The eight tables of a pair are closed under its moves, so a pair whose
  // table has not changed since it was last visited cannot improve and is
  // passed over: `visited[k]` is the number of improvements before pair k's
  // last visit.
  unsigned numImprovements = 0;
  SmallVector<unsigned, 16> visited(numInputs - 1, ~0U);
  auto visit = [&](unsigned input) {
    if (visited[input] == numImprovements)
      return false;
    bool improved = siftPair(moves, current, walker, best, input);
    numImprovements += improved;
    visited[input] = numImprovements;
    return improved;
  };
  for (bool improved = true; improved;) {
    improved = false;
    for (unsigned input = 0; input + 1 < numInputs; ++input)
      improved |= visit(input);
    for (unsigned input = numInputs - 1; input-- > 0;)
      improved |= visit(input);
  }
  return makeClass(moves, current, numInputs);
}
} // namespace

NPNClass NPNClass::computeNPNSemiCanonicalForm(const BinaryTruthTable &tt,
                                               NPNHeuristic heuristic) {
  assert(tt.numOutputs == 1 && tt.numInputs <= 16 &&
         "one output and at most 16 inputs");
  bool sift = heuristic == NPNHeuristic::Sifting;
  if (tt.numInputs <= 6)
    return sift ? sifting<WordMoves>(tt.table, tt.numInputs)
                : flipSwap<WordMoves>(tt.table, tt.numInputs);
  return sift ? sifting<MultiWordMoves>(tt.table, tt.numInputs)
              : flipSwap<MultiWordMoves>(tt.table, tt.numInputs);
}
